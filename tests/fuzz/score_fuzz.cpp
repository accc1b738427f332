// The score-file reader on any bytes: the high score is the number the bytes
// start with, clamped to 32 bits, and saving it again gives 255 bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/common/game_state.h"
#include "game/flow/high_score.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file lives in the current folder; the fuzzer's own folders are named
  // relative to the one it started in, so that one is back after each input.
  static const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || ::chdir(fuzz::ScratchFolder("score").c_str()) != 0) return 0;
  struct Back {
    ~Back() { (void)::fchdir(home); }
  } back;
  if (!fuzz::WriteInput("score.dat", data, size)) return 0;
  GameState.HighScore = 500;
  LoadHighScore();
  const std::string text(reinterpret_cast<const char*>(data), size < HighScoreFileSize ? size : HighScoreFileSize);
  const long long want = std::strtoll(text.c_str(), nullptr, 10);
  const long long clamped = want > INT32_MAX ? INT32_MAX : want < INT32_MIN ? INT32_MIN : want;
  if (GameState.HighScore != clamped) __builtin_trap();
  SaveHighScore();
  std::error_code ec;
  if (std::filesystem::file_size("score.dat", ec) != HighScoreFileSize) __builtin_trap();
  return 0;
}
