// The GDI-style primitives on the back buffer (unclipped by ClipRect) and
// the frame-rate overlay on the virtual clock.
#include <array>

#include "engine/draw/text_fixture.h"

namespace {

// Every test draws on a back buffer filled with kBack while ClipRect covers only the play field,
// so output outside it shows that the clip was ignored.
class GdiTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    FillBack(kBack);
    // The play field's clip: none of these draws may heed it.
    SetClipRect(100, 0, 540, 480);
  }
  // Every pixel a test expects untouched is compared against this fill.
  static constexpr uint16_t kBack = 0x0841;
  // Red and blue go through ColourToPixel, so the expected values follow the pixel layout in use.
  static uint16_t Red() { return ColourToPixel(MakeRgb(255, 0, 0)); }
  static uint16_t Blue() { return ColourToPixel(MakeRgb(0, 0, 255)); }
  // Counts pixels equal to v in the half-open box [x0, x1) x [y0, y1).
  static int Count(uint16_t v, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Back(x, y) == v;
    return n;
  }
};

// The end point is never drawn. For example, 10,10 to 20,10 lights columns 10 to 19, and the
// upward vertical line stops at row 11. An even pen width puts its extra row above: width 2 at row
// 30 covers rows 29 and 30.
TEST_F(GdiTest, LinesLeaveOutTheirLastPoint) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2, width;
    std::vector<std::pair<int, int>> lit, unlit;
  } cases[] = {
      {"horizontal", 10, 10, 20, 10, 1, {{10, 10}, {19, 10}}, {{20, 10}, {9, 10}, {15, 9}, {15, 11}}},
      {"vertical, upward", 30, 20, 30, 10, 1, {{30, 20}, {30, 11}}, {{30, 10}}},
      {"diagonal", 40, 10, 45, 15, 1, {{40, 10}, {42, 12}, {44, 14}}, {{45, 15}, {41, 10}}},
      {"width 3 spans three rows", 60, 10, 70, 10, 3, {{65, 9}, {65, 10}, {65, 11}}, {{65, 8}, {65, 12}}},
      {"width 2 spans two rows", 60, 30, 70, 30, 2, {{65, 29}, {65, 30}}, {{65, 28}, {65, 31}}},
      {"far ends are cut to the surface", -1000000, 50, 1000000, 50, 1, {{0, 50}, {639, 50}}, {{0, 49}}},
      {"a wide pen far off", INT32_MIN, 60, INT32_MAX, 60, 5, {{0, 60}, {639, 62}}, {{0, 57}}},
      {"a pen wider than the screen", 320, 240, 320, 240, INT32_MAX, {{0, 0}, {639, 479}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(kBack);
    DrawLine(c.x1, c.y1, c.x2, c.y2, MakeRgb(255, 0, 0), c.width);
    for (auto [x, y] : c.lit) EXPECT_EQ(Back(x, y), Red()) << x << "," << y;
    for (auto [x, y] : c.unlit) EXPECT_EQ(Back(x, y), kBack) << x << "," << y;
  }
}

// The first colour fills and the second is the pen. From 10,10 to 20,20, the top and bottom rows
// hold 10 red pixels each and the sides 8 each between them. The inside is 11..18 square, 8 * 8 =
// 64 blue, and column and row 20 stay untouched.
TEST_F(GdiTest, RectanglesFillInsideTheirFrame) {
  DrawRectangle(10, 10, 20, 20, MakeRgb(0, 0, 255), MakeRgb(255, 0, 0), 1);
  EXPECT_EQ(Count(Red(), 10, 10, 20, 11), 10);
  EXPECT_EQ(Count(Red(), 10, 19, 20, 20), 10);
  EXPECT_EQ(Count(Red(), 10, 11, 11, 19), 8);
  EXPECT_EQ(Count(Red(), 19, 11, 20, 19), 8);
  EXPECT_EQ(Count(Blue(), 11, 11, 19, 19), 64);
  EXPECT_EQ(Back(20, 15), kBack);
  EXPECT_EQ(Back(15, 20), kBack);
  // A wide pen straddles the frame.
  FillBack(kBack);
  // A pen of width 3 centred on column 50 covers 49 to 51, so the fill starts at 52 and column 48
  // keeps kBack.
  DrawRectangle(50, 50, 60, 60, MakeRgb(0, 0, 255), MakeRgb(255, 0, 0), 3);
  EXPECT_EQ(Back(49, 55), Red());
  EXPECT_EQ(Back(51, 55), Red());
  EXPECT_EQ(Back(52, 55), Blue());
  EXPECT_EQ(Back(48, 55), kBack);
}

// Mode 0 draws only the outline, mode 1 adds the hatch over a background fill, and mode 2 adds the
// hatch without the fill.
TEST_F(GdiTest, PolygonFillModes) {
  const GdiPoint square[] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
  struct Case {
    int mode;
    bool hatch, backFilled;
  } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    FillBack(kBack);
    DrawPolygon(square, 4, MakeRgb(255, 0, 0), MakeRgb(0, 0, 255), 1, c.mode);
    EXPECT_EQ(Back(16, 30), Red());  // the outline
    EXPECT_EQ(Back(48, 30), Red());
    // (24, 24) is on the cross's diagonal, (27, 24) between its lines.
    EXPECT_EQ(Back(24, 24), c.hatch ? Red() : kBack);
    // Seven columns along the same row lies on the next hatch line.
    EXPECT_EQ(Back(24 + 7, 24), c.hatch ? Red() : kBack);
    EXPECT_EQ(Back(27, 24), c.backFilled ? Blue() : kBack);
    EXPECT_EQ(Back(50, 30), kBack);
  }
}

// Control points on one row draw a segment from 10 to 39 without its last point, and nothing in
// the ten rows above.
TEST_F(GdiTest, BezierCurvesRunThroughTheirEnds) {
  const GdiPoint straight[] = {{10, 100}, {20, 100}, {30, 100}, {40, 100}};
  DrawBezier(straight, 4, MakeRgb(255, 0, 0), 1);
  EXPECT_EQ(Back(10, 100), Red());
  EXPECT_EQ(Back(25, 100), Red());
  EXPECT_EQ(Back(39, 100), Red());
  EXPECT_EQ(Count(Red(), 0, 90, 640, 100), 0);
  const GdiPoint curve[] = {{10, 200}, {10, 150}, {60, 150}, {60, 200}, {60, 250}, {110, 250}, {110, 200}};
  DrawBezier(curve, 7, MakeRgb(255, 0, 0), 1);
  EXPECT_EQ(Back(10, 200), Red());
  // The two-curve path bulges above row 200 and then below it, so red appears on both sides.
  EXPECT_GT(Count(Red(), 0, 150, 640, 200), 0);
  EXPECT_GT(Count(Red(), 0, 201, 640, 260), 0);
  FillBack(kBack);
  // Five points are not one start point plus three per curve, so nothing is drawn.
  DrawBezier(curve, 5, MakeRgb(255, 0, 0), 1);  // not one start point and three per curve
  EXPECT_EQ(Count(Red(), 0, 0, 640, 480), 0);
}

TEST_F(GdiTest, PixelsInvertAndReadBack) {
  SetPixelAt(5, 6, MakeRgb(255, 255, 255));
  // Columns -1 and 640 lie just outside the 640-wide surface; these calls only have to return.
  SetPixelAt(-1, 6, MakeRgb(255, 255, 255));
  SetPixelAt(640, 6, MakeRgb(255, 255, 255));
  int r = 0, g = 0, b = 0;
  GetPixelRgb(5, 6, &r, &g, &b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255, 255, 255}));
  SetPixelAt(5, 6, MakeRgb(0, 0, 128));
  GetPixelRgb(5, 6, &r, &g, &b);
  // Blue is expected as the navy pixel converts back through PixelToColour (bits 16 to 23), not as
  // 128, since the 16-bit pixel may not keep 128 exactly.
  EXPECT_EQ((std::array{r, g, b}), (std::array{0, 0, PixelToColour(Navy()) >> 16 & 255}));
  // A read off the surface reports white, overwriting the previous navy values.
  GetPixelRgb(700, 6, &r, &g, &b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255, 255, 255}));

  // Inversion XORs each pixel with 0xFFFF over [0, 10) x [0, 10); column 10 stays unchanged.
  InvertRectangle(0, 0, 10, 10);
  EXPECT_EQ(Back(9, 9), static_cast<uint16_t>(kBack ^ 0xFFFF));
  EXPECT_EQ(Back(10, 9), kBack);
  // The overlap 0..4 is inverted a second time, which restores kBack at (0, 0). The negative
  // origin is cut at the surface edge.
  InvertRectangle(-5, -5, 10, 10);
  EXPECT_EQ(Back(0, 0), kBack);
}

// Each draw lands outside the play field's columns 100 to 540 and must still appear.
TEST_F(GdiTest, DrawsOutsideClipRect) {
  DrawLine(0, 300, 100, 300, MakeRgb(255, 0, 0), 1);
  DrawRectangle(560, 10, 600, 40, MakeRgb(0, 0, 255), MakeRgb(255, 0, 0), 1);
  DrawDebugText(0, 460, "abc");
  EXPECT_EQ(Back(50, 300), Red());
  EXPECT_EQ(Back(580, 20), Blue());
  EXPECT_EQ(Back(0, 460), White());
}

// ---- The frame-rate overlay -------------------------------------------------------

class FpsTest : public GdiTest {
 protected:
  // FpsMin starts high so the first real reading lowers it.
  void SetUp() override {
    GdiTest::SetUp();
    FpsFrames = 0;
    Fps = 0.0f;
    FpsMax = 0.0f;
    FpsMin = 999.9f;
    FpsDeadline = 0;
  }
};

TEST_F(FpsTest, SixtyFramesASecondShowSixtyFromTheSecondWindowOn) {
  std::vector<float> readings;
  // At 16667 us a frame, 120 frames take 2,000,040 us, just past the two-second window. Reading
  // 120 is the first full window, 120 frames / 2 s = 60.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    DrawFps();
    readings.push_back(Fps);
    plat::headless::AdvanceClockUs(16667);
  }
  EXPECT_EQ(readings[0], 0.0f);  // the first call closes an empty window
  EXPECT_EQ(readings[119], 0.0f);
  EXPECT_EQ(readings[120], 60.0f);  // about two seconds on
  EXPECT_EQ(readings.back(), 60.0f);
  EXPECT_EQ(FpsMax, 60.0f);
  EXPECT_EQ(FpsMin, 60.0f);        // the empty window's 0 is no reading
  EXPECT_EQ(Back(0, 0), White());  // the line at (0, 0) in white on navy
  EXPECT_EQ(Back(1, 11), Navy());
}

TEST_F(FpsTest, ThousandsOfCallsInOneWindowCountAs999) {
  // The frame count stops at 999, so the two-second window then reads 999 / 2 = 499.5.
  for (int i = 0; i < 2500; ++i) DrawFps();
  EXPECT_EQ(FpsFrames, 999);
  plat::headless::AdvanceClockMs(2000);
  DrawFps();
  EXPECT_EQ(Fps, 499.5f);
  EXPECT_EQ(FpsMax, 499.5f);
}

TEST_F(GdiTest, DebugTextFormatsAndCutsLongTexts) {
  // Each single-byte character is 6 pixels wide, so "7a" covers columns 0 to 11 and column 12
  // keeps kBack.
  DrawDebugTextF(0, 100, "%d%s", 7, "a");
  EXPECT_EQ(Back(0, 100), White());  // "7a": 12 pixels of text
  EXPECT_EQ(Back(12, 100), kBack);
  // 300 double-byte characters are cut within the 256-byte buffer at a
  // character boundary (127 of them), never leaving half of one, which
  // would show as one more single-byte character.
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += Sjis("あ");
  FillBack(kBack);
  // Starting at 100 - 127 * 12 = -1424 puts the end of the 127th double-byte character at column
  // 99. Any 128th character, even half of one, would write column 100.
  DrawDebugTextF(100 - 127 * 12, 200, "%s", longText.c_str());
  EXPECT_EQ(Back(99, 201), Navy());
  EXPECT_EQ(Back(98, 201), White());
  EXPECT_EQ(Back(100, 201), kBack);
}

}  // namespace
