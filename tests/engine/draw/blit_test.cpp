// Blits, fills and stretches on real surfaces: clipping at every edge,
// keyed and opaque draws, refusals, fills and both stretch paths.
#include "engine/draw/draw_fixture.h"

namespace {

// Background of every blit test; 0x1234 is neither the key 0, nor kInk, nor any value Numbered
// produces, so any pixel that differs from it was written by the draw under test.
constexpr uint16_t kBg = 0x1234;
// Pure red in 5-6-5; non-zero, so keyed blits draw it.
constexpr uint16_t kInk = 0xF800;

// A 32x32 picture whose pixel (x, y) is 0x0100 + y*32 + x... but never the key 0.
std::vector<uint16_t> Numbered(int w, int h) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(0x4000 + y * 64 + x);
  return p;
}
// The value Numbered stores at (x, y), e.g. (2, 1) gives 0x4000 + 64 + 2 = 0x4042; below 64 in
// both coordinates it is never 0, so no source pixel is the key.
uint16_t Num(int x, int y) { return static_cast<uint16_t>(0x4000 + y * 64 + x); }

class BlitTest : public ScreenTest {};

// Each case draws the 32x32 numbered picture against the clip field x 100..539, y 0..479, then
// checks every back-buffer pixel: each drawn one must be the source pixel it lies over and within
// the columns and rows the case lets show.
TEST_F(BlitTest, ClipsAtEachEdgeOfThePlayField) {
  struct Case {
    const char* what;
    int x, y;
    // When firstCol is -1 nothing may show and the row fields are not used.
    int firstCol, lastCol;  // source columns that show, -1 = nothing
    int firstRow, lastRow;
  } cases[] = {
      {"left edge", 90, 100, 10, 31, 0, 31},           {"right edge", 520, 100, 0, 19, 0, 31},
      {"zero width at right", 540, 100, -1, -1, 0, 0}, {"beyond right", 600, 100, -1, -1, 0, 0},
      {"top edge", 200, -20, 0, 31, 20, 31},           {"wholly above", 200, -40, -1, -1, 0, 0},
      {"bottom edge", 200, 470, 0, 31, 0, 9},          {"inside", 300, 200, 0, 31, 0, 31},
  };
  const int n = MakeObject(32, 32, Numbered(32, 32));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(kBg);
    SetClipRect(100, 0, 540, 480);
    BltObject(c.x, c.y, n, 0, 0, 32, 32);
    int drawn = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint16_t v = Back(x, y);
        if (v == kBg) continue;
        ++drawn;
        // Screen position minus draw position gives the source coordinate, so a pixel taken from
        // the wrong place of the picture fails the equality check.
        const int sx = x - c.x, sy = y - c.y;
        ASSERT_EQ(v, Num(sx, sy)) << x << "," << y;
        ASSERT_GE(sx, c.firstCol);
        ASSERT_LE(sx, c.lastCol);
        ASSERT_GE(sy, c.firstRow);
        ASSERT_LE(sy, c.lastRow);
      }
    // Shown columns times shown rows, e.g. the left edge at x 90 gives (31 - 10 + 1) * 32 = 704
    // pixels.
    const int expected = c.firstCol < 0 ? 0 : (c.lastCol - c.firstCol + 1) * (c.lastRow - c.firstRow + 1);
    EXPECT_EQ(drawn, expected);
  }
}

// The keyed blit skips pixels equal to the key 0 and leaves the background; the opaque blit copies
// them as 0.
TEST_F(BlitTest, KeyedLeavesKeyPixelsOpaqueCopiesThem) {
  std::vector<uint16_t> pic = {0, kInk, kInk, 0};
  const int n = MakeObject(2, 2, pic);
  FillBack(kBg);
  BltObject(10, 10, n, 0, 0, 2, 2);
  EXPECT_EQ(Back(10, 10), kBg);
  EXPECT_EQ(Back(11, 10), kInk);
  EXPECT_EQ(Back(10, 11), kInk);
  EXPECT_EQ(Back(11, 11), kBg);
  BltObjectOpaque(10, 10, n, 0, 0, 2, 2);
  EXPECT_EQ(Back(10, 10), 0);
  EXPECT_EQ(Back(11, 11), 0);
}

TEST_F(BlitTest, KeyedRowsOfEveryLengthAndMix) {
  // The row kernel works on groups of pixels; every length and every mix of
  // key and ink inside a group must come out as the plain rule says.
  const int w = 71, h = 3;
  std::vector<uint16_t> pic(static_cast<size_t>(w) * h);
  // Index i is the key where i * 7 % 5 is 0 or 1, i.e. i mod 5 is 0 or 3, so key and ink mix
  // inside every group; ink values 0x100 + i stay well below kBg.
  for (size_t i = 0; i < pic.size(); ++i) pic[i] = (i * 7 % 5 < 2) ? 0 : static_cast<uint16_t>(0x100 + i);
  const int n = MakeObject(w, h, pic);
  for (int width = 0; width <= w; ++width) {
    FillBack(kBg);
    BltObject(3, 5, n, 0, 0, width, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w + 2; ++x) {
        // Columns at or past the drawn width must stay as the background, like key pixels; x runs
        // two past the picture to catch writes beyond the row.
        const uint16_t s = x < width ? pic[static_cast<size_t>(y) * w + x] : 0;
        ASSERT_EQ(Back(3 + x, 5 + y), s == 0 ? kBg : s) << width << " " << x << "," << y;
      }
  }
}

TEST_F(BlitTest, RefusedDrawsLeaveTheBackBufferAlone) {
  const int n = MakeSolid(16, 16, kInk);
  struct Case {
    const char* what;
    int x, y, obj, l, t, r, b;
  } cases[] = {
      {"source right past the object", 10, 10, n, 0, 0, 17, 16},
      {"source bottom past the object", 10, 10, n, 0, 0, 16, 17},
      {"negative source left", 10, 10, n, -1, 0, 16, 16},
      {"inverted source", 10, 10, n, 10, 0, 5, 16},
      {"object number past the table", 10, 10, 5000, 0, 0, 16, 16},
      {"negative object number", 10, 10, -3, 0, 0, 16, 16},
      {"entry without a surface", 10, 10, 900, 0, 0, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(kBg);
    // Both the keyed and the opaque blit must refuse; rows 10 and 20 lie inside the area a draw at
    // y 10 would have covered.
    BltObject(c.x, c.y, c.obj, c.l, c.t, c.r, c.b);
    BltObjectOpaque(c.x, c.y, c.obj, c.l, c.t, c.r, c.b);
    EXPECT_TRUE(RowSpan(10, 0, 640, kBg));
    EXPECT_TRUE(RowSpan(20, 0, 640, kBg));
  }
}

TEST_F(BlitTest, InvertedClipRectDrawsNothing) {
  const int n = MakeSolid(16, 16, kInk);
  // Each clip has right below left, bottom below top, or both.
  for (RectI clip : {RectI{300, 0, 100, 480}, RectI{0, 300, 640, 100}, RectI{200, 200, 200, 200}}) {
    FillBack(kBg);
    SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    // Draws at x 0, 8, ..., 632 with y = x % 480, spread over the whole screen.
    for (int x = 0; x < 640; x += 8) BltObject(x, x % 480, n, 0, 0, 16, 16);
    int changed = 0;
    for (int y = 0; y < 480; ++y) changed += !RowSpan(y, 0, 640, kBg);
    EXPECT_EQ(changed, 0);
  }
}

TEST_F(BlitTest, ClipRectWiderThanTheTargetIsCutToIt) {
  // A clip rectangle reaching past the back buffer (or past a smaller target
  // object) clips to the surface instead of writing past it.
  const int n = MakeSolid(32, 32, kInk);
  SetClipRect(-100, -100, 2000, 2000);
  FillBack(kBg);
  // Clipped to the surface: the draw at (620, 470) fills only 620..639 x 470..479, and the one at
  // (-10, -10) fills 0..21 x 0..21, so (22, 22) keeps the background.
  BltObject(620, 470, n, 0, 0, 32, 32);
  BltObject(-10, -10, n, 0, 0, 32, 32);
  EXPECT_EQ(Back(639, 479), kInk);
  EXPECT_EQ(Back(620, 470), kInk);
  EXPECT_EQ(Back(0, 0), kInk);
  EXPECT_EQ(Back(21, 21), kInk);
  EXPECT_EQ(Back(22, 22), kBg);

  const int dst = MakeSolid(20, 20, kBg);
  // Into a 20x20 object only its pixels 10..19 in each direction are written.
  BltObjectToObjectOpaque(dst, 10, 10, n, 0, 0, 32, 32);
  const plat::Surface* d = ObjectSurface(dst);
  EXPECT_EQ(Pixel(d, 9, 9), kBg);
  EXPECT_EQ(Pixel(d, 10, 10), kInk);
  EXPECT_EQ(Pixel(d, 19, 19), kInk);
}

TEST_F(BlitTest, ObjectToObjectWithinOneObjectOverlaps) {
  const int n = MakeObject(32, 32, Numbered(32, 32));
  // Source and destination overlap within one surface; the expected pixels require the result to
  // be as if the whole 28x28 source were read before any of it was written, e.g. (31, 31) gets the
  // original (27, 27).
  BltObjectToObjectOpaque(n, 4, 4, n, 0, 0, 28, 28);
  const plat::Surface* s = ObjectSurface(n);
  EXPECT_EQ(Pixel(s, 4, 4), Num(0, 0));
  EXPECT_EQ(Pixel(s, 31, 31), Num(27, 27));
  EXPECT_EQ(Pixel(s, 3, 3), Num(3, 3));
}

TEST_F(BlitTest, FillsAndOutline) {
  FillBack(kBg);
  // Right and bottom are exclusive: the outline lies on rows and columns 10 and 19.
  ClearRectOutline(10, 10, 20, 20);
  for (int i = 10; i < 20; ++i) {
    EXPECT_EQ(Back(i, 10), 0);
    EXPECT_EQ(Back(i, 19), 0);
    EXPECT_EQ(Back(10, i), 0);
    EXPECT_EQ(Back(19, i), 0);
  }
  EXPECT_EQ(Back(11, 11), kBg);
  EXPECT_EQ(Back(20, 10), kBg);

  // The colour value is cut to 16 bits: 0x1801F lands as 0x801F; the fill covers 0..3, so (4, 3)
  // is untouched.
  FillRectColour(0, 0, 4, 4, 0x1801F);
  EXPECT_EQ(Back(3, 3), 0x801F);
  EXPECT_EQ(Back(4, 3), kBg);

  FillRectWhite(100, 100, 101, 101);
  EXPECT_EQ(Back(100, 100), 0xFFFF);

  // Fills do not clip to ClipRect, but a rectangle outside the surface is refused.
  SetClipRect(100, 0, 540, 480);
  FillRectColour(0, 50, 10, 60, 0x0001);
  EXPECT_EQ(Back(0, 50), 0x0001);
  // The rectangle reaches 650, past the 640-wide surface, so the whole fill is refused, not cut.
  FillRectColour(630, 60, 650, 70, 0x0002);
  EXPECT_EQ(Back(635, 65), kBg);
  // An inverted rectangle is refused as well.
  FillRectColour(50, 60, 40, 70, 0x0003);
  EXPECT_EQ(Back(45, 65), kBg);

  ClearScreen();
  EXPECT_TRUE(RowSpan(479, 0, 640, 0));
  FillScreenWhite();
  EXPECT_TRUE(RowSpan(0, 0, 640, 0xFFFF));

  const int n = MakeSolid(8, 8, kInk);
  ClearObject(n);
  EXPECT_EQ(Pixel(ObjectSurface(n), 7, 7), 0);
}

TEST_F(BlitTest, StretchDirectPathIsUnclippedAndAllOrNothing) {
  SetClipRect(100, 0, 540, 480);
  const int n = MakeObject(2, 2, {kInk, 0, 0x07E0, 0x001F});
  FillBack(kBg);
  // Each source pixel becomes a 2x2 block; source (1, 0) is the key, so its block at (12..13,
  // 10..11) keeps the background, and x 10 lies left of ClipRect yet is drawn.
  StretchObject(10, 10, n, 0, 0, 2, 2, 4, 4);
  EXPECT_EQ(Back(10, 10), kInk);  // outside ClipRect
  EXPECT_EQ(Back(11, 11), kInk);
  EXPECT_EQ(Back(12, 10), kBg);  // the key
  EXPECT_EQ(Back(10, 12), 0x07E0);
  EXPECT_EQ(Back(13, 13), 0x001F);
  StretchObjectOpaque(10, 10, n, 0, 0, 2, 2, 4, 4);
  EXPECT_EQ(Back(12, 10), 0);

  struct Case {
    const char* what;
    int x, y, dw, dh;
  } refused[] = {
      {"height 0", 200, 200, 50, 0},
      {"width 0", 200, 200, 0, 50},
      {"negative height", 200, 200, 50, -5},
      {"past the right edge", 600, 200, 50, 50},
      {"past the bottom", 200, 470, 50, 50},
      {"above the top", 200, -1, 50, 50},
      {"larger than the screen", 0, 0, 641, 480},
  };
  // A destination not wholly on the screen, or empty, draws nothing at all.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    FillBack(kBg);
    StretchObject(c.x, c.y, n, 0, 0, 2, 2, c.dw, c.dh);
    StretchObjectOpaque(c.x, c.y, n, 0, 0, 2, 2, c.dw, c.dh);
    int changed = 0;
    for (int y = 0; y < 480; ++y) changed += !RowSpan(y, 0, 640, kBg);
    EXPECT_EQ(changed, 0);
  }
}

TEST_F(BlitTest, StretchThroughTheWorkObjectIsClipped) {
  // Turning off canStretch sends stretches through the work object, which clips like a blit.
  ScreenState.canStretch = 0;
  SetClipRect(100, 0, 540, 480);
  const int n = MakeSolid(10, 2, kInk);
  FillBack(kBg);
  // 10x2 doubled to 20x4 at x 90 covers 90..109, of which only 100..109 is inside the clip.
  StretchObject(90, 10, n, 0, 0, 10, 2, 20, 4);
  EXPECT_EQ(Back(99, 10), kBg);
  EXPECT_EQ(Back(100, 10), kInk);
  EXPECT_EQ(Back(109, 13), kInk);
  EXPECT_EQ(Back(110, 13), kBg);
  // Too large for the work object, or empty: nothing.
  FillBack(kBg);
  StretchObject(100, 0, n, 0, 0, 10, 2, 641, 10);
  StretchObject(100, 0, n, 0, 0, 10, 2, 10, 0);
  EXPECT_TRUE(RowSpan(0, 0, 640, kBg));
}

TEST_F(BlitTest, LostSurfaceRestoresAndDrawsNothing) {
  const int n = MakeSolid(8, 8, kInk);
  // After the loss, the blit restores both surfaces; RestoreSurface clears them to 0 and the blit
  // draws nothing, so (0, 0) is 0 rather than kInk.
  headless::ForceSurfaceLoss();
  BltObject(0, 0, n, 0, 0, 8, 8);
  EXPECT_FALSE(ScreenState.backBuffer->lost);
  EXPECT_FALSE(ObjectSurface(n)->lost);
  EXPECT_EQ(Back(0, 0), 0);
}

}  // namespace
