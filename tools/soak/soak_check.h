// What the soak run takes and what it judges: its length and seed, read
// before any frame runs, and the verdict on the memory it noted at the stage
// changes. Kept apart from the run so that its tests need no sanitizer.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace soak {

// The heap is compared from the end of the first stage to the last stage
// change, so a run must see the first two stages end. Whatever the keys do,
// their bosses' time-outs end them: StageClock 10000 and 11000 at 20 a second
// (500 s and 550 s), each boss's fall (7 s) and the wipe after it, 63431
// frames (1057.2 s) from the first stage's start, as a run with no keys but
// the menus' shows. The random keys take 2 to 33 s through the menus before
// it (seeds 1 to 24); 1100 s leaves them 42. The random keys mostly end both
// stages sooner (361 s to 687 s over those seeds, 537 s at seed 1), but no
// shorter length is sure to compare.
inline constexpr double kLeastSeconds = 1100;
// The frames and the key presses are counted and kept for the whole run
// before it starts: eleven and a half days of game time at most.
inline constexpr double kMostSeconds = 1000000;
inline constexpr long kLimitKb = 128;

struct Arguments {
  double seconds = 3600;
  uint32_t seed = 1;
};

// varnosk-soak [SECONDS [SEED]]: false with the reason in error where the
// arguments are no length and seed, or the length is too short to compare.
inline bool ParseArguments(const std::vector<std::string>& args, Arguments* out, std::string* error) {
  char line[512];
  if (args.size() > 2) {
    *error = "takes at most two arguments, SECONDS and SEED, not " + std::to_string(args.size());
    return false;
  }
  if (!args.empty()) {
    const std::string& s = args[0];
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || errno != 0 || !std::isfinite(seconds) || seconds > kMostSeconds) {
      std::snprintf(line, sizeof line, "SECONDS is a length of game time in seconds, from %.0f to %.0f, not '%.40s'",
                    kLeastSeconds, kMostSeconds, s.c_str());
      *error = line;
      return false;
    }
    if (seconds < kLeastSeconds) {
      std::snprintf(line, sizeof line,
                    "%g s of game time is too short to compare the heap: it is compared from the end of the "
                    "first stage to the end of the second, which the stages' time-outs bring by %.0f s; give "
                    "%.0f or more (make soak SOAK_SECONDS=%.0f)",
                    seconds, kLeastSeconds, kLeastSeconds, kLeastSeconds);
      *error = line;
      return false;
    }
    out->seconds = seconds;
  }
  if (args.size() > 1) {
    const std::string& s = args[1];
    char* end = nullptr;
    errno = 0;
    const unsigned long long seed = std::strtoull(s.c_str(), &end, 10);
    if (s.empty() || s[0] < '0' || s[0] > '9' || end != s.c_str() + s.size() || errno != 0 || seed > UINT32_MAX) {
      std::snprintf(line, sizeof line, "SEED is a whole number from 0 to %u, not '%.40s'", UINT32_MAX, s.c_str());
      *error = line;
      return false;
    }
    out->seed = static_cast<uint32_t>(seed);
  }
  return true;
}

struct Memory {
  long peakKb = -1, residentKb = -1;
  long heapKb = -1;   // the program's heap in use (the sanitizer's count of live blocks)
  long spansKb = -1;  // what the pictures' span tables hold of it
};

// The memory at a change of scene into or out of a stage.
struct Mark {
  int frame, from, to;
  Memory memory;
};

inline bool IsStage(int scene) { return scene >= 2 && scene <= 9; }

struct Verdict {
  bool ok = false;
  std::vector<std::string> lines;  // what the run found, each a line of its own
};

// The verdict on a run of framesRun frames: the heap in use less the span
// tables may grow by kLimitKb from the end of the first stage to the last
// stage change; a run that ended early, or saw fewer than two stage changes
// (so compared nothing), fails.
inline Verdict Judge(const std::vector<Mark>& marks, int framesRun, bool quit, bool stalled) {
  Verdict v;
  char line[512];
  if (quit || stalled) {
    std::snprintf(line, sizeof line, "the game %s after %d frames, before the run's end: FAILED",
                  quit ? "quit" : "stalled", framesRun);
    v.lines.push_back(line);
    return v;
  }
  // The first mark that leaves a stage closes the first stage.
  const Mark* first = nullptr;
  for (const Mark& m : marks)
    if (IsStage(m.from)) {
      first = &m;
      break;
    }
  if (!first || first == &marks.back()) {
    char seen[160];
    if (marks.empty())
      std::snprintf(seen, sizeof seen, "no stage entered");
    else if (!first)
      std::snprintf(seen, sizeof seen, "the first stage entered at frame %d but not ended", marks.front().frame);
    else
      std::snprintf(seen, sizeof seen, "the first stage ended at frame %d, and no stage change came after it",
                    first->frame);
    std::snprintf(line, sizeof line,
                  "fewer than two stage changes in %d frames (%.0f s of game time): %s; the heap was not "
                  "compared: FAILED (give a longer SOAK_SECONDS or another SOAK_SEED)",
                  framesRun, framesRun / 60.0, seen);
    v.lines.push_back(line);
    return v;
  }
  const Memory& from = first->memory;
  const Memory& to = marks.back().memory;
  const long heapGrowth = (to.heapKb - to.spansKb) - (from.heapKb - from.spansKb);
  v.ok = heapGrowth <= kLimitKb;
  std::snprintf(line, sizeof line,
                "from the end of the first stage to the last stage change: peak %+ld kB, span tables %+ld kB",
                to.peakKb - from.peakKb, to.spansKb - from.spansKb);
  v.lines.push_back(line);
  std::snprintf(line, sizeof line, "heap in use less the span tables: %+ld kB (limit %ld) %s", heapGrowth, kLimitKb,
                v.ok ? "ok" : "FAILED");
  v.lines.push_back(line);
  return v;
}

}  // namespace soak
