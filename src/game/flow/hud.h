// Score, the HUD line over the top of the play field, and the end of a game
// after a declined continue.
#pragma once

inline constexpr int ScoreCap = 999999999;

// Adds points, caps the score and lets the high score follow.
void AddScore(int points);
// Score, high score, lives and bombs over the top edge of the play field.
void DrawHud();
// After a declined continue: stops the music and, 9 s later, returns to the title.
void CheckGameOver();
