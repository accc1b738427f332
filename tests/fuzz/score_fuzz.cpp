// The score-file reader on any bytes: the high score is the number the bytes
// start with, clamped to 32 bits, and saving it again gives 255 bytes. The
// reader's own parse is the C library's (no coverage to steer by), so the
// number the bytes hold is worked out here, step by step, by the rule the
// reader is held to: its branches show the fuzzer each shape a score file
// takes (leading space, a sign, digits past the long and the 32-bit ranges,
// a zero byte or the 255th byte cutting the text short, a file over the cap).
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#include "game/common/game_state.h"
#include "game/flow/high_score.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace {

// The high score the file gives, from before: the decimal number at the start of its first 255
// bytes (up to a zero byte), after C-locale white space and a sign, saturated at the long range
// and then clamped to 32 bits; before where the file does not open.
int64_t Expected(const uint8_t* data, size_t size, int64_t before) {
  if (size > plat::FileCap(plat::FileKind::kScore)) return before;  // a larger file does not open
  const size_t end = size < HighScoreFileSize ? size : HighScoreFileSize;
  size_t i = 0;
  while (i < end && (data[i] == ' ' || (data[i] >= '\t' && data[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < end && (data[i] == '+' || data[i] == '-')) negative = data[i++] == '-';
  // Counted toward the side of the sign, as strtol does: LONG_MIN has no positive twin.
  int64_t value = 0;
  bool saturated = false;
  for (; i < end && data[i] >= '0' && data[i] <= '9'; ++i) {
    const int digit = data[i] - '0';
    if (saturated) continue;
    if (negative ? value < (LONG_MIN + digit) / 10 : value > (LONG_MAX - digit) / 10) {
      saturated = true;
      value = negative ? LONG_MIN : LONG_MAX;
    } else {
      value = value * 10 + (negative ? -digit : digit);
    }
  }
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
}

}  // namespace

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
  if (GameState.HighScore != Expected(data, size, 500)) __builtin_trap();
  SaveHighScore();
  std::error_code ec;
  if (std::filesystem::file_size("score.dat", ec) != HighScoreFileSize) __builtin_trap();
  return 0;
}
