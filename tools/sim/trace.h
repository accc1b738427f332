// The whole-game trace: one text line per frame with a few plain values and a
// digest of each group of the game's state, and of the screen every few frames.
// Two runs of the same script give the same lines; a change anywhere in the
// game shows as the first line and column that differ.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The screen is digested in every frame whose number is a multiple of this.
inline constexpr int TraceScreenEvery = 4;

// The column names, in line order.
const std::vector<std::string_view>& TraceColumns();
// "# frame scene ...": the first line of a trace file.
std::string TraceHeader();
// The line of the frame just run (no line break).
std::string TraceLine(int frame);

// Where two traces first part: the frame (line) and the column; frame 0 when
// they agree. A missing or extra line is named as the column "line".
struct TraceDifference {
  int frame = 0;
  std::string column;
  std::string expected, actual;
};
TraceDifference CompareTraceLine(int frame, std::string_view expected, std::string_view actual);

}  // namespace sim
