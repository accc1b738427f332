// Row effects: which source row lands on which screen row, and where.
#include <functional>

#include "engine/draw/blit.h"
#include "engine/effects/row_effects.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

// Fixture over the screen helpers (BB, Grab, MakeObject, FillScreen, kW, kH); the instantiation at
// the end runs every test once per Bool layout.
class RowEffectsTest : public ScreenFixture {
 protected:
  // 4 columns x 10 rows; every pixel of row r is r + 1.
  int Band() {
    // Each pixel's value is its row number plus one, so any screen pixel names the source row
    // drawn there, and 0 means none was.
    std::vector<uint16_t> px;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 4; ++c) px.push_back(static_cast<uint16_t>(r + 1));
    return MakeObject(4, 10, px);
  }
  // The first column at which screen row y holds a pixel, -1 when none.
  static int FirstLit(int y) {
    // Wave and jitter effects move whole rows sideways, so the first lit column gives a row's
    // horizontal offset directly.
    for (int x = 0; x < kW; ++x)
      if (BB(x, y) != 0) return x;
    return -1;
  }
  // Reads the half-open range y0..y1-1, in the order the expected vectors list rows.
  static std::vector<int> Column(int x, int y0, int y1) {
    std::vector<int> v;
    for (int y = y0; y < y1; ++y) v.push_back(BB(x, y));
    return v;
  }
};

// The lambdas capture the fixture by reference to reach its helpers; the name goes to
// SCOPED_TRACE.
struct Case {
  const char* name;
  std::function<void()> run;
};

TEST_P(RowEffectsTest, Members) {
  const std::vector<Case> cases = {
      {"WaveRows with amplitude 0 draws the picture unchanged",
       [&] {
         const int n = Band();
         // Picture at (10, 5), amplitude 0, rowsPerDegree 0, speed 0, the whole 4 x 10 band, no
         // alternation.
         WaveRows(10, 5, 0, 0, 0.0f, n, 0, 0, 4, 10, 0);
         for (int r = 0; r < 10; ++r) EXPECT_EQ(Grab(10, 5 + r, 4, 1), std::vector<uint16_t>(4, r + 1)) << r;
       }},
      {"WaveRows with rowsPerDegree 2: row pairs share an offset; alternate swings them apart",
       [&] {
         const int n = Band();
         // Phase 0 and rowsPerDegree 2 put rows 0 and 1 at 0 degrees and rows 2 and 3 at 1 degree;
         // offsets truncate, so 9.998 becomes 9 and those rows start at 29.
         WaveRows(20, 0, 10, 2, 0.0f, n, 0, 0, 4, 4, 0);
         EXPECT_EQ(FirstLit(0), 30);  // cos 0 * 10
         EXPECT_EQ(FirstLit(1), 30);
         EXPECT_EQ(FirstLit(2), 29);  // cos 1 degree * 10 = 9.998
         EXPECT_EQ(FirstLit(3), 29);
         FillScreen(0);
         // With alternate set the sign flips every row: +10 for row 0, -10 for row 1 (first lit
         // 10), +9 for row 2, leaving -1 for the next row.
         WaveRows(20, 0, 10, 2, 0.0f, n, 0, 0, 4, 3, 1);
         EXPECT_EQ(FirstLit(0), 30);
         EXPECT_EQ(FirstLit(1), 10);
         EXPECT_EQ(FirstLit(2), 29);
         EXPECT_EQ(RowEffects.waveSign, -1);  // carried over to the next call
       }},
      {"WaveRows turns the sign for rows clipped away too",
       [&] {
         const int n = Band();
         // Only screen row 1 survives the clip; rows 0 and 2 still turn the sign, which is why row
         // 1 swings left and the sign ends at -1.
         SetClipRect(0, 1, kW, 2);
         WaveRows(20, 0, 10, 0, 0.0f, n, 0, 0, 4, 3, 1);
         SetClipRect(0, 0, kW, kH);
         EXPECT_EQ(FirstLit(0), -1);
         EXPECT_EQ(FirstLit(1), 11);  // row 1 swings the other way: -trunc(cos(1) * 10) = -9
         EXPECT_EQ(FirstLit(2), -1);
         EXPECT_EQ(RowEffects.waveSign, -1);
         FillScreen(0);
         // RowEffects is not reset inside a case, so this one-row call starts at the -1 left above
         // and row 0 lands at 20 - 10.
         WaveRows(20, 0, 10, 0, 0.0f, n, 0, 0, 4, 1, 1);
         EXPECT_EQ(FirstLit(0), 10);
       }},
      {"Huge row counts draw only the rows on the screen",
       [&] {
         const int n = Band();
         // Start rows and row counts near the int limits; only the part overlapping the screen may
         // be drawn, and row 0 must get pixels.
         RepeatRows(0, -1000000000, 1, n, 0, 0, 4, 2000000000);
         SkipRows(8, -1000000000, 1, n, 0, 0, 4, 2000000000);
         WaveTileRows(-2000000000, 2000000000, 0, 0, 0.0f, 0.0f, n, 0, 0, 4, 3);
         EXPECT_NE(FirstLit(0), -1);
         // A step of 1000000000 stretches source row 0 (value 1) from y 40 past the screen's last
         // row.
         RepeatRows(0, 40, 1000000000, n, 0, 0, 4, 10);
         EXPECT_EQ(BB(0, kH - 1), 1);
       }},
      {"WaveRows advances its phase by FrameDelta x speed and wraps at 360",
       [&] {
         const int n = Band();
         SystemState.FrameDelta = 0.5f;
         // The phase moves after the draw: 0 + 0.5 x 180 = 90.
         WaveRows(20, 0, 10, 0, 180.0f, n, 0, 0, 4, 1, 0);
         EXPECT_EQ(RowEffects.wavePhase, 90.0f);
         FillScreen(0);
         // This draw still uses phase 90, so row 0's offset is 0; then 90 + 0.5 x 600 = 390 wraps
         // to 30.
         WaveRows(20, 0, 10, 0, 600.0f, n, 0, 0, 4, 1, 0);
         EXPECT_EQ(FirstLit(0), 20);  // cos 90 * 10 truncates to 0
         EXPECT_EQ(RowEffects.wavePhase, 30.0f);
       }},
      {"ScrollTiles covers the screen from (0, 0), then scrolls and wraps",
       [&] {
         const int n = MakeObject(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         // The first draw uses offset 0, so screen (5, 4) maps to tile (5 % 4, 4 % 3) = (1, 1),
         // value 6; afterwards the offset is -30 x 0.1 = -3.
         ScrollTiles(-30.0f, 0.0f, n, 0, 0, 4, 3);
         EXPECT_EQ(BB(0, 0), 1);
         EXPECT_EQ(BB(5, 4), 6);
         EXPECT_EQ(BB(kW - 1, kH - 1), 12);
         EXPECT_FLOAT_EQ(RowEffects.tileOffsetX, -3.0f);
         // Offset -3 shifts the tiles 3 columns left, so screen column 0 shows tile column 3,
         // value 4; then -6 wraps by 4 to -2, keeping its sign.
         ScrollTiles(-30.0f, 0.0f, n, 0, 0, 4, 3);
         EXPECT_EQ(BB(0, 0), 4);                          // tile column 3 now at screen column 0
         EXPECT_FLOAT_EQ(RowEffects.tileOffsetX, -2.0f);  // -6 wrapped by the tile width
         // Top and bottom are both 2, so the tile has no height.
         ScrollTiles(0.0f, 0.0f, n, 0, 2, 4, 2);          // an empty tile is refused
         EXPECT_FLOAT_EQ(RowEffects.tileOffsetX, -2.0f);
       }},
      {"WaveScrollRows at scroll 3 shows rows 3..9, 0, 1, 2",
       [&] {
         const int n = Band();
         // Screen row i shows source row (i + 3) mod 10.
         RowEffects.waveScrollScroll = 3.0f;
         WaveScrollRows(0, 0, 0, 0, 0.0f, 0.0f, n, 0, 0, 4, 10);
         EXPECT_EQ(Column(0, 0, 10), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 1, 2, 3}));
         // The band's rows scroll upward: scroll falls by dt x speed, within 0..H.
         SystemState.FrameDelta = 0.25f;
         // 3 - 0.25 x 16 = -1, wrapped into 0..10 gives 9.
         WaveScrollRows(0, 0, 0, 0, 0.0f, 16.0f, n, 0, 0, 4, 10);
         EXPECT_FLOAT_EQ(RowEffects.waveScrollScroll, 9.0f);
       }},
      {"WaveScrollRows draws a band not starting at row 0 srcTop rows below y",
       [&] {
         const int n = Band();
         // Source rows 4 and 5 (values 5, 6) land at screen rows 14 and 15, y + 4.
         WaveScrollRows(0, 10, 0, 0, 0.0f, 0.0f, n, 0, 4, 4, 6);
         EXPECT_EQ(Column(0, 13, 17), (std::vector<int>{0, 5, 6, 0}));
       }},
      {"WaveTileRows repeats the band over its screen rows, across the screen",
       [&] {
         const int n = Band();
         RowEffects.waveTileScroll = 2.0f;
         // Screen rows 5..16 are filled; scroll 2 starts the first at source row 2 (value 3), then
         // rows 0, 1, 2 repeat.
         WaveTileRows(5, 17, 0, 0, 0.0f, 0.0f, n, 0, 0, 4, 3);
         EXPECT_EQ(Column(0, 4, 18), (std::vector<int>{0, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 0}));
         EXPECT_EQ(BB(kW - 1, 5), 3);
         WaveTileRows(0, 4, 0, 0, 0.0f, 0.0f, n, 0, 0, 0, 3);  // tile width 0 is refused
       }},
      {"RepeatRows with step 4 over rows 0..9 draws rows 0, 4 and 8 four times each",
       [&] {
         const int n = Band();
         // Each drawn row fills step screen rows, so row 8 covers screen rows 8..11 though the
         // band ends at 10.
         RepeatRows(0, 0, 4, n, 0, 0, 4, 10);
         EXPECT_EQ(Column(0, 0, 13), (std::vector<int>{1, 1, 1, 1, 5, 5, 5, 5, 9, 9, 9, 9, 0}));
         FillScreen(0);
         RepeatRows(0, 0, 0, n, 0, 0, 4, 10);
         RepeatRows(0, 0, -3, n, 0, 0, 4, 10);
         EXPECT_EQ(FirstLit(0), -1);
       }},
      {"SkipRows with gap 2 draws rows 2, 4, 6, 8; negative gaps step at random",
       [&] {
         const int n = Band();
         // The walk starts one gap below the top, so row 0 is never drawn; each drawn row keeps
         // its own screen row.
         SkipRows(0, 0, 2, n, 0, 0, 4, 10);
         EXPECT_EQ(Column(0, 0, 10), (std::vector<int>{0, 0, 3, 0, 5, 0, 7, 0, 9, 0}));
         FillScreen(0);
         SkipRows(0, 0, 0, n, 0, 0, 4, 10);
         EXPECT_EQ(FirstLit(2), -1);
         // rand() gives 41, 18467, 6334, 26500: steps 3, 3, 2, 2.
         varnosk::RandomSeed(1);
         // Steps 3, 3, 2, 2 from row 0 visit rows 3, 6, 8 and 10; row 10 is past the picture,
         // leaving values 4, 7 and 9.
         SkipRows(0, 0, -3, n, 0, 0, 4, 10);
         EXPECT_EQ(Column(0, 0, 10), (std::vector<int>{0, 0, 0, 4, 0, 0, 7, 0, 9, 0}));
       }},
      {"JitterRows: amount 0 is one plain draw; otherwise one rand() shift per row",
       [&] {
         const int n = Band();
         JitterRows(10, 0, 0, n, 0, 0, 4, 10);
         for (int r = 0; r < 10; ++r) EXPECT_EQ(FirstLit(r), 10);
         FillScreen(0);
         varnosk::RandomSeed(1);  // 41 % 4 - 2, 18467 % 4 - 2, ...
         // Shifts -1, +1, 0 and -2 put the rows at 9, 11, 10 and 8.
         JitterRows(10, 0, 2, n, 0, 0, 4, 4);
         EXPECT_EQ(FirstLit(0), 9);
         EXPECT_EQ(FirstLit(1), 11);
         EXPECT_EQ(FirstLit(2), 10);
         EXPECT_EQ(FirstLit(3), 8);
       }},
      {"RollRows stretches climbing rows and hides falling ones; source rows count from 0",
       [&] {
         const int n = Band();
         RollRows(0, 0, 1, 0.0f, n, 0, 3, 4, 8);
         // H = 5, half 2: v = 4, 2, 0, 1, 4 for i = 0..4.
         EXPECT_EQ(Column(0, 0, 6), (std::vector<int>{1, 4, 5, 5, 5, 0}));
         FillScreen(0);
         // Top 3 with bottom 4 leaves a single row, with bottom 3 none; the screen must stay
         // empty.
         RollRows(0, 0, 1, 0.0f, n, 0, 3, 4, 4);  // one row: refused
         RollRows(0, 0, 1, 0.0f, n, 0, 3, 4, 3);
         EXPECT_EQ(FirstLit(0), -1);
       }},
      {"RollRows draws without colour key and moves its phase by direction",
       [&] {
         // Drawing this 1 x 2 picture's 0 pixel over 99 shows that 0 is copied, not skipped.
         const int n = MakeObject(1, 2, {0, 7});
         BB(0, 0) = 99;
         RollRows(0, 0, 0, 0.0f, n, 0, 0, 1, 2);
         EXPECT_EQ(BB(0, 0), 0);
         SystemState.FrameDelta = 1.0f;
         RollRows(0, 0, 0, 0.5f, n, 0, 0, 1, 2);
         EXPECT_FLOAT_EQ(RowEffects.rollPhase, 1.5f);
         // Direction 1 moves the phase down by FrameDelta x speed: 1.5 - 1.0 = 0.5.
         RollRows(0, 0, 1, 1.0f, n, 0, 0, 1, 2);
         EXPECT_FLOAT_EQ(RowEffects.rollPhase, 0.5f);
       }},
      {"Rows are clipped to ClipRect like every object draw",
       [&] {
         const int n = Band();
         SetClipRect(0, 2, kW, 4);
         RepeatRows(0, 0, 1, n, 0, 0, 4, 10);
         SetClipRect(0, 0, kW, kH);
         EXPECT_EQ(Column(0, 0, 6), (std::vector<int>{0, 0, 3, 4, 0, 0}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    // Zeroing RowEffects keeps phases, signs and scroll offsets from leaking between cases.
    RowEffects = {};
    SystemState.FrameDelta = 0.1f;
    c.run();
  }
  SystemState.FrameDelta = 0.0f;
}

// SkipRows with gap -1 steps by one row whatever rand() gives, so it skips
// the generator ahead in one step: it must draw the rows the walk of
// random steps does, and leave the generator as that walk would, one
// rand() for the first step and one after each row, drawn or clipped away.
TEST_P(RowEffectsTest, SkipRowsByStepsOfOneLeavesTheGeneratorAsTheWalk) {
  struct Case {
    const char* name;
    int y, top, bottom;
    RectI clip;
    int64_t rands;  // the walk's rand() calls
  };
  // Rands is one for the first step plus one per row below the top: rows 1..9 give 10, rows 5..9
  // give 6, empty or inverted bands 1.
  const Case cases[] = {
      {"rows 0..9", 0, 0, 10, {0, 0, kW, kH}, 10},
      {"clipped to screen rows 3..5", 0, 0, 10, {0, 3, kW, 6}, 10},
      {"from row 4 of the picture, drawn lower", 7, 4, 10, {0, 0, kW, kH}, 6},
      {"wholly off the clip", 100, 0, 10, {0, 0, kW, kH}, 10},
      {"an empty band", 0, 5, 5, {0, 0, kW, kH}, 1},
      {"an inverted band", 0, 7, 2, {0, 0, kW, kH}, 1},
      {"a band of 2^31 rows from far above", -65536, 0, 2147483646, {0, 0, kW, kH}, 2147483646},
      {"a band of 2^31 rows into the screen", 20, 0, 2147483646, {0, 0, kW, kH}, 2147483646},
  };
  const int n = Band();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    SetClipRect(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    // Both runs start from seed 7, so their generator states compare.
    varnosk::RandomSeed(7);
    SkipRows(0, c.y, -1, n, 0, c.top, 4, c.bottom);
    const uint32_t after = varnosk::RandomState();
    SetClipRect(0, 0, kW, kH);
    varnosk::RandomSeed(7);
    // Small counts replay rand() call by call; the 2147483646-call cases jump ahead with
    // RandomSkip.
    if (c.rands <= 1000)
      for (int64_t i = 0; i < c.rands; ++i) varnosk::RandomNext();
    else
      varnosk::RandomSkip(static_cast<uint64_t>(c.rands));
    EXPECT_EQ(after, varnosk::RandomState());
    // Source row r (pixels r + 1, rows past the picture's 10 none) at
    // screen row y + r - top, within the clip.
    for (int sy = 0; sy < kH; ++sy) {
      // Widened to 64 bits so sy - y + top cannot overflow for the cases' far-off y and top.
      const int64_t r = int64_t{sy} - c.y + c.top;
      // The top row itself is never drawn, and rows past the picture's 10 have no pixels.
      const bool drawn = r > c.top && r < c.bottom && r < 10 && sy >= c.clip.top && sy < c.clip.bottom;
      EXPECT_EQ(BB(0, sy), drawn ? r + 1 : 0) << "screen row " << sy;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RowEffectsTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
