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
  struct Case { std::string text; size_t max; size_t want; };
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
