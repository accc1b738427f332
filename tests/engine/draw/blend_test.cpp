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
    {false, 0xFFFF, 0x0000, 0x7BEF, 0xFFDF}, {false, 0xF800, 0xF800, 0xF000, 0xF800},
    {false, 0x0821, 0x0821, 0x0000, 0x1002}, {false, 0x07E0, 0x0000, 0x03E0, 0x07C0},
    {false, 0x0001, 0x0001, 0x0000, 0x0002}, {false, 0x8410, 0x8410, 0x8410, 0xFFDF},
    {true, 0x7FFF, 0x0000, 0x3DEF, 0x7FFF},  {true, 0x4210, 0x4210, 0x4210, 0x7FFF},
    {true, 0x0421, 0x0421, 0x0000, 0x0842},  {true, 0x03E0, 0x0020, 0x01E0, 0x03E0},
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
      const uint16_t expect =
          static_cast<uint16_t>(AddBlendTable[0][0][a.red][b.red] | AddBlendTable[1][0][a.green][b.green] |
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
  headless::ForceLockFailure(false);
  EXPECT_TRUE(RowSpan(0, 0, 640, 0x1111));
  EXPECT_EQ(ObjectSurface(n)->lockCount, 0);
  EXPECT_EQ(ScreenState.backBuffer->lockCount, 0);
}

}  // namespace
