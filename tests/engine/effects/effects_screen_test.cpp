// Screen effects on the back buffer, checked pixel by pixel in both layouts.
#include <algorithm>
#include <functional>

#include "engine/effects/effects_screen.h"
#include "engine/draw/lookup_tables.h"
#include "engine/system/random.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

// Runs every test once for each pixel layout; the bool parameter is set by the
// INSTANTIATE_TEST_SUITE_P call at the end of the file. The layout helpers come from
// ScreenFixture.
class ScreenEffectsTest : public ScreenFixture {
 protected:
  // One named step of a test. The name is put in a SCOPED_TRACE, so a failed expectation reports
  // which step it came from.
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // Each step starts from the same state, so no step depends on what an earlier one left behind.
  // The screen is black, the random table is all zero, the effect cursors are at 0 and the work
  // object is cleared. The clip rectangle is not reset here, so a step that changes it must
  // restore it itself.
  void RunAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      FillScreen(0);
      // With every table entry 0, Noise adds nothing and RisingBlur copies from the row below
      // instead of averaging. A step sets the few entries it needs.
      std::memset(RandomTable, 0, sizeof RandomTable);
      // Zeroing ScreenEffects16 puts risingCursor, noiseCursor and channelNoiseCursor at 0. The
      // cursor counts that the steps expect are counted from there.
      ScreenEffects16 = {};
      // The sparse zoom step writes chosen pixels into kWorkObject and expects exactly those to
      // show. Clearing the object here keeps earlier contents out of that step.
      ClearObject(kWorkObject);
      c.run();
    }
  }
};

TEST_P(ScreenEffectsTest, BlursAndNoise) {
  // One uniform colour shared by several steps. None of its channels is at 0 or 31, so a fade or
  // an average has room to move it either way.
  const uint16_t A = P(10, 20, 30);
  RunAll({
      {"Blur4 keeps a uniform rectangle and the rim",
       [&] {
         // Inside a uniform rectangle, the average of four equal neighbours is the colour itself,
         // so no inner pixel may change. (3,3) lies just outside the rectangle and is set to a
         // different value to catch a stray write.
         FillRect(4, 4, 6, 5, A);
         BB(3, 3) = P(1, 1, 1);
         EXPECT_EQ(Blur4(4, 4, 6, 5), 1);
         for (uint16_t v : Grab(4, 4, 6, 5)) EXPECT_EQ(v, A);
         EXPECT_EQ(BB(3, 3), P(1, 1, 1));
       }},
      {"Blur4 averages in place, left and upper neighbours already new",
       [&] {
         // The neighbours are chosen so that each channel of (1,1) and (2,1) has a different sum.
         // A pixel read in the wrong order therefore gives a different colour.
         PutRows(0, 0,
                 {{0, P(0, 4, 0), P(0, 8, 0), 0},
                  {P(8, 0, 0), P(31, 31, 31), P(31, 31, 31), P(4, 0, 0)},
                  {0, P(0, 0, 8), P(0, 0, 4), 0}});
         EXPECT_EQ(Blur4(0, 0, 4, 3), 1);
         // (1,1): left (8,0,0) right (31,31,31) up (0,4,0) down (0,0,8).
         const uint16_t first = P((8 + 31) / 4, (4 + 31) / 4, (8 + 31) / 4);
         // The sums work out to red 39/4 = 9, green 35/4 = 8 and blue 39/4 = 9, so first is
         // (9,8,9).
         EXPECT_EQ(BB(1, 1), first);
         // (2,1): the new (1,1) on its left.
         EXPECT_EQ(BB(2, 1), P((9 + 4) / 4, (8 + 8) / 4, (9 + 4) / 4));
         // (0,1) is on the rectangle's left rim. Rim pixels only feed their neighbours and keep
         // their own value.
         EXPECT_EQ(BB(0, 1), P(8, 0, 0));
       }},
      {"Blur4Fade with every flag leaves black black",
       [&] {
         // Averaging black gives 0, and the fade lowers only channels above 0. Every flag set must
         // therefore leave 0, not wrap round below it.
         EXPECT_EQ(Blur4Fade(1, 1, 1, 2, 2, 5, 5), 1);
         for (uint16_t v : Grab(2, 2, 5, 5)) EXPECT_EQ(v, 0);
       }},
      {"Blur4Fade lowers only the flagged channel",
       [&] {
         // In a 3x3 rectangle only the centre (3,3) is an inner pixel. Its average is A, and only
         // the flagged red channel then drops from 10 to 9. (2,3) is rim and keeps A.
         FillRect(2, 2, 3, 3, A);
         EXPECT_EQ(Blur4Fade(1, 0, 0, 2, 2, 3, 3), 1);
         EXPECT_EQ(BB(3, 3), P(9, 20, 30));
         EXPECT_EQ(BB(2, 3), A);
       }},
      {"RisingBlur with a table of 0 lifts the picture by one row",
       [&] {
         // Only (1,1) and (1,2) are inner pixels of the 3x4 rectangle. With table value 0, each
         // takes the old pixel directly below it, so the two distinct colours move up one row.
         PutRows(0, 0, {{1, 2, 3}, {4, 5, 6}, {7, P(1, 2, 3), 9}, {10, P(4, 5, 6), 12}, {13, 14, 15}});
         EXPECT_EQ(RisingBlur(0, 0, 3, 4), 1);
         EXPECT_EQ(BB(1, 1), P(1, 2, 3));
         EXPECT_EQ(BB(1, 2), P(4, 5, 6));
         EXPECT_EQ(BB(1, 0), 2);  // the rim is not rebuilt
         EXPECT_EQ(BB(0, 1), 4);
         // After two copied inner pixels, the cursor stands at 2 and no averaged run is still
         // open.
         EXPECT_EQ(ScreenEffects16.risingCursor, 2);
         EXPECT_EQ(ScreenEffects16.risingRun, 0);
       }},
      {"RisingBlur averages where the table holds a 2",
       [&] {
         // Only the first table entry is 2; the rest stay 0 from RunAll. An averaged run is
         // therefore followed only by copies.
         RandomTable[0] = 2;
         PutRows(0, 0,
                 {{0, 0, 0, 0},
                  {0, P(9, 9, 9), P(9, 9, 9), 0},
                  {P(8, 0, 0), P(5, 5, 5), P(7, 7, 7), P(0, 8, 0)},
                  {0, P(0, 0, 12), P(3, 3, 3), 0},
                  {0, 0, 0, 0}});
         // The averaged (1,1) reads the four pixels around the one below it. That comes to (24/4,
         // 16/4, 28/4) = (6,4,7), so the picture rises as it blurs.
         EXPECT_EQ(RisingBlur(0, 0, 4, 4), 1);
         // (1,1) averaged: (0,2) (2,2) (1,1) (1,3).
         EXPECT_EQ(BB(1, 1), P((8 + 7 + 9 + 0) / 4, (0 + 7 + 9 + 0) / 4, (0 + 7 + 9 + 12) / 4));
         // (2,1): the counter reached the table value, so a copy.
         EXPECT_EQ(BB(2, 1), P(7, 7, 7));
         // One copy ended the averaged run, two more copies in the next row.
         EXPECT_EQ(ScreenEffects16.risingCursor, 3);
       }},
      {"RisingBlurFade fades only the averaged pixels",
       [&] {
         // The first three arguments flag red, green and blue for the fade; here only blue is
         // flagged. Over a uniform 6, the averaged (1,1) keeps 6 and then loses 1 in blue, while
         // the copied (2,1) is not faded.
         RandomTable[0] = 2;
         FillRect(0, 0, 4, 5, P(6, 6, 6));
         EXPECT_EQ(RisingBlurFade(0, 0, 1, 0, 0, 4, 4), 1);
         EXPECT_EQ(BB(1, 1), P(6, 6, 5));
         EXPECT_EQ(BB(2, 1), P(6, 6, 6));
         EXPECT_EQ(ScreenEffects16.risingCursor, 0);  // the plain blur's cursor is its own
       }},
      {"RisingBlur keeps the row it reads below on the screen",
       [&] {
         // The 10-row rectangle runs 5 rows past the bottom and is cut to kH. Its last screen row
         // becomes rim, so nothing is read from below the screen and the uniform A stays A.
         FillRect(0, kH - 5, 5, 5, A);
         EXPECT_EQ(RisingBlur(0, kH - 5, 5, 10), 1);
         for (uint16_t v : Grab(0, kH - 5, 5, 5)) EXPECT_EQ(v, A);
       }},
      {"Noise adds the table's amounts, capped at 31",
       [&] {
         // Noise's arguments here are shift 0 and a 3x1 area at (5,5). Entries 1, 2 and 0 are
         // added to each channel of the three pixels. 30+1 and 30+2 both stop at 31, 5 becomes 6
         // and 7, and the third pixel gets 0. The cursor advances once per pixel, to 3.
         RandomTable[0] = 1;
         RandomTable[1] = 2;
         PutRows(5, 5, {{P(30, 31, 5), P(30, 31, 5), P(30, 31, 5)}});
         EXPECT_EQ(Noise(0, 5, 5, 3, 1), 1);
         EXPECT_EQ(BB(5, 5), P(31, 31, 6));
         EXPECT_EQ(BB(6, 5), P(31, 31, 7));
         EXPECT_EQ(BB(7, 5), P(30, 31, 5));
         EXPECT_EQ(ScreenEffects16.noiseCursor, 3);
       }},
      {"Noise rebuilds a pixel through its 5-bit channels",
       [&] {
         // In the 565 layout green is given as 7. A zero-amount noise must still return it equal
         // to green 3, because the pixel is rebuilt from 5-bit channels and 7 >> 1 = 3.
         BB(1, 1) = N(3, Is555() ? 3 : 7, 3);
         EXPECT_EQ(Noise(0, 1, 1, 1, 1), 1);
         EXPECT_EQ(BB(1, 1), P(3, 3, 3));
       }},
      {"ChannelNoise shifts the amount and adds it to flagged channels only",
       [&] {
         RandomTable[0] = 1;
         RandomTable[1] = 2;
         PutRows(0, 0, {{P(1, 1, 1), P(1, 1, 1)}});
         // The three flags pick green only, and 2 is the shift. The amounts 1 and 2 become 1 << 2
         // = 4 and 2 << 2 = 8, so green goes from 1 to 5 and 9 while red and blue stay 1. Only
         // channelNoiseCursor moves; noiseCursor is separate.
         EXPECT_EQ(ChannelNoise(0, 1, 0, 2, 0, 0, 2, 1), 1);
         EXPECT_EQ(BB(0, 0), P(1, 5, 1));
         EXPECT_EQ(BB(1, 0), P(1, 9, 1));
         EXPECT_EQ(ScreenEffects16.noiseCursor, 0);
         EXPECT_EQ(ScreenEffects16.channelNoiseCursor, 2);
       }},
      {"A huge shift saturates, it does not wrap",
       [&] {
         RandomTable[0] = 1;
         BB(0, 0) = P(0, 0, 0);
         // A shift of 40 is wider than any int amount. The test expects every channel to end at
         // 31, not at a wrapped or shifted-out value.
         EXPECT_EQ(Noise(40, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(0, 0), P(31, 31, 31));
       }},
      {"The cursor jumps back into the first thousand after the last entry",
       [&] {
         // Starting from 9999 and drawing one pixel, the cursor must land below 1000 rather than
         // run on past the table.
         ScreenEffects16.noiseCursor = 9999;
         EXPECT_EQ(Noise(0, 0, 0, 1, 1), 1);
         EXPECT_LT(ScreenEffects16.noiseCursor, 1000);
       }},
      {"Rectangles off the screen are cut, never written past it",
       [&] {
         // On a uniform screen with zero table amounts, each of these calls leaves A in place. Any
         // other value found by the check would be a pixel written wrongly, or past the cut edges.
         FillScreen(A);
         EXPECT_EQ(Blur4(-10, -10, 15, 15), 1);
         EXPECT_EQ(Blur4(kW - 3, kH - 3, 100, 100), 1);
         EXPECT_EQ(Noise(0, kW + 5, 0, 10, 10), 1);
         // x + w is 2^30 - 1000 here, which still fits in an int.
         EXPECT_EQ(RisingBlur(-1000, -1000, 1 << 30, 1 << 30), 1);
         for (uint16_t v : Whole()) EXPECT_EQ(v, A);
       }},
  });
}

TEST_P(ScreenEffectsTest, ZoomsAndMosaic) {
  RunAll({
      {"Zoom2x of one pixel paints a 2x2 block",
       [&] {
         BB(5, 5) = P(3, 4, 5);
         // The last argument 0 selects the full zoom. One source pixel fills (5,5)-(6,6), and
         // (7,5) to its right must stay 0.
         EXPECT_EQ(Zoom2x(5, 5, 1, 1, 0), 1);
         EXPECT_EQ(Grab(5, 5, 2, 2), std::vector<uint16_t>(4, P(3, 4, 5)));
         EXPECT_EQ(BB(7, 5), 0);
       }},
      {"Sparse Zoom2x takes only the block's corner from the rectangle",
       [&] {
         // With the sparse flag, only the top-left pixel of each 2x2 block comes from the
         // rectangle. The other three are expected to show the work object's pixels (1,0), (0,1)
         // and (1,1), in the row-major order that Grab returns.
         plat::Surface* work = ObjectSurface(kWorkObject);
         Px(work, 1, 0) = P(1, 0, 0);
         Px(work, 0, 1) = P(0, 1, 0);
         Px(work, 1, 1) = P(0, 0, 1);
         BB(5, 5) = P(3, 4, 5);
         EXPECT_EQ(Zoom2x(5, 5, 1, 1, 1), 1);
         EXPECT_EQ(Grab(5, 5, 2, 2), (std::vector<uint16_t>{P(3, 4, 5), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)}));
       }},
      {"Zoom4x of two pixels covers 8x4",
       [&] {
         PutRows(2, 2, {{P(1, 2, 3), P(4, 5, 6)}});
         // Each of the two source pixels becomes a 4x4 block. That gives columns 2-5 of the first
         // colour and 6-9 of the second over four rows.
         EXPECT_EQ(Zoom4x(2, 2, 2, 1, 0), 1);
         for (int j = 0; j < 4; ++j)
           for (int i = 0; i < 8; ++i) EXPECT_EQ(BB(2 + i, 2 + j), i < 4 ? P(1, 2, 3) : P(4, 5, 6));
       }},
      {"Sparse Zoom4x fills the top-left 2x2 of each block",
       [&] {
         BB(0, 0) = P(7, 7, 7);
         // Sparse 4x fills only the top-left 2x2 of the 4x4 block. The other twelve pixels are
         // expected 0, which is also the cleared work object's value.
         EXPECT_EQ(Zoom4x(0, 0, 1, 1, 1), 1);
         for (int j = 0; j < 4; ++j)
           for (int i = 0; i < 4; ++i) EXPECT_EQ(BB(i, j), (i < 2 && j < 2) ? P(7, 7, 7) : 0);
       }},
      {"Zooms that do not fit the work object are refused",
       [&] {
         FillScreen(P(1, 1, 1));
         // Doubling kW/2 + 1 gives at least kW + 1 columns, and four times kH/4 + 1 rows is at
         // least kH + 1. Both calls return 0 without touching the screen.
         EXPECT_EQ(Zoom2x(0, 0, kW / 2 + 1, 4, 0), 0);
         EXPECT_EQ(Zoom4x(0, 0, 4, kH / 4 + 1, 0), 0);
         for (uint16_t v : Whole()) EXPECT_EQ(v, P(1, 1, 1));
       }},
      {"Zoom2x clips to ClipRect",
       [&] {
         // A clip 6 columns wide leaves only column 5 of the 2x2 block at (5,5). (5,6) is drawn
         // and (6,5) is not.
         SetClipRect(0, 0, 6, 48);
         BB(5, 5) = P(3, 4, 5);
         EXPECT_EQ(Zoom2x(5, 5, 1, 1, 0), 1);
         EXPECT_EQ(BB(5, 6), P(3, 4, 5));
         EXPECT_EQ(BB(6, 5), 0);
         // The clip is restored here because RunAll does not reset it.
         SetClipRect(0, 0, kW, kH);
       }},
      {"CircleMosaic with cell 1 changes nothing",
       [&] {
         // Every pixel gets its own colour, so the result must equal the earlier snapshot. With
         // cell 1, each pixel is its own cell's corner.
         for (int j = 0; j < 20; ++j)
           for (int i = 0; i < 20; ++i) BB(i, j) = P(i, j, 1);
         const auto before = Whole();
         EXPECT_EQ(CircleMosaic(10, 10, 6, 1), 1);
         EXPECT_EQ(Whole(), before);
       }},
      {"CircleMosaic paints each cell's corner colour inside the disc only",
       [&] {
         for (int j = 0; j < 20; ++j)
           for (int i = 0; i < 20; ++i) BB(i, j) = P(i, j, 1);
         // A pixel is painted only when its distance from (10,10) is below the radius 2. It takes
         // the colour of the top-left pixel of its 2x2 cell. For example, (9,9) at about 1.41 is
         // painted, while (9,8) at about 2.24 and (12,12) at about 2.83 are not.
         EXPECT_EQ(CircleMosaic(10, 10, 2, 2), 1);
         // Cell (8,8): only (9,9) lies within distance 2 of the centre.
         EXPECT_EQ(BB(8, 8), P(8, 8, 1));
         EXPECT_EQ(BB(9, 8), P(9, 8, 1));
         EXPECT_EQ(BB(9, 9), P(8, 8, 1));
         // Cell (10,10): (10,10) (11,10) (10,11) (11,11) all inside.
         EXPECT_EQ(BB(11, 11), P(10, 10, 1));
         EXPECT_EQ(BB(10, 11), P(10, 10, 1));
         // Cell (10,8): (10,9) and (11,9) inside, (10,8) is its own colour.
         EXPECT_EQ(BB(11, 9), P(10, 8, 1));
         EXPECT_EQ(BB(11, 8), P(11, 8, 1));
         EXPECT_EQ(BB(12, 12), P(12, 12, 1));
       }},
      {"CircleMosaic clips the square to the screen and refuses cell 0",
       [&] {
         FillScreen(P(2, 2, 2));
         BB(0, 0) = P(9, 9, 9);
         // The square around (0,0) is cut to the screen. (1,1) at about 1.41 and (2,2) at about
         // 2.83 lie within radius 3, so both take (0,0)'s colour from the 4x4 cell.
         EXPECT_EQ(CircleMosaic(0, 0, 3, 4), 1);
         EXPECT_EQ(BB(1, 1), P(9, 9, 9));
         EXPECT_EQ(BB(2, 2), P(9, 9, 9));
         EXPECT_EQ(BB(3, 0), P(2, 2, 2));  // distance 3 is not below the radius
         // A cell size of 0 or below returns 0; only sizes of 1 and up draw.
         EXPECT_EQ(CircleMosaic(10, 10, 5, 0), 0);
         EXPECT_EQ(CircleMosaic(10, 10, 5, -3), 0);
         // A square wholly off the screen, or of radius 0, draws nothing.
         const auto before = Whole();
         // These calls still return 1, though nothing is drawn. The failed-lock test shows the
         // lock is taken before the square is cut away.
         EXPECT_EQ(CircleMosaic(-100, 4, 10, 2), 1);
         EXPECT_EQ(CircleMosaic(4, kH + 50, 10, 2), 1);
         EXPECT_EQ(CircleMosaic(4, 4, 0, 2), 1);
         EXPECT_EQ(Whole(), before);
       }},
  });
}

TEST_P(ScreenEffectsTest, FailedLockChangesNothing) {
  FillScreen(P(5, 6, 7));
  BB(3, 3) = P(20, 0, 0);
  // Entry 2 and the lone red pixel make sure any effect that did run would change the screen. A
  // write slipping through the failed lock would then show in the final comparison.
  RandomTable[0] = 2;
  const auto before = Whole();
  // From here every lock fails, and every call must return 0. This holds even for the mosaic calls
  // whose squares lie off the screen.
  headless::ForceLockFailure(true);
  EXPECT_EQ(RisingBlur(0, 0, 8, 8), 0);
  EXPECT_EQ(RisingBlurFade(1, 1, 1, 0, 0, 8, 8), 0);
  EXPECT_EQ(Blur4(0, 0, 8, 8), 0);
  EXPECT_EQ(Blur4Fade(1, 1, 1, 0, 0, 8, 8), 0);
  EXPECT_EQ(Zoom2x(0, 0, 4, 4, 0), 0);
  EXPECT_EQ(Zoom4x(0, 0, 4, 4, 0), 0);
  EXPECT_EQ(CircleMosaic(4, 4, 4, 2), 0);
  // The lock comes before the square is clipped to the screen.
  EXPECT_EQ(CircleMosaic(-100, 4, 10, 2), 0);
  // Off the bottom of the screen, or with radius 0, the mosaic still returns 0. Compare the 1
  // returned when the lock succeeds.
  EXPECT_EQ(CircleMosaic(4, kH + 50, 10, 2), 0);
  EXPECT_EQ(CircleMosaic(4, 4, 0, 2), 0);
  EXPECT_EQ(Noise(0, 0, 0, 8, 8), 0);
  EXPECT_EQ(ChannelNoise(1, 1, 1, 0, 0, 0, 8, 8), 0);
  // Locks are allowed again before the screen is read back, and before the last Blur4 shows that
  // no lock was left held.
  headless::ForceLockFailure(false);
  EXPECT_EQ(Whole(), before);
  // A later effect still gets its locks: none was left held.
  EXPECT_EQ(Blur4(0, 0, 8, 8), 1);
}

// false and true run each test once per pixel layout, named by fxtest::LayoutName.
INSTANTIATE_TEST_SUITE_P(Layouts, ScreenEffectsTest, ::testing::Bool(), fxtest::LayoutName);

// Blur4 and Blur4Fade over many rectangles of random pixels, against the
// rule worked pixel by pixel on a copy of the screen: each inner pixel of
// the rectangle (cut to the screen) becomes the channel average of its four
// neighbours, the left and upper ones already new, then loses 1 in each
// flagged channel above 0.
class Blur4AreasTest : public ScreenFixture {
 protected:
  // A 160x120 screen, larger than the fixture's own, gives room for rectangles up to 70x70 inside
  // and at each edge.
  static constexpr int kBigW = 160, kBigH = 120;
  int ScreenWidth() const override { return kBigW; }
  int ScreenHeight() const override { return kBigH; }

  // Applies the blur rule to a plain copy of the screen. First the rectangle is cut to the screen.
  // Then only its inner pixels, from one past each edge to two before the far edge, are rewritten,
  // row by row from the left. For example, x = -3 and w = 7 give columns 0 to 3, of which only 1
  // and 2 are inner. Widths or heights below 3 rewrite nothing.
  static void Reference(std::vector<uint16_t>& px, int x, int y, int w, int h, bool fade, bool fr, bool fg, bool fb) {
    const int l = std::max(x, 0), t = std::max(y, 0), r = std::min(x + w, kBigW), b = std::min(y + h, kBigH);
    // Pixels are stored row by row, kBigW to a row, as in Whole().
    const auto at = [&px](int i, int j) -> uint16_t& { return px[static_cast<size_t>(j * kBigW + i)]; };
    for (int j = t + 1; j <= b - 2; ++j)
      for (int i = l + 1; i <= r - 2; ++i) {
        // The order is left, right, up, down. Because px is rewritten in place, the left and upper
        // entries already hold their new values.
        const PixelRgb n[4] = {PixelRgbTable[at(i - 1, j)], PixelRgbTable[at(i + 1, j)], PixelRgbTable[at(i, j - 1)],
                               PixelRgbTable[at(i, j + 1)]};
        uint32_t red = (n[0].red + n[1].red + n[2].red + n[3].red) / 4;
        uint32_t green = (n[0].green + n[1].green + n[2].green + n[3].green) / 4;
        uint32_t blue = (n[0].blue + n[1].blue + n[2].blue + n[3].blue) / 4;
        // The fade takes 1 from each flagged channel after the average and never goes below 0.
        if (fade) {
          if (fr && red > 0) --red;
          if (fg && green > 0) --green;
          if (fb && blue > 0) --blue;
        }
        at(i, j) = P(red, green, blue);
      }
  }
};

TEST_P(Blur4AreasTest, MatchesTheRuleOnRandomPixels) {
  // 25 widths by 15 heights give 375 rectangles.
  const int widths[] = {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 18, 19, 20, 24, 25, 31, 33, 39, 40, 41, 47, 57, 64, 69, 70};
  const int heights[] = {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 33, 34, 35, 50, 70};
  // Each layout gets its own fixed seed, so the random pixels and positions repeat from run to
  // run.
  varnosk::RandomSeed(Is555() ? 555 : 565);
  int n = 0;
  for (int w : widths)
    for (int h : heights) {
      ++n;
      // The largest width and height, 70, still leave bounds of 85 and 47 for the inside case, so
      // most is always positive.
      const auto upTo = [](int most) { return varnosk::RandomNext() % most; };
      // n cycles through five placements. Because 5 and 9 share no factor, every placement meets
      // every variant within each 45 rectangles.
      int x = 0, y = 0;  // n % 5 == 1: at the top-left corner
      if (n % 5 == 0) {  // inside
        x = 3 + upTo(kBigW - w - 5);
        y = 2 + upTo(kBigH - h - 3);
      } else if (n % 5 == 2) {  // at the bottom-right corner
        // The rectangle ends exactly on the right and bottom edges of the screen.
        x = kBigW - w;
        y = kBigH - h;
      } else if (n % 5 == 3) {  // partly off the left and top
        // The rectangle starts 0 to 5 pixels left of and above the screen.
        x = -upTo(6);
        y = -upTo(6);
      } else if (n % 5 == 4) {  // partly off the right and bottom
        // The rectangle sticks out 1 to 5 pixels past the right and bottom edges.
        x = kBigW - w + 1 + upTo(5);
        y = kBigH - h + 1 + upTo(5);
      }
      // n % 9: Blur4, then Blur4Fade with each of the eight flag sets.
      const int variant = n % 9;
      // Variant 0 is the plain Blur4. Variants 1 to 8 take their flags from the bits of variant -
      // 1; for example, variant 6 gives 0b101, which fades red and blue.
      const bool fade = variant != 0, fr = (variant - 1) & 1, fg = (variant - 1) & 2, fb = (variant - 1) & 4;
      plat::Surface* s = BackBuffer();
      // Every pixel is refilled for each rectangle, so no result depends on the one before.
      for (int j = 0; j < kBigH; ++j)
        for (int i = 0; i < kBigW; ++i) {
          const int high = varnosk::RandomNext(), low = varnosk::RandomNext();
          Px(s, i, j) = static_cast<uint16_t>(high << 1 ^ low >> 7);
        }
      // want is taken before the draw and worked by Reference; got is read back after.
      std::vector<uint16_t> want = Whole();
      Reference(want, x, y, w, h, fade, fr, fg, fb);
      SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << x << "," << y << " variant " << variant);
      EXPECT_EQ(fade ? Blur4Fade(fr, fg, fb, x, y, w, h) : Blur4(x, y, w, h), 1);
      const std::vector<uint16_t> got = Whole();
      // Only the first three differing pixels are reported one by one; the rest are summed up in
      // one count.
      int wrong = 0;
      for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != want[k] && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << k % kBigW << "," << k / kBigW << ": " << got[k] << " != " << want[k];
      if (wrong > 3) ADD_FAILURE() << wrong << " pixels differ";
    }
  // A wide area whose lock fails is left as it was.
  const std::vector<uint16_t> before = Whole();
  headless::ForceLockFailure(true);
  EXPECT_EQ(Blur4(0, 0, kBigW, kBigH), 0);
  EXPECT_EQ(Blur4Fade(1, 1, 1, 0, 0, kBigW, kBigH), 0);
  headless::ForceLockFailure(false);
  EXPECT_EQ(Whole(), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Blur4AreasTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
