// The HUD line over the top of the play field, and the end of a game after a
// declined continue. The score itself is game/common/score.h.
#pragma once

// Score, high score, lives and bombs over the top edge of the play field.
void DrawHud();
// After a declined continue: stops the music and, 9 s later, returns to the title.
void CheckGameOver();
