// The font table, the font description the begin calls build, and the
// simple text calls (strings, boxes, colours) with the test font; one test
// on the real IPA Gothic: the title's help line.
#include <algorithm>
#include <filesystem>

#include "engine/draw/text_fixture.h"

namespace {

// Each test installs its own face list through the override, and TearDown clears it before the
// base TearDown so that it does not carry into later tests.
class FontTableTest : public TextTest {
 protected:
  void TearDown() override {
    plat::SetFontFacesOverride(std::nullopt);
    TextTest::TearDown();
  }
};

// The character sets cycle 128, 2, 0 by index, so the expected kinds run 1, 3, 2; entry 199 (199 %
// 3 == 1) has set 2 and kind 3, and faces 200 to 204 are dropped.
TEST_F(FontTableTest, KeepsTheFirst200FacesWithTheirKinds) {
  std::vector<plat::FontFace> faces;
  for (int i = 0; i < 205; ++i) {
    const uint8_t charSet = i % 3 == 0 ? 128 : i % 3 == 1 ? 2 : 0;
    faces.push_back({"Face" + std::to_string(i), charSet});
  }
  plat::SetFontFacesOverride(faces);
  InitFonts();
  EXPECT_EQ(FontTableCount, 200);
  struct Case {
    int entry;
    const char* name;
    int kind;
    int charSet;
  } cases[] = {{0, "Face0", 1, 128}, {1, "Face1", 3, 2}, {2, "Face2", 2, 0}, {199, "Face199", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_STREQ(FontTable[c.entry].FaceName, c.name);
    EXPECT_EQ(FontTable[c.entry].FaceKind, c.kind);
    EXPECT_EQ(FontTable[c.entry].FaceCharSet, c.charSet);
  }
  EXPECT_EQ(FontEnumProc(nullptr, nullptr, 0, 0), 0);  // full: the enumeration stops
}

// A cut at byte 31 would split the sixteenth character, so the plain name keeps 30 bytes, while
// the name led by x keeps 31 bytes: the x and fifteen whole characters.
TEST_F(FontTableTest, LongFaceNamesAreCutAtACharacterBoundary) {
  // 16 double-byte characters are 32 bytes: the face field holds 31.
  const std::string name = Sjis("ああああああああああああああああ");
  plat::SetFontFacesOverride(std::vector<plat::FontFace>{{name, 128}, {"x" + name, 128}});
  InitFonts();
  EXPECT_EQ(std::string(FontTable[0].FaceName), name.substr(0, 30));
  EXPECT_EQ(std::string(FontTable[1].FaceName), ("x" + name).substr(0, 31));
  // BeginTextFace cuts a long name the same way when it fills the font description.
  BeginTextFace(name.c_str(), 12, 0, 0, 0, 0);
  EXPECT_EQ(std::string(TextFont->faceName), name.substr(0, 30));
  EndText();
}

// Face code 1 gives the gothic face and code 0 the mincho one; weights 0 and 1 become 400 and 700,
// and the angle is stored in tenths of a degree, so 90 becomes 900. The cases must run in order,
// because code 5 keeps the face of the case before it but not that case's character set.
TEST_F(FontTableTest, BeginCallsBuildTheFontDescription) {
  plat::SetFontFacesOverride(std::vector<plat::FontFace>{{"Wingdings", 2}, {"Arial", 0}});
  InitFonts();
  struct Case {
    const char* what;
    const char* face;  // nullptr: BeginText with code
    int code, height, angle, weight, italic, underline;
    std::string wantFace;
    int wantWeight, wantEscapement, wantCharSet;
  } cases[] = {
      {"gothic, the help line's font", nullptr, 1, 12, 0, 0, 0, 0, Sjis("標準ゴシック"), 400, 0, 128},
      {"mincho, bold, turned", nullptr, 0, 20, 90, 1, 1, 1, Sjis("標準明朝"), 700, 900, 128},
      {"weight code 2 is the default weight", nullptr, 1, 12, 0, 2, 0, 0, Sjis("標準ゴシック"), 0, 0, 128},
      {"a listed face takes its character set", "Wingdings", 0, 16, 0, 0, 0, 0, "Wingdings", 400, 0, 2},
      {"face code 5 keeps the face before", nullptr, 5, 16, 0, 0, 0, 0, "Wingdings", 400, 0, 128},
      {"an unlisted face gets Shift-JIS", "NoSuchFace", 0, 16, 0, 0, 0, 0, "NoSuchFace", 400, 0, 128},
      {"the table compares case-sensitively", "arial", 0, 16, 0, 0, 0, 0, "arial", 400, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.face)
      BeginTextFace(c.face, c.height, c.angle, c.weight, c.italic, c.underline);
    else
      BeginText(c.code, c.height, c.angle, c.weight, c.italic, c.underline);
    EXPECT_EQ(std::string(TextFont->faceName), c.wantFace);
    EXPECT_EQ(TextFont->height, c.height);
    EXPECT_EQ(FontHeight, c.height);
    EXPECT_EQ(TextFont->weight, c.wantWeight);
    EXPECT_EQ(TextFont->escapement, c.wantEscapement);
    EXPECT_EQ(TextFont->italic, c.italic);
    EXPECT_EQ(TextFont->underline, c.underline);
    EXPECT_EQ(TextFont->charSet, c.wantCharSet);
    // Between BeginText and EndText the text device draws on the back buffer, and EndText detaches
    // it.
    EXPECT_EQ(TextDC.surface, ScreenState.backBuffer);
    EndText();
    EXPECT_TRUE(TextDC.surface == nullptr);
  }
}

// This test uses no fixture and reads the system's real font list: the IPA gothic face must be
// there and report character set 128.
TEST(FontFaces, TheSystemListsTheIpaFacesAsJapanese) {
  const auto faces = plat::ListFontFaces();
  const std::string gothic = plat::Utf8ToSjis("IPAゴシック");
  auto it = std::find_if(faces.begin(), faces.end(), [&](const plat::FontFace& f) { return f.name == gothic; });
  ASSERT_NE(it, faces.end());
  EXPECT_EQ(it->charSet, 128);
}

// Every string test starts from a back buffer filled with kBack, with the gothic face at height 12
// already begun.
class StringTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    FillBack(kBack);
    BeginText(1, 12, 0, 0, 0, 0);
  }
  static constexpr uint16_t kBack = 0x0841;
};

// Opaque mode paints the background colour over each character's whole cell, including the glyph's
// one-pixel gap on the right and at the bottom, and nothing past the 18-pixel run.
TEST_F(StringTest, OpaqueTextFillsItsOwnExtentOnly) {
  SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
  DrawString(0, 460, Sjis("aソ").c_str());
  // 6 + 12 pixels wide, 12 rows from 460.
  EXPECT_TRUE(RowSpan(459, 0, 640, kBack));
  EXPECT_TRUE(RowSpan(472, 0, 640, kBack));
  EXPECT_TRUE(RowSpan(471, 0, 18, Navy()));
  EXPECT_TRUE(RowSpan(460, 18, 640, kBack));
  // Column 5 is the gap of the single-byte cell, so it shows navy, and row 470 is the last lit row
  // of the double-byte glyph in cells 6 to 17.
  EXPECT_TRUE(RowSpan(460, 0, 5, White()));
  EXPECT_EQ(Back(5, 460), Navy());
  EXPECT_TRUE(RowSpan(470, 6, 17, White()));
}

// Mode 1 leaves the glyph's gap untouched: column 15 to the right of "a" and row 21 below it keep
// kBack.
TEST_F(StringTest, TransparentTextLeavesTheBackground) {
  SetTextColors(MakeRgb(255, 0, 0), MakeRgb(0, 0, 128), 1);
  DrawString(10, 10, "a");
  EXPECT_EQ(Back(10, 10), ColourToPixel(MakeRgb(255, 0, 0)));
  EXPECT_EQ(Back(15, 10), kBack);
  EXPECT_EQ(Back(10, 21), kBack);
  // A zero leaves the mode as it is.
  SetTextColors(MakeRgb(255, 0, 0), MakeRgb(0, 0, 128), 0);
  DrawString(30, 10, "a");
  EXPECT_EQ(Back(35, 10), kBack);
}

TEST_F(StringTest, GlyphsClipToTheSurface) {
  SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
  // The first string starts 3 columns and 5 rows off the surface, and the second runs past the far
  // edges; each keeps only its visible part.
  DrawString(-3, -5, "ab");
  DrawString(636, 475, "ab");
  EXPECT_EQ(Back(0, 0), White());
  EXPECT_EQ(Back(2, 0), Navy());  // "a" ends at column 1; its cell at 2
  EXPECT_EQ(Back(639, 479), White());
  // Far-off places draw nothing and overflow nothing.
  FillBack(kBack);
  DrawString(INT32_MAX - 5, INT32_MAX - 5, "ab");
  DrawString(INT32_MIN, INT32_MIN, "ab");
  DrawTextBox(INT32_MIN, 0, INT32_MAX, 480, "ab cd", 2);
  // In the vast width "ab cd" fits on one line, so it measures a single 12-row line.
  EXPECT_EQ(MeasureTextBox(INT32_MIN, 0, INT32_MAX, 480, "ab cd"), 12);
  EXPECT_TRUE(RowSpan(0, 0, 640, kBack));
  // Centred in the widest box, "ab cd" (30 wide) starts at -15: "c" at 3.
  DrawTextBox(INT32_MIN, 0, INT32_MAX, 480, "ab cd", 1);
  EXPECT_EQ(Back(3, 0), White());
  EXPECT_EQ(Back(15, 0), kBack);
}

// The box spans columns 100 to 160, which is room for ten single-byte or five double-byte
// characters. Transparent text makes the first pixel that is not kBack the glyph's left edge.
// "abcdef ghijkl" is 13 characters, so each word takes its own line, and the six kana break after
// five.
TEST_F(StringTest, BoxesWrapAndAlign) {
  SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 1);
  struct Case {
    const char* what;
    std::string text;
    int align;
    std::vector<int> lineStarts;  // x of the first lit pixel of each line; -1 none
  } cases[] = {
      {"left", "ab cd", 0, {100}},
      {"centred", "ab cd", 1, {100 + (60 - 30) / 2}},
      {"right", "ab cd", 2, {160 - 30}},
      {"words move to the next line", "abcdef ghijkl mnopqr", 0, {100, 100, 100}},
      {"Japanese breaks between characters", Sjis("あいうえおか"), 0, {100, 100}},
      {"line feeds break", "a\nb\r\nc", 0, {100, 100, 100}},
      {"align 3 draws nothing", "ab", 3, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(kBack);
    DrawTextBox(100, 100, 160, 200, c.text.c_str(), c.align);
    for (size_t line = 0; line < c.lineStarts.size(); ++line) {
      const int y = 100 + static_cast<int>(line) * 12;
      int first = -1;
      for (int x = 0; x < 640 && first < 0; ++x)
        if (Back(x, y) != kBack) first = x;
      EXPECT_EQ(first, c.lineStarts[line]) << "line " << line;
    }
    // The row after the last expected line must be untouched, which shows that no extra line was
    // drawn; for align 3 this checks row 112.
    EXPECT_TRUE(RowSpan(100 + static_cast<int>(c.lineStarts.size()) * 12, 0, 640, kBack));
  }
}

// The box is 6 rows tall, so only the top half of the 12-row glyphs shows, and column 160, its
// right edge, stays outside.
TEST_F(StringTest, BoxesClipToTheirRectangle) {
  SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
  DrawTextBox(100, 100, 160, 106, "abcdefghijklmnop", 0);
  EXPECT_EQ(Back(100, 105), White());
  EXPECT_EQ(Back(100, 106), kBack);
  EXPECT_EQ(Back(160, 100), kBack);
}

// The box is only 10 rows tall, yet the heights reach 36: measuring counts every wrapped 12-row
// line, so fifteen kana make three lines of five, and an empty string measures 0.
TEST_F(StringTest, MeasuringDrawsNothing) {
  struct Case {
    std::string text;
    int height;
  } cases[] = {{"ab cd", 12}, {"abcdef ghijkl mnopqr", 36}, {Sjis("あいうえおかきくけこさしすせそ"), 36}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(MeasureTextBox(100, 100, 160, 110, c.text.c_str()), c.height) << c.text;
  EXPECT_TRUE(RowSpan(100, 0, 640, kBack));
}

// ---- The real font ---------------------------------------------------------------

class IpaGothicTest : public TextTest {
 protected:
  // This turns the fixed font off before starting the screen and skips TextTest::SetUp, which
  // would turn it back on; TearDown still ends the text and resets the font flag.
  void SetUp() override {
    plat::UseFixedTestFont(false);
    ScreenTest::SetUp();
  }
  void TearDown() override { TextTest::TearDown(); }
};

TEST_F(IpaGothicTest, HelpLineRendersLegibleGlyphsInItsNavyBox) {
  const std::string help = Sjis("[ESC]:終了/[Enter]:ゲーム開始/カーソルキー:自機の移動/[Z][Shift]:弾の発射");
  ClearScreen();
  DrawDebugText(0, 460, help.c_str());
  // Setting VARNOSK_TEXT_DUMP to a path also presents the frame and saves it there as a bitmap.
  if (const char* dump = std::getenv("VARNOSK_TEXT_DUMP")) {
    PresentFrame();
    headless::SaveLastFrameBmp(dump);
  }
  // The navy box: 12 rows from 460, from column 0 to the text's extent.
  int boxRight = 0;
  while (boxRight < 640 && Back(boxRight, 465) != 0) ++boxRight;
  // The box's right edge is the first black pixel along row 465, counting from the left.
  EXPECT_GT(boxRight, 300);
  EXPECT_TRUE(RowSpan(459, 0, 640, 0));
  EXPECT_TRUE(RowSpan(472, 0, 640, 0));
  EXPECT_TRUE(RowSpan(460, boxRight, 640, 0));
  int white = 0, top = 480, bottom = 0;
  for (int y = 460; y < 472; ++y)
    for (int x = 0; x < boxRight; ++x) {
      const uint16_t v = Back(x, y);
      // The real glyphs come out in two colours only, with no shade between white and navy.
      ASSERT_TRUE(v == White() || v == Navy()) << x << "," << y;
      if (v == White()) {
        ++white;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_GT(white, 400);
  // Capitals and kanji reach from near the cell's top to near its bottom.
  EXPECT_LE(top, 461);
  EXPECT_GE(bottom, 469);

  // "ソ" (second byte 0x5C) is one character of the kana's width, not a
  // backslash and a stray lead byte.
  EndText();
  // Measuring needs a begun font, here the same gothic face at height 12.
  BeginText(1, 12, 0, 0, 0, 0);
  EXPECT_EQ(MeasureTextRun(Sjis("ソ")).width, MeasureTextRun(Sjis("ア")).width);
  EXPECT_EQ(MeasureTextRun(Sjis("ソ")).height, 12);
  EXPECT_GE(MeasureTextRun(Sjis("ア")).width, 10);
  EndText();
}

}  // namespace

namespace {

// The fixed font makes each shape exact: upright cells are 6 wide, so "b" starts at 6 and column 5
// is the gap of "a", while bold makes the cells 7 wide, so "b" starts at 7.
TEST_F(StringTest, BoldUnderlineAndAngleShapeTheText) {
  // SetUp has already begun text, and ending it here lets each case begin its own style.
  EndText();
  struct Case {
    const char* what;
    int angle, weight, underline;
    std::vector<std::pair<int, int>> white, navy, untouched;  // offsets from (100, 200)
  } cases[] = {
      {"upright", 0, 0, 0, {{0, 0}, {6, 0}}, {{5, 0}, {0, 11}}, {{12, 0}, {0, 12}}},
      {"bold widens each character by one", 0, 1, 0, {{5, 0}, {7, 0}}, {{6, 11}}, {{14, 0}}},
      {"the underline runs under the gaps", 0, 0, 1, {{5, 10}, {11, 10}}, {{5, 9}, {5, 11}}, {{12, 10}}},
      // Turned 90 degrees the baseline runs upward: the cells stand to the
      // right of the reference point, the second character above the first.
      {"angle 90", 90, 0, 0, {{5, -3}, {5, -9}}, {{11, -3}}, {{-1, -3}, {5, 1}, {5, -13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(kBack);
    BeginText(1, 12, c.angle, c.weight, 0, c.underline);
    SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
    DrawString(100, 200, "ab");
    EndText();
    for (auto [dx, dy] : c.white) EXPECT_EQ(Back(100 + dx, 200 + dy), White()) << dx << "," << dy;
    for (auto [dx, dy] : c.navy) EXPECT_EQ(Back(100 + dx, 200 + dy), Navy()) << dx << "," << dy;
    for (auto [dx, dy] : c.untouched) EXPECT_EQ(Back(100 + dx, 200 + dy), kBack) << dx << "," << dy;
  }
}

// Each style is drawn on its own on a cleared screen at height 24 and reduced to a count and a
// bounding box of lit pixels, so the checks compare these against the plain text rather than exact
// pixels.
TEST_F(IpaGothicTest, StylesChangeTheRealGlyphs) {
  struct Ink {
    int count = 0, left = 640, right = 0, top = 480, bottom = 0;
  };
  const auto draw = [&](int angle, int weight, int italic, int underline) {
    ClearScreen();
    BeginText(1, 24, angle, weight, italic, underline);
    SetTextColors(MakeRgb(255, 255, 255), 0, 1);
    DrawString(300, 200, "HI");
    EndText();
    Ink ink;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (Back(x, y) != 0) {
          ++ink.count;
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  };
  const Ink plain = draw(0, 0, 0, 0), bold = draw(0, 1, 0, 0), italic = draw(0, 0, 1, 0), underline = draw(0, 0, 0, 1),
            turned = draw(90, 0, 0, 0);
  EXPECT_GT(plain.count, 50);
  EXPECT_GE(plain.top, 200);
  EXPECT_LT(plain.bottom, 224);
  // Bold must add more than a few pixels, and italic must lean past the plain right edge.
  EXPECT_GT(bold.count, plain.count + 10);
  EXPECT_GT(italic.right, plain.right);
  EXPECT_GT(underline.count, plain.count);
  EXPECT_GT(underline.bottom, plain.bottom);
  // Upward: as tall as the upright text is wide, right of the reference point.
  EXPECT_GE(turned.left, 300);
  EXPECT_LE(turned.bottom, 200);
  EXPECT_NEAR(turned.bottom - turned.top, plain.right - plain.left, 2);
}

}  // namespace
