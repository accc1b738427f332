// The program's own font, drawn where no installed face can draw a box, and
// the legible box's words in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/box/box_legible.h"
#include "platform/font_raster.h"
#include "platform/keys.h"

namespace {

// A glyph's pixels, relative to its cell's top left.
std::vector<plat::TextSpan> Pixels(plat::Font* font, char32_t cp) {
  std::vector<plat::TextSpan> spans;
  plat::RenderChar(
      font, cp, 0, 0,
      [](void* user, const plat::TextSpan& s, bool ink) {
        if (ink) static_cast<std::vector<plat::TextSpan>*>(user)->push_back(s);
      },
      &spans);
  return spans;
}

std::string Key(const std::vector<plat::TextSpan>& spans) {
  std::string key;
  for (const plat::TextSpan& s : spans)
    key += std::to_string(s.y) + ":" + std::to_string(s.x0) + "-" + std::to_string(s.x1) + " ";
  return key;
}

// Every printable ASCII character has a glyph of its own inside its cell,
// every one but the space with pixels, no two alike; any other character
// draws as "?" and is not the font's.
TEST(BuiltinFont, EachAsciiCharacterHasAGlyphOfItsOwnInItsCell) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    plat::Font* font = plat::OpenBuiltinFont(scale);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(plat::FontCellHeight(font), 11 * scale);
    std::map<std::string, char32_t> seen;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
      SCOPED_TRACE(static_cast<char>(c));
      EXPECT_TRUE(plat::FontHasChar(font, c));
      EXPECT_EQ(plat::CharAdvance(font, c), 6 * scale);
      const std::vector<plat::TextSpan> spans = Pixels(font, c);
      EXPECT_EQ(spans.empty(), c == U' ');
      for (const plat::TextSpan& s : spans) {
        EXPECT_GE(s.y, 0);
        EXPECT_LT(s.y, plat::FontCellHeight(font));
        EXPECT_GE(s.x0, 0);
        EXPECT_LE(s.x1, 5 * scale);  // a column apart from the next
      }
      const auto [was, fresh] = seen.emplace(Key(spans), c);
      EXPECT_TRUE(fresh) << "drawn as " << static_cast<char>(was->second);
    }
    for (const char32_t c : {U'発', U'é', U'\u00A0'}) {
      EXPECT_FALSE(plat::FontHasChar(font, c));
      EXPECT_EQ(Key(Pixels(font, c)), Key(Pixels(font, U'?')));
    }
    EXPECT_EQ(plat::CharAdvance(font, U'\n'), 0);
    plat::CloseFont(font);
  }
}

// The engine's words in English, what it does not say as "?", the file
// named in the text, the note of the fonts last; the buttons' labels too.
TEST(LegibleBox, SaysTheBoxInEnglishInTheFontsCharacters) {
  struct Case {
    const char* title;
    const char* text;
    const char* file;
    std::string title2, text2;
  };
  const std::string note =
      "\n\n(No Japanese font is installed, so this box is in English: install fonts-ipafont-gothic and "
      "fonts-ipafont-mincho to read it in Japanese.)";
  const Case kCases[] = {
      {"エラー発生", "zaRizi::LoadObject : BMPファイルを読み込めません", "/home/p/ゲーム/A.BMP", "Error",
       "zaRizi::LoadObject : cannot load the BMP file\n\nFile: /home/p/??\?/A.BMP" + note},
      {"メッセージ", "フルスクリーンに切り換えますか？", "", "Message", "Switch to full screen?" + note},
      {"エラー発生", "duRadid::Load : 未知の言葉\n", "", "Error", "duRadid::Load : ?????" + note},
      {"メッセージ",
       "　ウィンドウ状態で実行しようとしていますが、画面が256色以下に設定されています。\n正しく動作させるには、65536色"
       "以上に設定するか、フルスクリーンで実行させて下さい。",
       "", "Message",
       " The game is to run in a window, but the screen is set to 256 colours or fewer.\nTo run it as it should, set "
       "it to 65536 colours or more, or run it full screen." +
           note},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const plat::LegibleBox box = plat::LegibleBoxText(c.title, c.text, c.file);
    EXPECT_EQ(box.title, c.title2);
    EXPECT_EQ(box.text, c.text2);
  }
  plat::Font* font = plat::OpenLegibleBoxFont();
  const plat::BoxLayout layout =
      plat::LayOutLegibleBox(font, plat::LegibleBoxText("メッセージ", "?", ""), plat::kBoxYesNo);
  ASSERT_EQ(layout.buttons.count, 2);
  EXPECT_EQ(layout.buttonLabel[0].text, "Yes");
  EXPECT_EQ(layout.buttonLabel[1].text, "No");
  for (int i = 0; i < 2; ++i) {
    const plat::BoxRect& r = layout.buttonRect[i];
    EXPECT_EQ(layout.buttonLabel[i].x, r.x + (r.w - plat::TextWidth(font, layout.buttonLabel[i].text)) / 2);
  }
  // Too tall for the room: the lines given up are "...", not a character
  // the font lacks.
  plat::BoxRoom low;
  low.height = 240;
  const plat::BoxLayout cut = plat::LayOutLegibleBox(font,
                                                     plat::LegibleBoxText(
                                                         "エラー発生",
                                                         [] {
                                                           std::string many;
                                                           for (int i = 0; i < 40; ++i)
                                                             many += "line " + std::to_string(i) + "\n";
                                                           return many;
                                                         }(),
                                                         ""),
                                                     0, low);
  EXPECT_TRUE(std::any_of(cut.lines.begin(), cut.lines.end(), [](const plat::BoxLine& l) { return l.text == "..."; }));
  for (const plat::BoxLine& line : cut.lines)
    for (const char c : line.text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line.text;
  plat::CloseFont(font);
}

}  // namespace
