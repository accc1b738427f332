// The two resets of the game: ResetWorld brings every module's tables and the
// shared records to a stage's start, ResetNewGame a game's start on top of it.
// Each module owns its own part; these only call the parts in order.
#pragma once

// Clears a stage: parks every object table, gives the bosses their starting hit
// points and puts the play fields of GameState back to their stage-start values.
void ResetWorld();
// Starts a game on top of ResetWorld: score, lives, bombs, ship position,
// background tiles and the power item.
void ResetNewGame();
