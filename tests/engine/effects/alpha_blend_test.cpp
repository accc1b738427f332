// The alpha, fade, levelled additive and shadow draws and the 50% fill on
// real surfaces: the ends of their weights, the alpha ramp, and the fill's
// clipping and failed lock.
#include "engine/effects/alpha_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/draw/draw_fixture.h"

namespace {

class AlphaBlendTest : public ScreenTest {};

TEST_F(AlphaBlendTest, FadeAndAddLevelEnds) {
  const int n = MakeSolid(1, 1, 0xF81F);  // red 31, green 0, blue 31
  struct Case {
    const char* what;
    int (*draw)(int n);
    uint16_t dst, expect;
  } cases[] = {
      {"fade 31 writes the source", [](int o) { return BltObjectFade(0, 0, 31, o, 0, 0, 1, 1); }, 0x07E0, 0xF81F},
      {"fade 0 writes the destination", [](int o) { return BltObjectFade(0, 0, 0, o, 0, 0, 1, 1); }, 0x07E0, 0x07C0},
      {"add level 1 is add", [](int o) { return BltObjectAddLevel(0, 0, 1.0f, o, 0, 0, 1, 1); }, 0x0821, 0xF81F},
      {"add level 0 keeps the destination", [](int o) { return BltObjectAddLevel(0, 0, 0.0f, o, 0, 0, 1, 1); }, 0x0821,
       0x0801},
      {"shadow lowers by the source red", [](int o) { return BltObjectShadow(0, 0, o, 0, 0, 1, 1); }, 0xFFFF, 0x0000},
      {"alpha 1 is the source", [](int o) { return BltObjectAlpha(0, 0, 1.0f, o, 0, 0, 1, 1); }, 0x1234, 0xF81F},
      {"alpha 0 is the destination", [](int o) { return BltObjectAlpha(0, 0, 0.0f, o, 0, 0, 1, 1); }, 0x1234, 0x1234},
      {"alpha out of range stays in the channel", [](int o) { return BltObjectAlpha(0, 0, 3.0f, o, 0, 0, 1, 1); },
       0x0000, 0xF81F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBack(c.dst);
    EXPECT_EQ(c.draw(n), 1);
    EXPECT_EQ(Back(0, 0), c.expect);
  }
}

// L = truncate(31 - 31 * strength) of the exact value. Near every
// (31 - L) / 31 the float strengths a few steps either side give the level
// the exact value does, worked here in integers: strength = m / 2^q.
TEST_F(AlphaBlendTest, AddLevelTruncatesTheExactLevel) {
  const int n = MakeSolid(1, 1, 0xFFFF);  // 5-bit 31 in every channel
  const auto exactLevel = [](float strength) {
    int e = 0;
    const double frac = std::frexp(static_cast<double>(strength), &e);
    const int64_t m = static_cast<int64_t>(std::ldexp(frac, 24));
    const int q = 24 - e;  // strength = m / 2^q, q <= 31 for strengths from 1/128
    int level = 0;
    while (level < 31 && (int64_t{31 - (level + 1)} << q) >= 31 * m) ++level;
    return level;
  };
  // Over black each channel comes out as 31 - L.
  const auto drawnLevel = [n](float strength) {
    FillBack(0);
    EXPECT_EQ(BltObjectAddLevel(0, 0, strength, n, 0, 0, 1, 1), 1);
    return 31 - (Back(0, 0) >> 11);
  };
  EXPECT_EQ(drawnLevel(0.0322580673f), 29);
  EXPECT_EQ(Back(0, 0), 0x1082);  // 2 in each 5-bit channel
  int offByOneInFloat = 0;
  for (int k = 0; k <= 31; ++k) {
    float s = static_cast<float>(31 - k) / 31.0f;
    for (int i = 0; i < 8 && s > 1.0f / 128; ++i) s = std::nextafter(s, 0.0f);
    for (int i = 0; i < 17; ++i, s = std::nextafter(s, 2.0f)) {
      if (s < 1.0f / 128 || s > 1.0f) continue;
      SCOPED_TRACE(::testing::Message() << "strength " << std::hexfloat << s);
      ASSERT_EQ(drawnLevel(s), exactLevel(s));
      volatile float product = 31.0f * s;  // rounded to float, never fused
      if (static_cast<int>(31.0f - product) != exactLevel(s)) ++offByOneInFloat;
    }
  }
  // The sweep reaches the strengths where a float product would be wrong.
  EXPECT_GT(offByOneInFloat, 20);
}

TEST_F(AlphaBlendTest, AlphaRampAlongTheRow) {
  // Alpha 0, start 0, step 1: column 0 shows the destination, column i the
  // destination at weight max(1 - i/32, 0); every row starts again.
  const int n = MakeSolid(40, 2, 0xF800);
  FillBack(0x0000);
  EXPECT_EQ(BltObjectAlphaRamp(0, 0, 0.0f, 0.0f, 0.0f, 0, 0, 1, n, 0, 0, 40, 2), 1);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 40; ++i) {
      const float wd = std::max(1.0f - static_cast<float>(i) / 32.0f, 0.0f);
      const uint32_t red = static_cast<uint32_t>(31.0 * (1.0f - wd));
      ASSERT_EQ(Back(i, row), red << 11) << i;
    }
}

TEST_F(AlphaBlendTest, FillRectHalfClipsAndHalves) {
  SetClipRect(100, 0, 540, 480);
  FillBack(0xFFFF);
  EXPECT_EQ(FillRectHalf(0, 0, 200, 1, 0), 1);
  EXPECT_EQ(Back(99, 0), 0xFFFF);
  EXPECT_EQ(Back(100, 0), 0x7BEF);
  EXPECT_EQ(Back(199, 0), 0x7BEF);
  EXPECT_EQ(Back(200, 0), 0xFFFF);
  EXPECT_EQ(FillRectHalf(300, 0, 200, 1, 0), 1);
  EXPECT_EQ(Back(250, 0), 0xFFFF);
}

TEST_F(AlphaBlendTest, FillRectHalfDrawsNothingWhenTheLockFails) {
  FillBack(0x1111);
  headless::ForceLockFailure(true);
  EXPECT_EQ(FillRectHalf(0, 0, 640, 480, 0), 0);
  headless::ForceLockFailure(false);
  EXPECT_TRUE(RowSpan(0, 0, 640, 0x1111));
  EXPECT_EQ(ScreenState.backBuffer->lockCount, 0);
}

}  // namespace
