// The message box's layout: the whole message in its lines, none wider than
// the box, and the buttons of each box type, with the fixed-metrics test font
// (ASCII half a cell wide, everything else a whole cell) and with the IPA face.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/box_layout.h"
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
      {"fits on one line", "zaRizi::LoadObject : BMPファイルを読み込めません", 1000,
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
      {"the error box", plat::kBoxSystemModal | plat::kBoxIconWarning,
       "zaRizi::LoadObject : BMPファイルを読み込めません", "/home/ユーザー/varnosk/ZBAK1.BMP", {"OK"},
       plat::kAnswerOk, plat::kAnswerOk, plat::BoxSign::kWarning},
      {"the warning box", plat::kBoxSystemModal | plat::kBoxIconWarning, "セーブできません\n", "", {"OK"},
       plat::kAnswerOk, plat::kAnswerOk, plat::BoxSign::kWarning},
      {"the question box", plat::kBoxYesNo | plat::kBoxIconQuestion, longText.c_str(), "", {"はい", "いいえ"},
       plat::kAnswerYes, plat::kAnswerNo, plat::BoxSign::kQuestion},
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

// With the face the box really uses: its Japanese has glyphs, and the
// error box's text and file take more than one line only where they must.
TEST(BoxLayoutFaceTest, TheIpaFaceDrawsTheBoxsJapanese) {
  plat::UseFixedTestFont(false);
  plat::Font* font = plat::OpenFont(plat::BoxTextFont());
  ASSERT_NE(font, nullptr) << "no IPA gothic face (fonts-ipafont-gothic)";
  for (const char32_t c : {U'エ', U'ラ', U'発', U'生', U'は', U'い', U'読', U'A'}) EXPECT_GT(plat::CharAdvance(font, c), 0);
  const plat::BoxLayout L = plat::LayOutBox(font, "エラー発生", "zaRizi::LoadObject : BMPファイルを読み込めません",
                                            "/tmp/ZBAK1.BMP", plat::kBoxSystemModal | plat::kBoxIconWarning);
  ASSERT_EQ(L.lines.size(), 3u);
  EXPECT_EQ(L.lines[0].text, "zaRizi::LoadObject : BMPファイルを読み込めません");
  EXPECT_EQ(L.lines[2].text, "ファイル: /tmp/ZBAK1.BMP");
  plat::CloseFont(font);
}

}  // namespace
