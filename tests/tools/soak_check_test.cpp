// The soak run's verdict and the lengths it takes: a run that compared
// nothing never passes, and a length too short to compare is refused.
#include "tools/soak/soak_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The memory noted at a mark: the heap in use and the span tables, in kB.
soak::Mark At(int frame, int from, int to, long heapKb = 30000, long spansKb = 5000) {
  // The frame and the scene changed from and to, with every memory field zeroed and then set from
  // the two sizes. Peak and resident are twice the heap, so between marks only the heap and the
  // span tables differ. For example, the defaults give 30000 kB of heap, 5000 kB of span tables
  // and 60000 kB of peak and resident.
  soak::Mark m{frame, from, to, {}};
  m.memory.peakKb = m.memory.residentKb = heapKb * 2;
  m.memory.heapKb = heapKb;
  m.memory.spansKb = spansKb;
  return m;
}

// Each verdict line ends in a newline, so a failed expectation prints the lines one per row, and a
// case's words can be found across the whole verdict.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// The compared figure is the heap less the span tables. The earlier marks keep the defaults, 30000
// less 5000, which is 25000. So 30600 less 5600 gives +0, 30128 gives +128 (at the limit, passing)
// and 30129 gives +129 (failing).
TEST(SoakVerdict, PassesOnlyARunThatComparedAHeapWithinTheLimit) {
  // Title (1), level select (11), stages 1 to 3 (scenes 2 to 4).
  const soak::Mark entered = At(754, 11, 2);
  // The change from scene 2 to scene 3, sixteen thousand frames after the stage was entered.
  const soak::Mark firstEnd = At(16939, 2, 3);
  struct Case {
    const char* name;
    std::vector<soak::Mark> marks;
    bool quit, stalled;
    bool ok;
    const char* said;  // words the verdict's lines hold
  } cases[] = {
      {"no stage entered",
       {},
       false,
       false,
       false,
       "fewer than two stage changes in 72000 frames (1200 s of "
       "game time): no stage entered; the heap was not compared: FAILED"},
      {"the first stage entered, never ended",
       {entered},
       false,
       false,
       false,
       "the first stage entered at frame 754 but not ended; the heap was not compared: FAILED"},
      {"the first stage ended, nothing after",
       {entered, firstEnd},
       false,
       false,
       false,
       "the first stage ended at frame 16939, and no stage change came after it; the heap was not compared: FAILED"},
      {"a second stage ended, the heap as it was",
       {entered, firstEnd, At(32181, 3, 4, 30600, 5600)},
       false,
       false,
       true,
       "heap in use less the span tables: +0 kB (limit 128) ok"},
      {"grown by the limit",
       {entered, firstEnd, At(32181, 3, 4, 30128)},
       false,
       false,
       true,
       "heap in use less the span tables: +128 kB (limit 128) ok"},
      {"grown past the limit",
       {entered, firstEnd, At(32181, 3, 4, 30129)},
       false,
       false,
       false,
       "heap in use less the span tables: +129 kB (limit 128) FAILED"},
      {"the span tables' growth is no leak",
       {entered, firstEnd, At(32181, 3, 4, 31000, 6000)},
       false,
       false,
       true,
       "span tables +1000 kB"},
      {"a game over then a new game",
       {entered, At(9000, 2, 1), At(9900, 11, 2)},
       false,
       false,
       true,
       "heap in use less the span tables: +0 kB (limit 128) ok"},
      {"quit early",
       {entered, firstEnd, At(32181, 3, 4)},
       true,
       false,
       false,
       "the game quit after 72000 frames, before the run's end: FAILED"},
      {"stalled",
       {entered, firstEnd, At(32181, 3, 4)},
       false,
       true,
       false,
       "the game stalled after 72000 frames, before the run's end: FAILED"},
  };
  // Every case is judged over a 72000-frame run. Only the quit and stalled flags and the marks
  // differ between cases.
  for (const Case& c : cases) {
    const soak::Verdict v = soak::Judge(c.marks, 72000, c.quit, c.stalled);
    EXPECT_EQ(v.ok, c.ok) << c.name << ":\n" << Joined(v.lines);
    // A substring search, so each case pins down only the words that matter to it and not the
    // verdict's whole text.
    EXPECT_NE(Joined(v.lines).find(c.said), std::string::npos) << c.name << ":\n" << Joined(v.lines);
  }
}

TEST(SoakArguments, TakesALengthThatCanCompareAndAnyThirtyTwoBitSeed) {
  struct Case {
    std::vector<std::string> args;
    double seconds;
    uint32_t seed;
  } cases[] = {
      {{}, 3600, 1},
      {{"1100"}, 1100, 1},
      {{"1100.0", "0"}, 1100, 0},
      {{"7200", "4294967295"}, 7200, 4294967295u},
      {{"1e6", "7"}, 1000000, 7},
  };
  // With no arguments the length is 3600 s and the seed 1. The length also takes exponent
  // notation, and the seed takes the full unsigned 32-bit range, 0 to 4294967295.
  for (const Case& c : cases) {
    soak::Arguments a;
    std::string error;
    ASSERT_TRUE(soak::ParseArguments(c.args, &a, &error)) << error;
    EXPECT_EQ(a.seconds, c.seconds);
    EXPECT_EQ(a.seed, c.seed);
  }
  // The least length is refused a hair below it (its other refusals are
  // checked on the program itself, with their status).
  soak::Arguments a;
  std::string error;
  // 1099.99 sits just under the 1100 s floor that the accepted cases start at.
  EXPECT_FALSE(soak::ParseArguments({"1099.99"}, &a, &error));
  EXPECT_NE(error.find("give 1100 or more"), std::string::npos) << error;
}

}  // namespace
