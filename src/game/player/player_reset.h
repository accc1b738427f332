// The player's part of the new-game reset and of the process-start reset (the
// stage-start parking of the weapons' records lies with them, player_records.h).
#pragma once

// A new game's ship position, score, bombs and lives, and its power item
// cleared entirely, side streams included.
void ResetPlayerForNewGame();
// Every player record back to its state at process start (all zero).
void ResetPlayerRecords();
