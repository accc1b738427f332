// The alpha, fade, levelled additive and shadow draws and the 50% fill on
// real surfaces: the ends of their weights, the alpha ramp, and the fill's
// clipping and failed lock.
#include "engine/effects/alpha_blend.h"

#include <algorithm>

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
      {"add level 0 keeps the destination", [](int o) { return BltObjectAddLevel(0, 0, 0.0f, o, 0, 0, 1, 1); },
       0x0821, 0x0801},
      {"shadow lowers by the source red", [](int o) { return BltObjectShadow(0, 0, o, 0, 0, 1, 1); }, 0xFFFF,
       0x0000},
      {"alpha 1 is the source", [](int o) { return BltObjectAlpha(0, 0, 1.0f, o, 0, 0, 1, 1); }, 0x1234, 0xF81F},
      {"alpha 0 is the destination", [](int o) { return BltObjectAlpha(0, 0, 0.0f, o, 0, 0, 1, 1); }, 0x1234,
       0x1234},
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
