// The alpha draws against their per-channel rule, pixel by pixel, in both
// layouts: large draws go through tables of the mixes, small ones mix each
// pixel, and both must give the rule's values exactly.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/draw/draw_fixture.h"
#include "engine/draw/pixel_format.h"
#include "engine/effects/alpha_blend.h"
#include "engine/system/random.h"

namespace {

class AlphaTablesTest : public ScreenTest {};

uint32_t RuleChannel(uint32_t s, uint32_t d, float a, uint32_t max) {
  const float wd = 1.0f - a;
  const double v = static_cast<double>(s) * a + static_cast<double>(d) * wd;
  return v > 0.0 ? std::min(static_cast<uint32_t>(v), max) : 0;
}

uint16_t RulePixel(uint16_t s, uint16_t d, const float a[3]) {
  if (s == 0) return d;
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const uint32_t shift[3] = {f.redShift, f.greenShift, f.blueShift}, max[3] = {f.redMax, f.greenMax, f.blueMax};
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= RuleChannel((s >> shift[c]) & max[c], (d >> shift[c]) & max[c], a[c], max[c]) << shift[c];
  return static_cast<uint16_t>(out);
}

TEST_F(AlphaTablesTest, LargeAndSmallDrawsFollowTheRuleInBothLayouts) {
  struct Case {
    const char* what;
    float r, g, b;
  } cases[] = {
      {"a third", 0.333f, 0.333f, 0.333f}, {"one alpha per channel", 0.9f, 0.25f, 0.6f},
      {"opaque", 1.0f, 1.0f, 1.0f},        {"clear", 0.0f, 0.0f, 0.0f},
      {"past 1", 1.5f, 1.25f, 2.0f},       {"below 0", -0.5f, -0.25f, -1.0f},
  };
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    varnosk::RandomSeed(layout555 ? 555 : 565);
    constexpr int kW = 200, kH = 100;  // large enough for the tables
    std::vector<uint16_t> pixels(kW * kH);
    for (uint16_t& p : pixels)
      p = static_cast<uint16_t>(varnosk::RandomNext() % 8 == 0 ? 0 : varnosk::RandomNext() * 2);
    const int n = MakeObject(kW, kH, pixels);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (layout555 ? " 5-5-5" : " 5-6-5"));
      const float a[3] = {c.r, c.g, c.b};
      plat::Surface* bb = ScreenState.backBuffer;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW + 20; ++x)
          bb->pixels[y * (bb->pitch / 2) + x] = static_cast<uint16_t>(varnosk::RandomNext() * 2 + 1);
      std::vector<uint16_t> want(static_cast<size_t>(kW + 20) * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW + 20; ++x) want[y * (kW + 20) + x] = Back(x, y);
      // The whole picture, then a small piece of it again with the same
      // weights, drawn 20 pixels further right.
      const auto draw = [&](int x, int l, int t, int r, int b) {
        EXPECT_EQ(BltObjectAlphaRgb(x, 0, a[0], a[1], a[2], n, l, t, r, b), 1);
        for (int y = t; y < b; ++y)
          for (int i = l; i < r; ++i) {
            uint16_t& d = want[y * (kW + 20) + x + i - l];
            d = RulePixel(pixels[y * kW + i], d, a);
          }
      };
      draw(0, 0, 0, kW, kH);
      draw(20, 0, 0, 30, 10);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW + 20; ++x) ASSERT_EQ(Back(x, y), want[y * (kW + 20) + x]) << x << "," << y;
    }
  }
}

// Large draws at many weights, tiny and near 1 among them, rectangles whose
// widths leave a tail past whole groups of eight: every weight the large
// draws may take by integer arithmetic must still give the rule's pixels.
TEST_F(AlphaTablesTest, LargeDrawsAtManyWeightsFollowTheRule) {
  const float fixed[] = {0.3f, 0.7f, 0.1f, 0.01f, 0.001f, 1e-6f, 0.999f, 0.99999f, 0.5f, 0.2f, 0.125f, 1.0f / 3};
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    varnosk::RandomSeed(layout555 ? 5 : 6);
    constexpr int kW = 210, kH = 100;
    std::vector<uint16_t> pixels(kW * kH);
    for (uint16_t& p : pixels)
      p = static_cast<uint16_t>(varnosk::RandomNext() % 8 == 0 ? 0 : varnosk::RandomNext() * 2);
    const int n = MakeObject(kW, kH, pixels);
    for (int round = 0; round < 40; ++round) {
      float a[3];
      for (float& v : a)
        v = varnosk::RandomNext() % 3 == 0 ? fixed[varnosk::RandomNext() % 12]
                                           : static_cast<float>(varnosk::RandomNext() % 65536) / 65535.0f;
      const int r = 170 + static_cast<int>(varnosk::RandomNext() % 41);
      SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2] << " width " << r
                                      << (layout555 ? " 5-5-5" : " 5-6-5"));
      plat::Surface* bb = ScreenState.backBuffer;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          bb->pixels[y * (bb->pitch / 2) + x] = static_cast<uint16_t>(varnosk::RandomNext() * 2 + 1);
      std::vector<uint16_t> want(static_cast<size_t>(kW) * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          want[y * kW + x] = x < r ? RulePixel(pixels[y * kW + x], Back(x, y), a) : Back(x, y);
      EXPECT_EQ(BltObjectAlphaRgb(0, 0, a[0], a[1], a[2], n, 0, 0, r, kH), 1);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(Back(x, y), want[y * kW + x]) << x << "," << y;
    }
  }
}

// Any 16-bit value, every bit of it random.
uint16_t RandomPixel() { return static_cast<uint16_t>((varnosk::RandomNext() << 8) ^ varnosk::RandomNext()); }

// Weights that take each way a draw may mix: multiples of 1/2^k on both
// sides of the 16-bit lanes' limit, weights that are no such multiple, tiny
// ones, ones whose 1 - alpha rounds up past 1 - alpha, and ones outside 0..1.
std::vector<float> ManyWeights() {
  std::vector<float> w = {0.0f,
                          1.0f,
                          0.5f,
                          0.3f,
                          0.7f,
                          0.1f,
                          1.0f / 3,
                          0x1p-20f,
                          0x1p-30f,
                          1e-30f,
                          std::numeric_limits<float>::denorm_min(),
                          1.0f - 0x1p-24f,
                          0.99999f,
                          1.5f,
                          2.0f,
                          -0.5f,
                          -1.0f,
                          1000.0f,
                          -1000.0f};
  for (int k = 1; k <= 13; ++k) {
    const float unit = std::ldexp(1.0f, -k);
    w.push_back(unit);
    w.push_back(1.0f - unit);
    w.push_back(static_cast<float>(varnosk::RandomNext() % (1 << k) | 1) * unit);
  }
  int roundedUp = 0;
  for (int m = (1 << 23) + 1; roundedUp < 4; m += 2) {
    const float a = std::ldexp(static_cast<float>(m), -25);
    if (static_cast<double>(a) + static_cast<double>(1.0f - a) > 1.0) w.push_back(a), ++roundedUp;
  }
  for (int i = 0; i < 8; ++i) w.push_back(static_cast<float>(varnosk::RandomNext()) / 32767.0f);
  return w;
}

// Random pictures over random backgrounds at random weights per channel,
// in rectangles large and small whose widths are seldom whole groups of
// sixteen, drawn at odd places: every pixel is the rule's.
TEST_F(AlphaTablesTest, DrawsAtManyWeightsAndWidthsFollowTheRuleInBothLayouts) {
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    varnosk::RandomSeed(layout555 ? 1555 : 1565);
    const std::vector<float> weights = ManyWeights();
    constexpr int kW = 230, kH = 96;
    std::vector<uint16_t> pixels(kW * kH);
    for (uint16_t& p : pixels) p = varnosk::RandomNext() % 6 == 0 ? 0 : RandomPixel();
    const int n = MakeObject(kW, kH, pixels);
    plat::Surface* bb = ScreenState.backBuffer;
    std::vector<uint16_t> want(static_cast<size_t>(bb->width) * bb->height);
    for (int y = 0; y < bb->height; ++y)
      for (int x = 0; x < bb->width; ++x) want[y * bb->width + x] = bb->pixels[y * (bb->pitch / 2) + x] = RandomPixel();
    for (int round = 0; round < 3 * static_cast<int>(weights.size()); ++round) {
      float a[3];
      if (round < static_cast<int>(weights.size())) {
        a[0] = a[1] = a[2] = weights[round];
      } else {
        for (float& v : a) v = weights[varnosk::RandomNext() % weights.size()];
      }
      const bool large = round % 4 != 3;
      const int w = large ? 150 + varnosk::RandomNext() % 81 : 1 + varnosk::RandomNext() % 40;
      const int h = large ? 80 + varnosk::RandomNext() % 17 : 1 + varnosk::RandomNext() % 20;
      const int l = varnosk::RandomNext() % (kW - w + 1), t = varnosk::RandomNext() % (kH - h + 1);
      const int x = varnosk::RandomNext() % (bb->width - w), y = varnosk::RandomNext() % (bb->height - h);
      SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2] << " " << w << "x" << h
                                      << (layout555 ? " 5-5-5" : " 5-6-5"));
      ASSERT_EQ(BltObjectAlphaRgb(x, y, a[0], a[1], a[2], n, l, t, l + w, t + h), 1);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          uint16_t& d = want[(y + row) * bb->width + x + col];
          d = RulePixel(pixels[(t + row) * kW + l + col], d, a);
        }
      for (int yy = 0; yy < bb->height; ++yy)
        for (int xx = 0; xx < bb->width; ++xx) ASSERT_EQ(Back(xx, yy), want[yy * bb->width + xx]) << xx << "," << yy;
    }
  }
}

// Weights so large that the mix leaves every range: each channel goes to
// its top where the heavier weighted side is the larger and to 0
// elsewhere, never into the next channel; in a large draw and a small one.
TEST_F(AlphaTablesTest, HugeWeightsStayInsideTheChannels) {
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    varnosk::RandomSeed(7);
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    const uint32_t shift[3] = {f.redShift, f.greenShift, f.blueShift}, max[3] = {f.redMax, f.greenMax, f.blueMax};
    constexpr int kW = 200, kH = 100;
    std::vector<uint16_t> pixels(kW * kH);
    for (uint16_t& p : pixels) p = RandomPixel() | 1;
    const int n = MakeObject(kW, kH, pixels);
    struct Case {
      float alpha;
      int w, h;
    } cases[] = {{1e9f, kW, kH}, {-1e9f, 13, 11}, {3e38f, kW, kH}, {-3e38f, 13, 11}};
    plat::Surface* bb = ScreenState.backBuffer;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.alpha << (layout555 ? " 5-5-5" : " 5-6-5"));
      std::vector<uint16_t> back(kW * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) back[y * kW + x] = bb->pixels[y * (bb->pitch / 2) + x] = RandomPixel();
      ASSERT_EQ(BltObjectAlpha(0, 0, c.alpha, n, 0, 0, c.w, c.h), 1);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          uint32_t expect = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const uint32_t s = (pixels[y * kW + x] >> shift[ch]) & max[ch],
                           d = (back[y * kW + x] >> shift[ch]) & max[ch];
            expect |= ((c.alpha > 0 ? s > d : d > s) ? max[ch] : 0) << shift[ch];
          }
          ASSERT_EQ(Back(x, y), expect) << x << "," << y;
        }
    }
  }
}

// Every pair of source and destination channel values in one draw, at
// many weights with all the bits of a float in play, one per channel: each
// channel of the picture counts along the row, of the background down the
// columns (offset per channel, so no source pixel is 0).
TEST_F(AlphaTablesTest, EveryChannelPairFollowsTheRuleAtRandomWeights) {
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    varnosk::RandomSeed(layout555 ? 9555 : 9565);
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    const uint32_t shift[3] = {f.redShift, f.greenShift, f.blueShift}, max[3] = {f.redMax, f.greenMax, f.blueMax};
    const auto pixel = [&](int v) {
      uint32_t p = 0;
      for (int c = 0; c < 3; ++c) p |= ((v + c) % (max[c] + 1)) << shift[c];
      return static_cast<uint16_t>(p);
    };
    constexpr int kW = 71, kH = 64;  // a tail past whole groups of sixteen
    std::vector<uint16_t> pixels(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels[y * kW + x] = pixel(x);
    const int n = MakeObject(kW, kH, pixels);
    plat::Surface* bb = ScreenState.backBuffer;
    for (int round = 0; round < 300; ++round) {
      float a[3];
      for (float& v : a) {
        const int mantissa = (varnosk::RandomNext() << 9 ^ varnosk::RandomNext()) & 0xFFFFFF;
        v = std::ldexp(static_cast<float>(mantissa), -24 - static_cast<int>(varnosk::RandomNext() % 6));
      }
      // Near p/q, where a product of alpha and a channel difference lies
      // close to a whole number and the rounding of 1 - alpha decides.
      if (round % 4 == 1) {
        const int q = 2 + static_cast<int>(varnosk::RandomNext() % 62), p = varnosk::RandomNext() % (q + 1);
        a[1] = static_cast<float>(p) / static_cast<float>(q);
        for (int step = varnosk::RandomNext() % 5 - 2; step != 0; step += step > 0 ? -1 : 1)
          a[1] = std::nextafter(a[1], step > 0 ? 2.0f : -1.0f);
      }
      if (round % 3 == 0) a[1] = a[2] = a[0];
      SCOPED_TRACE(testing::Message() << std::hexfloat << a[0] << " " << a[1] << " " << a[2]
                                      << (layout555 ? " 5-5-5" : " 5-6-5"));
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) bb->pixels[y * (bb->pitch / 2) + x] = pixel(y);
      ASSERT_EQ(BltObjectAlphaRgb(0, 0, a[0], a[1], a[2], n, 0, 0, kW, kH), 1);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(Back(x, y), RulePixel(pixel(x), pixel(y), a)) << x << "," << y;
    }
  }
}

}  // namespace
