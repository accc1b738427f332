// The high-score file "score.dat" in the current directory: HighScore as
// decimal text padded with zero bytes to 255 bytes. The game calls neither.
#pragma once

inline constexpr int HighScoreFileSize = 255;

void SaveHighScore();
// Changes HighScore only when the file opens.
void LoadHighScore();
