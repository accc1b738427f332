// Wrapped text with the test font: line breaks, the hanging punctuation,
// the character table, the reveal schedule, the smoothed text and its 2:1
// reduction kernel.
#include <cstring>
#include <vector>

#include "engine/draw/text_fixture.h"
#include "engine/effects/text_wrap.h"

// Lets gtest print a RectI as its four edges when a rectangle comparison fails.
static void PrintTo(const RectI& r, std::ostream* o) {
  *o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

class WrapTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    BeginText(1, 12, 0, 0, 0, 0);
    SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
  }
  // Entry 0 of CharRectTable holds the bounds, so the per-character entries start at 1.
  static std::vector<RectI> Entries() { return std::vector<RectI>(CharRectTable + 1, CharRectTable + CharRectCount); }
};

TEST_F(WrapTest, BreaksLinesByTheKinsokuRules) {
  // The expected rectangles follow a test font 6 wide for single-byte and 12 for double-byte
  // characters, 12 tall.
  struct Case {
    const char* what;
    std::string text;  // UTF-8 unless raw
    bool raw;
    RectI box;
    int flags;
    std::vector<RectI> chars;  // entries 1..count-1
    RectI bounds;              // entry 0
  } cases[] = {
      {"line feed after two characters",
       "ab\nc",
       false,
       {10, 20, 200, 200},
       0,
       {{10, 20, 16, 32}, {16, 20, 22, 32}, {10, 32, 16, 44}},
       {10, 20, 28, 44}},
      {"breaks before the overflowing character",
       "あいう",
       false,
       {0, 0, 30, 100},
       0,
       {{0, 0, 12, 12}, {12, 0, 24, 12}, {0, 12, 12, 24}},
       {0, 0, 36, 24}},
      {"、 hangs past the right edge",
       "あい、う",
       false,
       {0, 0, 24, 100},
       0,
       {{0, 0, 12, 12}, {12, 0, 24, 12}, {0, 12, 12, 24}},
       {0, 0, 36, 24}},
      {"。 hangs past the right edge",
       "あい。う",
       false,
       {0, 0, 24, 100},
       0,
       {{0, 0, 12, 12}, {12, 0, 24, 12}, {0, 12, 12, 24}},
       {0, 0, 36, 24}},
      {"the opening parenthesis hangs",
       "あい（う",
       false,
       {0, 0, 24, 100},
       0,
       {{0, 0, 12, 12}, {12, 0, 24, 12}, {0, 12, 12, 24}},
       {0, 0, 36, 24}},
      {"the closing parenthesis does not",
       "あい）う",
       false,
       {0, 0, 24, 100},
       0,
       {{0, 0, 12, 12}, {12, 0, 24, 12}, {0, 12, 12, 24}, {12, 12, 24, 24}},
       {0, 0, 36, 24}},
      {"a line narrower than a character carries it to the bottom", "ab", false, {0, 0, 5, 40}, 0, {}, {0, 0, 0, 0}},
      {"a character too wide for any line ends even a bottomless text",
       "aあb",
       false,
       {0, 0, 8, INT32_MAX},
       0,
       {{0, 0, 6, 12}},
       {0, 0, 12, 12}},
      {"shadow and 4 pixels of spacing",
       "a\nb",
       false,
       {0, 0, 100, 100},
       0x0104,
       {{0, 0, 7, 13}, {0, 16, 7, 29}},
       {0, 0, 14, 29}},
      {"thickened right and down",
       "ab",
       false,
       {0, 0, 100, 100},
       0x0600,
       {{0, 0, 7, 13}, {7, 0, 14, 13}},
       {0, 0, 21, 13}},
      {"a lone lead byte at the end is one single-byte character",
       "a\x82",
       true,
       {0, 0, 100, 100},
       0,
       {{0, 0, 6, 12}, {6, 0, 12, 12}},
       {0, 0, 18, 12}},
      {"a 0x5C second byte stays inside its character",
       "aソ",
       false,
       {0, 0, 100, 100},
       0,
       {{0, 0, 6, 12}, {6, 0, 18, 12}},
       {0, 0, 30, 12}},
      {"the text ends where the next line would reach the bottom",
       "ab\ncd\nef",
       false,
       {0, 0, 100, 30},
       0,
       {{0, 0, 6, 12}, {6, 0, 12, 12}, {0, 12, 6, 24}, {6, 12, 12, 24}},
       {0, 0, 18, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Raw cases skip the Shift JIS conversion so a lone lead byte can be passed.
    const std::string text = c.raw ? c.text : Sjis(c.text);
    // In the shadow case rectangles grow by one pixel each way and the second line starts at 16,
    // 12 plus the 4 of spacing.
    WrapText(c.box.left, c.box.top, c.box.right, c.box.bottom, text.c_str(), c.flags);
    EXPECT_EQ(Entries(), c.chars);
    EXPECT_EQ(CharRectTable[0], c.bounds);
  }
}

TEST_F(WrapTest, DrawsTheHangingCharacterPastTheRightEdge) {
  ClearScreen();
  // The right edge 24 is exactly filled by あい.
  WrapText(0, 0, 24, 100, Sjis("あい、う").c_str(), 0);
  // 、 at x 24..35 of the first line, drawn though it has no entry.
  EXPECT_EQ(Back(24, 0), White());
  EXPECT_EQ(Back(34, 10), White());
  EXPECT_EQ(Back(0, 12), White());  // う opens the next line
  EXPECT_EQ(TextPixel(24, 0), White());
}

TEST_F(WrapTest, NearBlackColoursAreLiftedAndStaySo) {
  SetTextColors(0, MakeRgb(15, 15, 15), 0);
  ClearScreen();
  WrapText(0, 0, 100, 100, "a", 0x100);
  // Both near-black colours become 0x101010, while (16, 0, 0) below is kept.
  EXPECT_EQ(TextColour, 0x101010);
  EXPECT_EQ(TextBackColour, 0x101010);
  // Black text would be the transparent colour; lifted it shows.
  EXPECT_EQ(Back(0, 0), ColourToPixel(0x101010));
  SetTextColors(MakeRgb(16, 0, 0), 0, 0);
  WrapText(0, 0, 100, 100, "a", 0);
  EXPECT_EQ(TextColour, MakeRgb(16, 0, 0));
}

TEST_F(WrapTest, AFullCharacterTableEndsTheText) {
  const std::string text(3400, 'a');
  WrapText(0, 0, 640, 480, text.c_str(), 0);
  EXPECT_EQ(CharRectCount, kCharRectCapacity);
  // 106 characters a line: the last entry is character 3199.
  EXPECT_EQ(CharRectTable[kCharRectCapacity - 1].top, (3198 / 106) * 12);
}

TEST_F(WrapTest, TheCallersBracketIsOpenAgainAfterwards) {
  // WrapText must hand drawing back on the back buffer with TextDrawNow 1.
  WrapText(0, 0, 100, 100, "a", 0);
  EXPECT_EQ(TextDC.surface, ScreenState.backBuffer);
  EXPECT_EQ(TextDrawNow, 1);
}

TEST_F(WrapTest, RevealShowsOneCharacterAPeriodAfterAHiddenWrap) {
  ClearScreen();
  // The hidden wrap fills the table, bounds plus three entries, yet draws nothing.
  WrapTextHidden(0, 0, 100, 100, "abc", 0);
  EXPECT_EQ(CharRectCount, 4);
  EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
  EXPECT_EQ(TextDrawNow, 1);
  const float period = 1.0f / 60.0f;
  SystemState.FrameDelta = period;
  struct Step {
    int result;
    int shown;  // characters visible after the call
  } steps[] = {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    ClearScreen();
    EXPECT_EQ(RevealText(period), steps[i].result);
    // k * 6 + 1 probes inside character k of the 6-wide font.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Back(k * 6 + 1, 1) != 0, k < steps[i].shown) << k;
  }
}

TEST_F(WrapTest, RevealWithoutDelayShowsTheWholeTextAtOnce) {
  ClearScreen();
  WrapTextHidden(0, 0, 100, 100, "abc", 0);
  // x 13 lies inside "c", drawn at 12..17.
  EXPECT_EQ(RevealText(0.0f), 1);
  EXPECT_EQ(Back(13, 1), White());
}

TEST_F(WrapTest, NoTextCallTouchesAnythingBeforeTheFontsExist) {
  // Without fonts every call must leave the 0x1234 back buffer untouched, MeasureTextBox giving 0
  // and RevealText 1.
  EndText();
  FreeFonts();
  FillBack(0x1234);
  BeginText(1, 12, 0, 0, 0, 0);
  SetTextColors(MakeRgb(255, 255, 255), 0, 0);
  DrawString(0, 0, "abc");
  DrawTextBox(0, 0, 100, 100, "abc", 0);
  EXPECT_EQ(MeasureTextBox(0, 0, 100, 100, "abc"), 0);
  WrapText(0, 0, 100, 100, "abc", 0);
  BeginSmoothText(1, 12);
  SmoothWrapText(0, 0, 100, 100, "abc", 0);
  EndSmoothText();
  EXPECT_EQ(RevealText(0.1f), 1);
  DrawDebugText(0, 0, "abc");
  EndText();
  EXPECT_TRUE(TextDC.surface == nullptr);
  EXPECT_EQ(LitIn(0, 0, 640, 480), 640 * 480);
  EXPECT_TRUE(RowSpan(0, 0, 640, 0x1234));
  InitFonts();
}

TEST_F(WrapTest, NoTextCallTouchesAnythingAfterTheScreenIsGone) {
  EndText();
  ReleaseScreen();
  DrawDebugText(0, 460, "abc");
  WrapText(0, 0, 100, 100, "abc", 0);
  // With the screen released ReduceTextLine reports 0 and draws nothing.
  EXPECT_EQ(ReduceTextLine(0, 0, 0, 0, 10, 10), 0);
  EXPECT_TRUE(TextDC.surface == nullptr);
  ASSERT_EQ(zaRizi::Screen(640, 480, 2), 1);
}

// ---- Smoothed text ------------------------------------------------------------

class SmoothTest : public TextTest {
 protected:
  static std::vector<RectI> Entries() { return std::vector<RectI>(CharRectTable + 1, CharRectTable + CharRectCount); }
  void SetUp() override {
    TextTest::SetUp();
    TextColour = MakeRgb(255, 255, 255);
    TextBackColour = 0;
    // Size 6 is drawn at double size, hence the 12 checked below.
    BeginSmoothText(1, 6);
  }
  void TearDown() override {
    EndSmoothText();
    TextTest::TearDown();
  }
  // A grey with v in each 5-bit channel at the format's shifts.
  static uint16_t Grey(int v) {
    return static_cast<uint16_t>(v << PixelFormatInfo.redShift5 | v << PixelFormatInfo.greenShift5 |
                                 v << PixelFormatInfo.blueShift5);
  }
};

TEST_F(SmoothTest, HalvesTheDoubleSizeLinesAndBlendsTheirEdges) {
  EXPECT_EQ(FontHeight, 12);
  EXPECT_EQ(TextFont->height, 12);
  ClearScreen();
  SmoothWrapText(0, 0, 100, 100, "ab", 0);
  EXPECT_EQ(CharRectCount, 3);
  // Characters take half their double-size width and height on screen: 6 x 12 becomes 3 x 6.
  EXPECT_EQ(CharRectTable[1], (RectI{0, 0, 3, 6}));
  EXPECT_EQ(CharRectTable[2], (RectI{3, 0, 6, 6}));
  // "a" is a 5 x 11 block at double size. Its corner sees 4 text pixels,
  // an inner pixel 9, the column by its right edge 6.
  EXPECT_EQ(Back(0, 0), Grey((4 * 31 + 31) / 8));
  EXPECT_EQ(Back(1, 1), Grey(31));
  EXPECT_EQ(Back(2, 2), Grey((6 * 31 + 31) / 8));
  EXPECT_EQ(TextDC.surface, ObjectSurface(kTextBufferObject));
}

TEST_F(SmoothTest, BreaksSegmentsAtTheRightEdgeAndHangsPunctuation) {
  // "あ" is 12 wide at double size, 6 on screen: a segment ends when a
  // character reaches the right edge, so with right at 13 two fit.
  ClearScreen();
  SmoothWrapText(0, 0, 13, 100, Sjis("ああ、あ").c_str(), 0);
  EXPECT_EQ(Entries(), (std::vector<RectI>{{0, 0, 6, 6}, {6, 0, 12, 6}, {0, 6, 6, 12}}));
  EXPECT_EQ(CharRectTable[0], (RectI{0, 0, 18, 12}));
  EXPECT_NE(Back(13, 1), 0);  // 、 hangs past the right edge
  EXPECT_NE(Back(1, 7), 0);   // the last あ opens the second line
  // With right at 12 the second あ reaches the edge and moves to the next line.
  SmoothWrapText(0, 0, 12, 100, Sjis("ああ").c_str(), 0);
  EXPECT_EQ(Entries(), (std::vector<RectI>{{0, 0, 6, 6}, {0, 6, 6, 12}}));
}

TEST_F(SmoothTest, ACharacterTooWideForAnyLineIsCarriedToTheBottom) {
  // The carried segments reduce nothing but take entry 0 down to the bottom.
  for (int bottom : {100, 101, INT32_MAX}) {
    SCOPED_TRACE(bottom);
    SmoothWrapText(0, 0, 2, bottom, "a", 0);
    EXPECT_EQ(CharRectCount, 1);
    EXPECT_EQ(CharRectTable[0], (RectI{0, 0, 0, bottom}));
  }
}

TEST_F(SmoothTest, SmoothingSourceIsClampedToItsObject) {
  // Far taller than object 3; must read only inside it.
  EXPECT_EQ(ReduceTextLine(0, 0, 0, 0, 640, 5000), 1);
  EXPECT_EQ(ReduceTextLine(0, 0, -40, -40, 20, 20), 1);
}

TEST_F(SmoothTest, AFailedLockLeavesTheSegmentOut) {
  EndSmoothText();
  plat::Surface* lines = ObjectSurface(kTextBufferObject);
  lines->pixels[0] = 0xFFFF;
  headless::ForceLockFailure(true);
  // A failed lock returns 0 and writes no output pixel.
  EXPECT_EQ(ReduceTextLine(0, 0, 0, 0, 4, 4), 0);
  headless::ForceLockFailure(false);
  EXPECT_EQ(TextPixel(0, 0), 0);
  EXPECT_EQ(ReduceTextLine(0, 0, 0, 0, 4, 4), 1);
  EXPECT_NE(TextPixel(0, 0), 0);
}

TEST_F(SmoothTest, ReductionIsClippedToClipRect) {
  EndSmoothText();
  plat::Surface* lines = ObjectSurface(kTextBufferObject);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) lines->pixels[y * (lines->pitch / 2) + x] = 0xFFFF;
  SetClipRect(100, 0, 540, 480);
  // An 8 x 8 block reduces to x 98..101; the clip from 100 leaves 98 and 99 empty, and 102 is past
  // the output.
  EXPECT_EQ(ReduceTextLine(98, 0, 0, 0, 8, 8), 1);
  EXPECT_EQ(TextPixel(99, 1), 0);
  EXPECT_NE(TextPixel(100, 1), 0);
  EXPECT_NE(TextPixel(101, 1), 0);
  EXPECT_EQ(TextPixel(102, 1), 0);
}

// ---- The reduction kernel on small fixtures ------------------------------------

TEST(ReduceKernel, BlendsTextPixelsAgainstTheBackground) {
  // The expected values follow (sum of the text values among a source pixel's 3 x 3 neighbours +
  // channel maximum + (8 - count) x background) / 8, capped at the maximum; nine text pixels drop
  // the background term, and none leaves the pixel untouched.
  struct Case {
    const char* what;
    int bpp;
    std::vector<uint32_t> source;  // 4 x 4 pixels, one value each
    uint32_t back;                 // every back-buffer pixel
    int x, y;                      // output pixel checked (of 2 x 2)
    int expect[3];                 // its channels
  } cases[] = {
      {"16 bit: one pixel alone over black",
       16,
       {0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       0,
       0,
       {7, 7, 7}},
      {"16 bit: nine pixels are capped", 16, std::vector<uint32_t>(16, 0xFFFF), 0, 1, 1, {31, 31, 31}},
      {"16 bit: one pixel over grey 8",
       16,
       {0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       8u << 11 | 8u << 6 | 8u,
       0,
       0,
       {(31 + 31 + 7 * 8) / 8, (31 + 31 + 7 * 8) / 8, (31 + 31 + 7 * 8) / 8}},
      {"16 bit: nine pixels drop the background term",
       16,
       std::vector<uint32_t>(16, 1u << 11),
       0xFFFF,
       1,
       1,
       {(9 + 31) / 8, 31 / 8, 31 / 8}},
      {"16 bit: no text leaves the pixel", 16, std::vector<uint32_t>(16, 0), 0xFFFF, 0, 0, {-1, -1, -1}},
      {"32 bit: 8-bit channels",
       32,
       {0xFF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       0,
       0,
       {(255 + 255) / 8, 255 / 8, 255 / 8}},
      {"24 bit: any byte makes a text pixel",
       24,
       {0x000001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       0,
       0,
       {(1 + 255) / 8, 255 / 8, 255 / 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelFormatInfoRecord format =
        c.bpp == 16 ? MakePixelFormatInfo(0xF800, 0x07E0, 0x001F) : MakePixelFormatInfo(0xFF0000, 0xFF00, 0xFF);
    const int bytes = c.bpp / 8;
    // dst starts as 0xAA bytes so an untouched pixel shows.
    std::vector<uint8_t> src(16 * bytes), dst(4 * bytes, 0xAA), back(4 * bytes);
    for (int i = 0; i < 16; ++i) std::memcpy(&src[i * bytes], &c.source[i], bytes);
    for (int i = 0; i < 4; ++i) std::memcpy(&back[i * bytes], &c.back, bytes);
    // Source pitch 4 pixels, destination and background 2: a 2 x 2 output from the 4 x 4 source.
    ReduceKernel(c.bpp, format, {src.data(), 4 * bytes, dst.data(), 2 * bytes, back.data(), 2 * bytes}, 0, 0, 0, 0, 2,
                 2);
    uint32_t out = 0;
    std::memcpy(&out, &dst[(c.y * 2 + c.x) * bytes], bytes);
    if (c.expect[0] < 0) {
      EXPECT_EQ(dst[(c.y * 2 + c.x) * bytes], 0xAA);
      continue;
    }
    int got[3];
    if (c.bpp == 16) {
      // Green is read as the top 5 of its 6 bits, so all three channels compare on a 0..31 scale.
      got[0] = static_cast<int>(out >> 11 & 31), got[1] = static_cast<int>(out >> 6 & 31),
      got[2] = static_cast<int>(out & 31);
    } else if (c.bpp == 32) {
      got[0] = static_cast<int>(out >> 16 & 255), got[1] = static_cast<int>(out >> 8 & 255),
      got[2] = static_cast<int>(out & 255);
    } else {
      // For 24 bit the channels are read from the lowest byte up, so got[0] is the byte 0x000001
      // set.
      got[0] = static_cast<int>(out & 255), got[1] = static_cast<int>(out >> 8 & 255),
      got[2] = static_cast<int>(out >> 16 & 255);
    }
    EXPECT_EQ(got[0], c.expect[0]);
    EXPECT_EQ(got[1], c.expect[1]);
    EXPECT_EQ(got[2], c.expect[2]);
  }
}

TEST(ReduceKernel, NeighboursOutsideTheSourceAreaAreNotText) {
  // A 2 x 2 area at (1, 1) of a 4 x 4 buffer; (0, 0) is a neighbour of its
  // first source pixel but lies outside it.
  std::vector<uint16_t> src(16, 0), dst(1, 0x5555), back(1, 0);
  src[0] = 0xFFFF;
  const PixelFormatInfoRecord format = MakePixelFormatInfo(0xF800, 0x07E0, 0x001F);
  const ReduceBuffers b{reinterpret_cast<const uint8_t*>(src.data()),  8, reinterpret_cast<uint8_t*>(dst.data()), 2,
                        reinterpret_cast<const uint8_t*>(back.data()), 2};
  ReduceKernel(16, format, b, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(dst[0], 0x5555);
  src[5] = 0xFFFF;  // (1, 1): the source pixel itself
  ReduceKernel(16, format, b, 0, 0, 1, 1, 1, 1);
  // The same (31 + 31) / 8 = 7 per channel as one pixel alone over black.
  EXPECT_EQ(dst[0], static_cast<uint16_t>(7 << 11 | 7 << 6 | 7));
}

TEST(Kinsoku, TableHoldsTheFifteenCharactersInOrder) {
  const char* utf8[] = {"、", "。", "，", "．", "・", "…", "‥", "”", "’", "（", "」", ",", ".", "　", " "};
  // Each entry must equal the Shift JIS form of the matching UTF-8 character, in table order.
  for (int i = 0; i < kKinsokuCount; ++i) EXPECT_EQ(KinsokuTable[i], plat::Utf8ToSjis(utf8[i])) << i;
  EXPECT_EQ(static_cast<uint8_t>(KinsokuTable[9][1]), 0x69);
}

}  // namespace
