#include "game/flow/high_score.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "game/common/game_state.h"
#include "platform/files.h"

namespace {
constexpr const char* HighScoreFile = "score.dat";
}

void SaveHighScore() {
  char buffer[256] = {};
  std::snprintf(buffer, sizeof buffer, "%d", GameState.HighScore);
  std::FILE* file = plat::OpenFile(HighScoreFile, plat::FileKind::kScore, "wb");
  if (!file) return;
  std::fwrite(buffer, 1, HighScoreFileSize, file);
  std::fclose(file);
}

void LoadHighScore() {
  // A folder, a FIFO or a device of that name is a file that does not open.
  std::FILE* file = plat::OpenFile(HighScoreFile, plat::FileKind::kScore, "rb");
  if (!file) return;
  // One byte more than the file holds, so the text always ends inside the buffer.
  char buffer[HighScoreFileSize + 1] = {};
  const size_t got = std::fread(buffer, 1, HighScoreFileSize, file);
  buffer[got] = '\0';
  std::fclose(file);
  // strtol saturates at the long range; HighScore is 32 bits.
  long value = std::strtol(buffer, nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  GameState.HighScore = static_cast<int>(value);
}
