// The blended draws on real surfaces: the 50% and additive arithmetic in
// both pixel layouts, transparency of 0, clipping and failed locks.
#include "engine/draw/blend.h"

#include "engine/draw/draw_fixture.h"

namespace {

class BlendTest : public ScreenTest {};

struct MixCase {
  bool layout555;
  uint16_t src, dst, half, add;
};

// Expected values worked out by hand from the channel rules.
constexpr MixCase kMixCases[] = {
    {false, 0xFFFF, 0x0000, 0x7BEF, 0xFFDF},
    {false, 0xF800, 0xF800, 0xF000, 0xF800},
    {false, 0x0821, 0x0821, 0x0000, 0x1002},
    {false, 0x07E0, 0x0000, 0x03E0, 0x07C0},
    {false, 0x0001, 0x0001, 0x0000, 0x0002},
    {false, 0x8410, 0x8410, 0x8410, 0xFFDF},
    {true, 0x7FFF, 0x0000, 0x3DEF, 0x7FFF},
    {true, 0x4210, 0x4210, 0x4210, 0x7FFF},
    {true, 0x0421, 0x0421, 0x0000, 0x0842},
    {true, 0x03E0, 0x0020, 0x01E0, 0x03E0},
    {true, 0x7C00, 0x0C00, 0x4000, 0x7C00},
};

TEST_F(BlendTest, HalfAndAddArithmeticInBothLayouts) {
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    // A row of 27 pixels: sixteen, eight and single pixels at a time all run.
    for (const MixCase& c : kMixCases) {
      if (c.layout555 != layout555) continue;
      SCOPED_TRACE(testing::Message() << std::hex << c.src << " over " << c.dst);
      const int n = MakeSolid(27, 1, c.src);
      FillBack(c.dst);
      EXPECT_EQ(BltObjectHalf(100, 10, n, 0, 0, 27, 1), 1);
      EXPECT_TRUE(RowSpan(10, 100, 127, c.half));
      EXPECT_EQ(BltObjectAdd(100, 11, n, 0, 0, 27, 1), 1);
      EXPECT_TRUE(RowSpan(11, 100, 127, c.add));
      ReleaseObject(n);
    }
  }
}

TEST_F(BlendTest, AddMatchesTheTableForEveryChannelPair) {
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    std::vector<uint16_t> pic(256);
    const auto valid = [&](uint32_t v) { return static_cast<uint16_t>(v & f.whitePixel); };
    for (int i = 0; i < 256; ++i) pic[i] = valid((i * 2654435761u) >> 16 | 1);
    const int n = MakeObject(256, 1, pic);
    FillBack(0);
    for (int x = 0; x < 256; ++x) ScreenState.backBuffer->pixels[x] = valid(x * 257);
    BltObjectAdd(0, 0, n, 0, 0, 256, 1);
    for (int x = 0; x < 256; ++x) {
      const PixelRgb a = PixelRgbTable[pic[x]], b = PixelRgbTable[valid(x * 257)];
      const uint16_t expect = static_cast<uint16_t>(AddBlendTable[0][0][a.red][b.red] |
                                                    AddBlendTable[1][0][a.green][b.green] |
                                                    AddBlendTable[2][0][a.blue][b.blue]);
      ASSERT_EQ(Back(x, 0), expect) << x << " layout555=" << layout555 << " mask " << f.halfMask;
    }
  }
}

// In 5-5-5 a pixel with bit 15 set has no channels of its own in
// PixelRgbTable: it adds as black, at whatever place of the row it falls
// (sixteen, eight or one pixel at a time).
TEST_F(BlendTest, AddIn555ReadsAPixelWithBit15AsBlackAllAlongTheRow) {
  Restart555();
  struct Case {
    const char* name;
    uint16_t src, dst, want;
  };
  const Case cases[] = {
      {"source with bit 15", 0x8421, 0x0421, 0x0421},
      {"destination with bit 15", 0x0421, 0xFC00, 0x0421},
      {"both", 0xFFFF, 0x8001, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = MakeSolid(27, 1, c.src);
    FillBack(c.dst);
    EXPECT_EQ(BltObjectAdd(100, 11, n, 0, 0, 27, 1), 1);
    EXPECT_TRUE(RowSpan(11, 100, 127, c.want));
    ReleaseObject(n);
  }
}

TEST_F(BlendTest, ZeroIsTransparentOneIsDrawn) {
  const int n = MakeObject(2, 1, {0x0000, 0x0001});
  FillBack(0x4208);
  BltObjectHalf(0, 0, n, 0, 0, 2, 1);
  EXPECT_EQ(Back(0, 0), 0x4208);
  EXPECT_EQ(Back(1, 0), 0x2104);
  BltObjectAdd(0, 1, n, 0, 0, 2, 1);
  EXPECT_EQ(Back(0, 1), 0x4208);
  EXPECT_EQ(Back(1, 1), 0x4209);
}

TEST_F(BlendTest, FadeAndAddLevelEnds) {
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

TEST_F(BlendTest, AlphaRampAlongTheRow) {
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

TEST_F(BlendTest, ClippingAndFailedLocks) {
  SetClipRect(100, 0, 540, 480);
  std::vector<uint16_t> pic(20);
  for (int i = 0; i < 20; ++i) pic[i] = static_cast<uint16_t>(0x0800 * (i % 31 + 1));
  const int n = MakeObject(20, 1, pic);
  FillBack(0);
  BltObjectAdd(90, 0, n, 0, 0, 20, 1);
  EXPECT_EQ(Back(99, 0), 0);
  EXPECT_EQ(Back(100, 0), pic[10]);
  EXPECT_EQ(Back(109, 0), pic[19]);

  EXPECT_EQ(BltObjectHalf(600, 0, n, 0, 0, 20, 1), 1);  // wholly right: no lock needed
  headless::ForceLockFailure(true);
  FillBack(0x1111);
  EXPECT_EQ(BltObjectHalf(600, 0, n, 0, 0, 20, 1), 1);
  EXPECT_EQ(BltObjectHalf(200, 0, n, 0, 0, 20, 1), 0);
  EXPECT_EQ(BltObjectAdd(200, 0, n, 0, 0, 20, 1), 0);
  EXPECT_EQ(FillRectHalf(0, 0, 640, 480, 0), 0);
  headless::ForceLockFailure(false);
  EXPECT_TRUE(RowSpan(0, 0, 640, 0x1111));
  EXPECT_EQ(ObjectSurface(n)->lockCount, 0);
  EXPECT_EQ(ScreenState.backBuffer->lockCount, 0);
}

TEST_F(BlendTest, FillRectHalfClipsAndHalves) {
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

}  // namespace
