// The score: every weapon hit adds to it, capped, and the high score follows.
#pragma once

inline constexpr int ScoreCap = 999999999;

// Adds points, caps the score and lets the high score follow.
void AddScore(int points);
