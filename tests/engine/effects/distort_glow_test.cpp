// Distortions and glow, pixel by pixel in both layouts.
#include <functional>

#include "engine/effects/distort_glow.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

// Each test runs twice, once for each bool value given at the bottom of the file, with its name
// taken from fxtest::LayoutName.
class DistortTest : public ScreenFixture {};

// One named case of the table below: a label for SCOPED_TRACE and a body that draws and checks.
struct Case {
  const char* name;
  std::function<void()> run;
};

TEST_P(DistortTest, Members) {
  // Distinct colours, none of them 0, so a 0 read back means either the cleared screen or a keyed
  // source pixel.
  const uint16_t A = P(5, 6, 7), B = P(8, 9, 10), C = P(11, 12, 13), D = P(14, 15, 16);
  const uint16_t white = P(31, 31, 31);
  const std::vector<Case> cases = {
      {"Ripple with no amplitude copies unkeyed; step 2 every second pixel",
       [&] {
         // The 0 in this object is copied over the white fill, so a ripple with no amplitude does
         // not treat 0 as a key.
         const int n = MakeObject(3, 2, {A, 0, B, C, D, A});
         FillRect(0, 0, 8, 8, white);
         EXPECT_EQ(BltObjectRipple(0, 0, 0, 3, 1, 1.0f, 0.0f, n, 0, 0, 3, 2), 1);
         EXPECT_EQ(Grab(0, 0, 3, 2), (std::vector<uint16_t>{A, 0, B, C, D, A}));
         const int m = MakeObject(4, 4, std::vector<uint16_t>(16, C));
         // With step 2 only the even columns of the even rows are plotted; the rest stay at the
         // cleared 0 because the white fill ends at column 8.
         EXPECT_EQ(BltObjectRipple(10, 0, 0, 3, 2, 1.0f, 0.0f, m, 0, 0, 4, 4), 1);
         for (int j = 0; j < 4; ++j)
           for (int i = 0; i < 4; ++i) EXPECT_EQ(BB(10 + i, j), (i % 2 == 0 && j % 2 == 0) ? C : 0);
       }},
      {"Ripple lifts each point by its height and slants the rows",
       [&] {
         const int n = MakeObject(1, 1, {A});
         // A 1 x 1 surface: nx = ny = -1, wave 1, fall 1, height 2 * amplitude / 2.
         EXPECT_EQ(BltObjectRipple(3, 3, 2, 0, 1, 1.0f, 0.0f, n, 0, 0, 1, 1), 1);
         // An amplitude of 2 gives a height of 2, so the single point lands two rows below its
         // place, at (3, 5).
         EXPECT_EQ(BB(3, 5), A);
         const int m = MakeObject(1, 3, {A, B, C});
         // With 2.0 and 1.0 the source row j lands at (20 + 2j, 10 + 2j): A at (20, 10), B at (22,
         // 12) and C at (24, 14).
         EXPECT_EQ(BltObjectRipple(20, 10, 0, 0, 1, 2.0f, 1.0f, m, 0, 0, 1, 3), 1);
         EXPECT_EQ(BB(20, 10), A);
         EXPECT_EQ(BB(22, 12), B);
         EXPECT_EQ(BB(24, 14), C);
         EXPECT_EQ(BltObjectRipple(0, 0, 0, 0, 0, 1.0f, 0.0f, m, 0, 0, 1, 3), 0);  // step 0 never moves on
       }},
      {"Ripple plots only inside ClipRect",
       [&] {
         const int n = MakeObject(1, 1, {A});
         // The clip's bottom edge at row 4 shuts out row 5, where the lifted point would land.
         SetClipRect(0, 0, kW, 4);
         EXPECT_EQ(BltObjectRipple(3, 3, 2, 0, 1, 1.0f, 0.0f, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(3, 5), 0);
         SetClipRect(0, 0, kW, kH);
       }},
      {"Ripple across the left and top clip edges copies to the clipped position",
       [&] {
         const int n = MakeObject(3, 3, {A, B, C, D, A, B, C, D, A});
         // Drawn from (8, 4) with the clip at (10, 5): the columns and the row
         // cut off are dropped, the rest lands where a plain copy would put it.
         SetClipRect(10, 5, kW, kH);
         EXPECT_EQ(BltObjectRipple(8, 4, 0, 0, 1, 1.0f, 0.0f, n, 0, 0, 3, 3), 1);
         SetClipRect(0, 0, kW, kH);
         // Only source column 2 of rows 1 and 2 falls inside the clip, giving B at (10, 5) and A
         // at (10, 6).
         EXPECT_EQ(Grab(8, 4, 3, 3), (std::vector<uint16_t>{0, 0, 0, 0, 0, B, 0, 0, A}));
       }},
      {"Extend mode 0, k 0: every row in the colour of its first pixel to the screen edge",
       [&] {
         const int n = MakeObject(3, 2, {A, B, C, 0, B, C});
         // Row 0 starts with A and fills from column 10 to the right edge. Row 1 starts with the
         // key 0, so it leaves the whole screen row at 0.
         EXPECT_EQ(BltObjectExtend(10, 0, 0, 0, n, 0, 0, 3, 2), 1);
         for (int i = 10; i < kW; ++i) EXPECT_EQ(BB(i, 0), A) << i;
         for (int i = 0; i < kW; ++i) EXPECT_EQ(BB(i, 1), 0) << i;
         EXPECT_EQ(BB(9, 0), 0);
       }},
      {"Extend mode 1 stretches column k leftward, to screen column 0",
       [&] {
         const int n = MakeObject(3, 1, {A, B, C});
         SetClipRect(5, 0, kW, kH);
         // Columns 0 to 4 still come out as B even though the clip starts at column 5, and column
         // k replaces A at x = 20 as well.
         EXPECT_EQ(BltObjectExtend(20, 2, 1, 1, n, 0, 0, 3, 1), 1);
         SetClipRect(0, 0, kW, kH);
         EXPECT_EQ(Grab(20, 2, 3, 1), (std::vector<uint16_t>{B, B, C}));
         for (int i = 0; i < 20; ++i) EXPECT_EQ(BB(i, 2), B) << i;
         EXPECT_EQ(BB(0, 3), 0);
       }},
      {"Extend mode 2 repeats row k to the screen's bottom",
       [&] {
         const int n = MakeObject(2, 3, {A, A, B, 0, C, C});
         // Row 0 shows once at y = 40. Row k, {B, 0}, then repeats on every row down to kH, and
         // row 2 never appears.
         EXPECT_EQ(BltObjectExtend(1, 40, 2, 1, n, 0, 0, 2, 3), 1);
         EXPECT_EQ(Grab(1, 40, 2, 1), (std::vector<uint16_t>{A, A}));
         for (int j = 41; j < kH; ++j) EXPECT_EQ(Grab(1, j, 2, 1), (std::vector<uint16_t>{B, 0})) << j;
       }},
      {"Extend mode 3 fills above with row k, unkeyed, and shows row k first",
       [&] {
         const int n = MakeObject(2, 3, {A, A, B, 0, C, C});
         BB(5, 0) = white;
         // The {B, 0} written above row 5 replaces the white at (5, 0) with 0, so this fill is not
         // keyed.
         EXPECT_EQ(BltObjectExtend(4, 5, 3, 1, n, 0, 0, 2, 3), 1);
         for (int j = 0; j < 5; ++j) EXPECT_EQ(Grab(4, j, 2, 1), (std::vector<uint16_t>{B, 0})) << j;
         EXPECT_EQ(Grab(4, 5, 2, 3), (std::vector<uint16_t>{B, 0, B, 0, C, C}));
         EXPECT_EQ(BB(3, 0), 0);
       }},
      {"Extend with an unknown mode draws nothing",
       [&] {
         const int n = MakeObject(2, 1, {A, B});
         // An unknown mode still reports success; the check that follows shows that nothing was
         // written.
         EXPECT_EQ(BltObjectExtend(0, 0, 9, 0, n, 0, 0, 2, 1), 1);
         EXPECT_EQ(Whole(), std::vector<uint16_t>(static_cast<size_t>(kW * kH), 0));
       }},
      {"Displace lifts by the map's red beyond the level; past the area reads itself",
       [&] {
         // Row j of columns 0 and 1 holds red j, so a pixel's red tells which row it was read
         // from.
         for (int j = 0; j < 6; ++j) FillRect(0, j, 2, 1, P(j, 0, 0));
         const int flat = MakeObject(2, 6, std::vector<uint16_t>(12, P(0, 31, 31)));
         const auto before = Grab(0, 0, 2, 6);
         // A map whose red is 0 moves nothing, even at strength 1.
         EXPECT_EQ(DisplaceByObject(0, 0, 1.0f, flat, 0, 0, 2, 6), 1);
         EXPECT_EQ(Grab(0, 0, 2, 6), before);
         const int lift = MakeObject(2, 6, std::vector<uint16_t>(12, P(2, 0, 0)));
         // A strength of 0 moves nothing, even with a red of 2.
         EXPECT_EQ(DisplaceByObject(0, 0, 0.0f, lift, 0, 0, 2, 6), 1);
         EXPECT_EQ(Grab(0, 0, 2, 6), before);
         // A red of 2 at strength 1 makes rows 0 to 3 read two rows further down. Rows 4 and 5
         // would read past the six-row area, so they keep their own values.
         EXPECT_EQ(DisplaceByObject(0, 0, 1.0f, lift, 0, 0, 2, 6), 1);
         for (int j = 0; j < 6; ++j) EXPECT_EQ(BB(0, j), P(j < 4 ? j + 2 : j, 0, 0)) << j;
         // A strength past 1 is held to 1: a red of 31 lifts 31 rows, not more.
         for (int j = 0; j < kH; ++j) BB(30, j) = P(0, j % 32, 0);
         const int far = MakeObject(1, 1, {P(31, 0, 0)});
         EXPECT_EQ(DisplaceByObject(30, 0, 50.0f, far, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(30, 0), P(0, 0, 0));
         // The level of the exact 31 - 31 * strength: 29.99999991 is level
         // 29, so a red of 31 lifts 2 rows.
         for (int j = 0; j < kH; ++j) BB(40, j) = P(j % 32, 0, 0);
         // This strength is the one AddLevelTruncatesTheExactLevel draws as level 29.
         const int full = MakeObject(1, 4, std::vector<uint16_t>(4, P(31, 0, 0)));
         EXPECT_EQ(DisplaceByObject(40, 0, 0.0322580673f, full, 0, 0, 1, 4), 1);
         EXPECT_EQ(BB(40, 0), P(2, 0, 0));
         EXPECT_EQ(BB(40, 1), P(3, 0, 0));
       }},
      {"Glow: an upward beam from white fades one step a row",
       [&] {
         const int n = MakeObject(1, 1, {white});
         // Mask 0x40 sends the beam upward, one step dimmer per row: 31 - k at k rows up, and 0 by
         // row 9. The cursor stands at 1 after the one white pixel.
         EXPECT_EQ(BltObjectGlow(5, 40, 0, 0, 0, 0x40, 0, n, 0, 0, 1, 1), 1);
         for (int k = 1; k <= 30; ++k) EXPECT_EQ(BB(5, 40 - k), P(31 - k, 31 - k, 31 - k)) << k;
         EXPECT_EQ(BB(5, 9), 0);
         EXPECT_EQ(BB(5, 40), 0);  // drawSource 0
         EXPECT_EQ(GlowNoiseCursor, 1);
       }},
      {"Glow: shifts of 5 light nothing; horizontal beams start on the pixel",
       [&] {
         const int n = MakeObject(1, 1, {white});
         // With mask 0xFF and these shifts no pixel changes.
         EXPECT_EQ(BltObjectGlow(5, 5, 5, 5, 9, 0xFF, 0, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(Whole(), std::vector<uint16_t>(static_cast<size_t>(kW * kH), 0));
         // Shifts of 0, 1 and 2 give 31, 15 and 7, minus one step at the start pixel: P(30, 14,
         // 6). The next pixel to the right is one lower again, and nothing is drawn to the left.
         EXPECT_EQ(BltObjectGlow(20, 20, 0, 1, 2, 0x10, 0, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(20, 20), P(30, 14, 6));
         EXPECT_EQ(BB(21, 20), P(29, 13, 5));
         EXPECT_EQ(BB(19, 20), 0);
         // When drawSource is 1 the white source pixel itself is drawn at (40, 20) under its
         // beams.
         EXPECT_EQ(BltObjectGlow(40, 20, 0, 0, 0, 0x20 | 0x04, 1, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(40, 19), P(30, 30, 30));  // diagonal step 0: straight up
         EXPECT_EQ(BB(39, 18), P(29, 29, 29));
         EXPECT_EQ(BB(41, 22), P(29, 29, 29));
         EXPECT_EQ(BB(40, 20), white);
       }},
      {"Glow: noise from the table lowers the start; the cursor runs on across calls",
       [&] {
         // Noise entry 0 (2) lowers the first call's start from 30 to 28. Entry 1 (1) gives the
         // second call 29, because the cursor has moved on to it.
         RandomTable[0] = 2;
         RandomTable[1] = 1;
         const int n = MakeObject(2, 1, {white, 0});
         EXPECT_EQ(BltObjectGlow(5, 40, 0, 0, 0, 0x40, 0, n, 0, 0, 2, 1), 1);
         EXPECT_EQ(BB(5, 39), P(28, 28, 28));
         EXPECT_EQ(GlowNoiseCursor, 1);
         EXPECT_EQ(BltObjectGlow(10, 40, 0, 0, 0, 0x40, 0, n, 0, 0, 2, 1), 1);
         EXPECT_EQ(BB(10, 39), P(29, 29, 29));
         EXPECT_EQ(GlowNoiseCursor, 2);
         // A cursor past the table wraps, so one draw leaves it at 0.
         GlowNoiseCursor = 9999;
         EXPECT_EQ(BltObjectGlow(15, 40, 0, 0, 0, 0x40, 0, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(GlowNoiseCursor, 0);
       }},
      {"Glow lights only inside ClipRect",
       [&] {
         const int n = MakeObject(1, 1, {white});
         SetClipRect(0, 30, kW, kH);
         EXPECT_EQ(BltObjectGlow(5, 40, 0, 0, 0, 0x40, 0, n, 0, 0, 1, 1), 1);
         SetClipRect(0, 0, kW, kH);
         // Row 30 lies ten rows above the source, so it holds 31 - 10 = 21; row 29 is clipped.
         EXPECT_EQ(BB(5, 30), P(21, 21, 21));
         EXPECT_EQ(BB(5, 29), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    // Each case starts from a cleared screen, a zeroed noise table and cursor 0, so no case
    // depends on the one before it.
    std::memset(RandomTable, 0, sizeof RandomTable);
    GlowNoiseCursor = 0;
    c.run();
  }
}

// When the lock fails, every draw returns 0, leaves the screen untouched and does not move the
// glow cursor.
TEST_P(DistortTest, FailedLockDrawsNothing) {
  const int n = MakeObject(2, 2, std::vector<uint16_t>(4, P(31, 31, 31)));
  GlowNoiseCursor = 0;
  headless::ForceLockFailure(true);
  EXPECT_EQ(BltObjectRipple(0, 0, 1, 1, 1, 1.0f, 0.0f, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectExtend(0, 0, 1, 0, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(DisplaceByObject(0, 0, 1.0f, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectGlow(0, 0, 0, 0, 0, 0xFF, 1, n, 0, 0, 2, 2), 0);
  headless::ForceLockFailure(false);
  EXPECT_EQ(Whole(), std::vector<uint16_t>(static_cast<size_t>(kW * kH), 0));
  EXPECT_EQ(GlowNoiseCursor, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DistortTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
