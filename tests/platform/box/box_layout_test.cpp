// The message box's layout: the whole message in its lines, none wider than
// the box, and the buttons of each box type, with the fixed-metrics test font
// (ASCII half a cell wide, everything else a whole cell) and with the IPA face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/box/box_layout.h"
#include "platform/font_raster.h"
#include "platform/keys.h"

namespace {

constexpr int32_t kCell = 16;  // the test font: ASCII 8 px, the rest 16 px

class BoxLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseFixedTestFont(true);
    font_ = plat::OpenFont(plat::FontRequest{.face = "test", .height = kCell});
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    plat::CloseFont(font_);
    plat::UseFixedTestFont(false);
  }
  plat::Font* font_ = nullptr;
};

// The lines are the text in order: each is the next piece of it, and what
// lies between two pieces is nothing, one line end, or one space broken at.
::testing::AssertionResult LinesHoldTheText(std::string_view text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (text.compare(at, lines[i].size(), lines[i]) != 0)
      return ::testing::AssertionFailure() << "line " << i << " \"" << lines[i] << "\" is not the text at " << at;
    at += lines[i].size();
    if (i + 1 < lines.size() && at < text.size() && (text[at] == '\n' || text[at] == ' ')) ++at;
  }
  if (at != text.size()) return ::testing::AssertionFailure() << "the lines end at " << at << " of " << text.size();
  return ::testing::AssertionSuccess();
}

TEST_F(BoxLayoutTest, WrappedLinesHoldEveryCharacterAndFitTheWidth) {
  struct Case {
    const char* name;
    const char* text;
    int32_t width;
    std::vector<std::string> lines;  // empty: only the properties are checked
  };
  const Case kCases[] = {
      {"fits on one line",
       "zaRizi::LoadObject : BMPファイルを読み込めません",
       1000,
       {"zaRizi::LoadObject : BMPファイルを読み込めません"}},
      {"words break at their spaces", "aaaa bbbb cccc", 80, {"aaaa bbbb", "cccc"}},
      {"Japanese breaks between characters", "ファイルを読み込めません", 64, {"ファイル", "を読み込", "めません"}},
      {"a path breaks after a separator", "/tmp/folder/NAME.BMP", 100, {"/tmp/folder/", "NAME.BMP"}},
      {"a word wider than the line breaks inside", "abcdefghij", 40, {"abcde", "fghij"}},
      {"line ends are kept, blank lines too", "one\n\ntwo\n", 1000, {"one", "", "two", ""}},
      {"the error text in a narrow box", "zaRizi::LoadObject : BMPファイルを読み込めません", 120, {}},
      {"a Japanese folder in the path", "ファイル: /home/user/ゲーム フォルダ/ZBAK1.BMP", 96, {}},
      {"bytes that are not UTF-8 stay", "a\xff\xfe b\xe3\x81", 16, {}},
      {"spaces in a row", "a   b", 16, {}},
      {"nothing", "", 100, {""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = plat::WrapText(font_, c.text, c.width);
    EXPECT_TRUE(LinesHoldTheText(c.text, lines));
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
    }
    for (std::string l : lines) {
      // Spaces at a line's end hang past it; one character is drawn whole
      // even where it alone is wider.
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (plat::DecodeUtf8Text(l).size() > 1) {
        EXPECT_LE(plat::TextWidth(font_, l), c.width) << l;
      }
    }
  }
}

TEST_F(BoxLayoutTest, TheBoxHoldsTheWholeMessageTheFileAndTheButtonsOfItsType) {
  struct Case {
    const char* name;
    uint32_t type;
    const char* text;
    const char* file;
    std::vector<std::string> labels;
    int returnAnswer, escapeAnswer;
    plat::BoxSign sign;
  };
  const std::string longText = std::string(60, 'x') + " ゲームを終了しますか？ " + std::string(40, 'y');
  const Case kCases[] = {
      {"the error box",
       plat::kBoxSystemModal | plat::kBoxIconWarning,
       "zaRizi::LoadObject : BMPファイルを読み込めません",
       "/home/ユーザー/varnosk/ZBAK1.BMP",
       {"OK"},
       plat::kAnswerOk,
       plat::kAnswerOk,
       plat::BoxSign::kWarning},
      {"the warning box",
       plat::kBoxSystemModal | plat::kBoxIconWarning,
       "セーブできません\n",
       "",
       {"OK"},
       plat::kAnswerOk,
       plat::kAnswerOk,
       plat::BoxSign::kWarning},
      {"the question box",
       plat::kBoxYesNo | plat::kBoxIconQuestion,
       longText.c_str(),
       "",
       {"はい", "いいえ"},
       plat::kAnswerYes,
       plat::kAnswerNo,
       plat::BoxSign::kQuestion},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const plat::BoxLayout L = plat::LayOutBox(font_, "メッセージ", c.text, c.file, c.type);
    EXPECT_EQ(L.sign, c.sign);
    EXPECT_EQ(L.title.text, "メッセージ");
    // The message, then (after a blank line) the file with its label.
    std::string shown, expected = c.text;
    while (!expected.empty() && expected.back() == '\n') expected.pop_back();
    if (*c.file != 0) expected += std::string("\n\nファイル: ") + c.file;
    for (size_t i = 0; i < L.lines.size(); ++i) {
      const plat::BoxLine& line = L.lines[i];
      shown += (i > 0 ? "\n" : "") + line.text;
      EXPECT_GE(line.x, L.signArea.x + L.signArea.w) << line.text;
      EXPECT_LE(line.x + plat::TextWidth(font_, line.text), L.width) << line.text;
      EXPECT_GE(line.y, L.titleBand.h);
      EXPECT_LE(line.y + kCell, L.textArea.y + L.textArea.h);
      if (i > 0) {
        EXPECT_GE(line.y, L.lines[i - 1].y + kCell);
      }
    }
    std::vector<std::string> pieces;
    for (const plat::BoxLine& line : L.lines) pieces.push_back(line.text);
    EXPECT_TRUE(LinesHoldTheText(expected, pieces)) << shown;

    ASSERT_EQ(L.buttons.count, static_cast<int>(c.labels.size()));
    EXPECT_EQ(L.buttons.returnAnswer, c.returnAnswer);
    EXPECT_EQ(L.buttons.escapeAnswer, c.escapeAnswer);
    EXPECT_EQ(L.buttons.button[L.buttons.defaultButton].answer, c.returnAnswer);
    for (int i = 0; i < L.buttons.count; ++i) {
      EXPECT_EQ(L.buttons.button[i].label, c.labels[i]);
      const plat::BoxRect& r = L.buttonRect[i];
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, L.width);
      EXPECT_GE(r.y, L.textArea.y + L.textArea.h) << "a button over the text";
      EXPECT_LE(r.y + r.h, L.height);
      EXPECT_GE(plat::TextWidth(font_, c.labels[i]), 1);
      EXPECT_TRUE(r.Contains(L.buttonLabel[i].x, L.buttonLabel[i].y));
      if (i > 0) {
        EXPECT_GE(r.x, L.buttonRect[i - 1].x + L.buttonRect[i - 1].w) << "buttons overlap";
      }
    }
  }
}

// A file's name keeps to its paragraph and reads back: control characters,
// invisible ones and bytes that are not UTF-8 are spelled out.
TEST(VisibleNameTest, SpellsOutWhatWouldNotDraw) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const Case kCases[] = {
      {"a path stays as it is", "/home/ユーザー/ゲーム フォルダ/ZBAK1.BMP", "/home/ユーザー/ゲーム フォルダ/ZBAK1.BMP"},
      {"line ends and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"other control bytes and DEL", "\x1b[31m\x01\x7f", "\\x1b[31m\\x01\\x7f"},
      {"the backslash itself", "C:\\x1b", "C:\\\\x1b"},
      {"bytes that start no character", "a\xff\xfe.BMP", "a\\xff\\xfe.BMP"},
      {"a sequence cut short", "\xe3\x81/", "\\xe3\\x81/"},
      {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
      {"C1 controls",
       "a\xc2\x85"
       "b\xc2\x9b",
       "a\\u0085b\\u009b"},
      {"direction overrides and zero-width marks",
       "txt.\xe2\x80\xae"
       "BMP\xe2\x80\x8b",
       "txt.\\u202eBMP\\u200b"},
      {"a real replacement character stays", "\xef\xbf\xbd", "\xef\xbf\xbd"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string shown = plat::VisibleName(c.bytes);
    EXPECT_EQ(shown, c.shown);
    for (const plat::Utf8Char& ch : plat::DecodeUtf8Text(shown)) {
      EXPECT_GE(ch.code, U' ');
      EXPECT_NE(ch.code, U'\x7f');
      EXPECT_FALSE(ch.code == 0xFFFD && ch.length == 1) << "a byte that is not UTF-8 at " << ch.offset;
    }
  }
}

// The box keeps to the room it is given: a long name is wrapped wider, then
// its middle gives way, and the start of the path and its file's name stay;
// a desktop's title takes the band's place.
TEST_F(BoxLayoutTest, TheBoxKeepsToItsRoom) {
  const std::string deep = [] {
    std::string p;
    while (p.size() < 4000) p += "/folder" + std::to_string(p.size());
    return p + "/ZBAK1.BMP";
  }();
  const std::string odd = "/g/" + std::string(40, 'a') + "\n\n\n\x1b[2J\t" + std::string(40, 'b') + "/ZBAK1.BMP";
  const std::string longTitle(200, 'T');
  const char* kText = "zaRizi::LoadObject : BMPファイルを読み込めません";
  const std::string longText = [] {
    std::string t;
    for (int i = 0; i < 60; ++i) t += "line " + std::to_string(i) + "\n";
    return t;
  }();
  struct Case {
    const char* name;
    std::string title, text, file;
    plat::BoxRoom room;
    bool widened;  // wider than the box's own text column
    bool elided;   // a line "…" stands for the middle
  };
  const plat::BoxRoom screen{1024, 768, true};
  const plat::BoxRoom small{640, 480, true};
  const plat::BoxRoom framed{1024, 768, false};
  const Case kCases[] = {
      {"a short name", "エラー発生", kText, "/g/ZBAK1.BMP", screen, false, false},
      {"a long name fits wrapped wider", "エラー発生", kText, deep.substr(deep.size() - 2000), screen, true, false},
      {"a very long name on a large screen", "エラー発生", kText, deep, screen, true, true},
      {"a very long name on a small screen", "エラー発生", kText, deep, small, true, true},
      {"a very long name in a desktop's frame", "エラー発生", kText, deep, framed, true, true},
      {"control characters in the name", "エラー発生", kText, odd, screen, false, false},
      {"a title wider than the screen", longTitle, kText, "/g/ZBAK1.BMP", small, false, false},
      {"a message taller than the screen", "エラー発生", longText, "", small, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const plat::BoxLayout L = plat::LayOutBox(font_, c.title, c.text, c.file, plat::kBoxIconWarning, c.room);
    EXPECT_LE(L.width, c.room.width);
    EXPECT_LE(L.height, c.room.height);
    int32_t widest = 0;
    bool ellipsis = false;
    std::string file;  // the file's paragraph, its lines joined
    bool inFile = false;
    for (const plat::BoxLine& line : L.lines) {
      const int32_t w = plat::TextWidth(font_, line.text);
      widest = std::max(widest, w);
      EXPECT_LE(line.x + w, L.width) << line.text;
      EXPECT_LE(line.y + kCell, L.textArea.y + L.textArea.h) << line.text;
      ellipsis = ellipsis || line.text == "…";
      if (line.text.rfind("ファイル: ", 0) == 0) inFile = true;
      if (inFile) file += line.text == "…" ? "\n" : line.text;
    }
    EXPECT_EQ(widest > 440, c.widened) << widest;
    EXPECT_EQ(ellipsis, c.elided);
    EXPECT_GE(L.buttonRect[0].y, L.textArea.y + L.textArea.h);
    EXPECT_LE(L.buttonRect[0].y + L.buttonRect[0].h, L.height);
    if (!c.file.empty()) {
      // The whole name, or its start and its end around the cut.
      const std::string visible = "ファイル: " + plat::VisibleName(c.file);
      const size_t cut = file.find('\n');
      if (cut == std::string::npos) {
        EXPECT_EQ(file, visible);
      } else {
        EXPECT_EQ(visible.rfind(file.substr(0, cut), 0), 0u) << file;
        const std::string end = file.substr(cut + 1);
        EXPECT_GE(end.size(), std::string("ZBAK1.BMP").size());
        EXPECT_EQ(visible.compare(visible.size() - end.size(), end.size(), end), 0) << end;
      }
    }
    if (c.room.titleBand) {
      EXPECT_GT(L.titleBand.h, 0);
      EXPECT_LE(L.title.x + plat::TextWidth(font_, L.title.text), L.width);
      EXPECT_EQ(c.title.rfind(L.title.text.substr(0, L.title.text.find("…")), 0), 0u) << L.title.text;
    } else {
      EXPECT_EQ(L.titleBand.h, 0);
      EXPECT_EQ(L.title.text, "");
      EXPECT_EQ(L.textArea.y, 0);
    }
  }
}

// With the face the box really uses: its Japanese has glyphs, and the
// error box's text and file take more than one line only where they must.
TEST(BoxLayoutFaceTest, TheIpaFaceDrawsTheBoxsJapanese) {
  plat::UseFixedTestFont(false);
  plat::Font* font = plat::OpenFont(plat::BoxTextFont());
  ASSERT_NE(font, nullptr) << "no IPA gothic face (fonts-ipafont-gothic)";
  for (const char32_t c : {U'エ', U'ラ', U'発', U'生', U'は', U'い', U'読', U'A'})
    EXPECT_GT(plat::CharAdvance(font, c), 0);
  const plat::BoxLayout L = plat::LayOutBox(font, "エラー発生", "zaRizi::LoadObject : BMPファイルを読み込めません",
                                            "/tmp/ZBAK1.BMP", plat::kBoxSystemModal | plat::kBoxIconWarning);
  ASSERT_EQ(L.lines.size(), 3u);
  EXPECT_EQ(L.lines[0].text, "zaRizi::LoadObject : BMPファイルを読み込めません");
  EXPECT_EQ(L.lines[2].text, "ファイル: /tmp/ZBAK1.BMP");
  plat::CloseFont(font);
}

// The face draws U+005C as a yen sign, as the game's Shift-JIS text means it; the box's text means
// a backslash (a path, a spelled-out name): there it is the slash mirrored in its cell, while the
// game's own text still draws the face's glyph.
TEST(BoxLayoutFaceTest, ABackslashInTheBoxIsABackslash) {
  plat::UseFixedTestFont(false);
  plat::Font* font = plat::OpenFont(plat::BoxTextFont());
  ASSERT_NE(font, nullptr) << "no IPA gothic face (fonts-ipafont-gothic)";
  using Spans = std::vector<std::array<int32_t, 3>>;
  const auto collect = [](void* user, const plat::TextSpan& s, bool ink) {
    if (ink) static_cast<Spans*>(user)->push_back({s.y, s.x0, s.x1});
  };
  Spans backslash, slash, sjis;
  const int32_t advance = plat::RenderChar(font, U'\\', 0, 0, collect, &backslash);
  EXPECT_EQ(plat::RenderChar(font, U'/', 0, 0, collect, &slash), advance);
  EXPECT_EQ(plat::CharAdvance(font, U'\\'), advance);
  ASSERT_FALSE(slash.empty());
  Spans mirrored;
  for (const auto& s : slash) mirrored.push_back({s[0], advance - s[2], advance - s[1]});
  EXPECT_EQ(backslash, mirrored);
  EXPECT_LT(backslash.front()[1], backslash.back()[1]);  // from the top left down to the right
  plat::RenderText(font, "\\", 0, 0, false, collect, &sjis);
  EXPECT_FALSE(sjis.empty());
  EXPECT_NE(sjis, backslash);
  plat::CloseFont(font);
}

}  // namespace
