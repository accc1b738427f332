#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace {

TEST(Sjis, RoundTripsJapaneseAndTheBackslashSecondByte) {
  // "カーソル": the ソ has 0x5C as its second byte.
  const std::string utf8 = "カーソルキー";
  std::string sjis = plat::Utf8ToSjis(utf8);
  ASSERT_EQ(sjis.size(), 12u);
  EXPECT_EQ(static_cast<uint8_t>(sjis[5]), 0x5C);
  EXPECT_EQ(plat::SjisToUtf8(sjis), utf8);
}

TEST(Sjis, FitLengthNeverSplitsAPair) {
  struct Case {
    std::string text;
    size_t max;
    size_t want;
  };
  const Case cases[] = {
      {"abc", 2, 2},
      {plat::Utf8ToSjis("あい"), 3, 2},
      {plat::Utf8ToSjis("あい"), 4, 4},
      {std::string("a\x82", 2), 2, 2},  // a lone lead byte at the end is one byte
      {"", 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SjisFitLength(c.text, c.max), c.want) << c.text;
}

}  // namespace

namespace {

// "ソ" is 0x83 0x5C: its second byte is a backslash, and "ャ" (0x83 0x83)...
// the trail bytes 0x61..0x7A are ASCII letters; neither may be touched.
TEST(Sjis, SeparatorsAndUpperCaseSkipSecondBytes) {
  const std::string so = plat::Utf8ToSjis("ソ");
  ASSERT_EQ(so, std::string("\x83\x5C"));
  const std::string trail_a = "\x82\x61";  // a double-byte character whose trail byte is 'a'
  struct Case {
    std::string text;
    size_t last;
    std::string upper;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"dir\\file.bmp", 3, "DIR\\FILE.BMP", {"dir", "file.bmp"}},
      {"a/b\\c", 3, "A/B\\C", {"a", "b", "c"}},
      {so + "x", std::string::npos, so + "X", {so + "x"}},
      {"d\\" + so, 1, "D\\" + so, {"d", so}},
      {trail_a + "b", std::string::npos, trail_a + "B", {trail_a + "b"}},
      {"\\\\x\\", 3, "\\\\X\\", {"x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::SjisLastSeparator(c.text), c.last) << c.text;
    EXPECT_EQ(plat::SjisUpperAscii(c.text), c.upper) << c.text;
    EXPECT_EQ(plat::SjisSplitPath(c.text), c.parts) << c.text;
  }
}

}  // namespace
