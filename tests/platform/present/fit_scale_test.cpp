// The CPU fit scale against the two-pass rule computed in floating point:
// nearest-neighbour up to the whole multiple, then linear (two taps per
// axis, centres aligned, edges clamped) down to the fit rectangle, on the
// fit sizes of common displays, in both pixel layouts and on both paths.
#include "platform/present/fit_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrameW = 640, kFrameH = 480;

struct Layout {
  const char* name;
  plat::PixelMasks masks;
  int shift[3];  // blue, green, red
  int max[3];
};
constexpr Layout kLayouts[] = {
    {"5-6-5", plat::kMasks565, {0, 5, 11}, {31, 63, 31}},
    {"5-5-5", plat::kMasks555, {0, 5, 10}, {31, 31, 31}},
};

// Noise: neighbours differ as much as they can, so every weight shows.
std::vector<uint16_t> NoiseFrame(int w, int h, uint32_t seed) {
  std::vector<uint16_t> f(static_cast<size_t>(w) * h);
  for (uint16_t& p : f) {
    seed = seed * 1664525u + 1013904223u;
    p = static_cast<uint16_t>(seed >> 16);
  }
  return f;
}

// The two-pass rule on one axis: output pixel i samples the whole-multiple
// picture (S = n * k pixels) at its centre, between two of its pixels.
struct Tap {
  int a, b;  // source pixels
  double f;  // weight of b
};
Tap RuleTap(int i, int n, int len, int k) {
  const double s = static_cast<double>(n) * k;
  const double u = (i + 0.5) * s / len - 0.5;
  const double i0 = std::floor(u);
  auto texel = [&](double j) { return static_cast<int>(std::clamp(j, 0.0, s - 1)) / k; };
  return {texel(i0), texel(i0 + 1), u - i0};
}

// The rule's picture, 8-bit channel values (blue, green, red) as doubles.
std::vector<double> Reference(const std::vector<uint16_t>& frame, int fw, int fh, const Layout& lay,
                              const plat::FitPlacement& fit) {
  std::vector<double> levels(frame.size() * 3);
  for (size_t i = 0; i < frame.size(); ++i)
    for (int c = 0; c < 3; ++c) levels[i * 3 + c] = ((frame[i] >> lay.shift[c]) & lay.max[c]) * 255.0 / lay.max[c];
  std::vector<Tap> across(fit.width);
  for (int x = 0; x < fit.width; ++x) across[x] = RuleTap(x, fw, fit.width, fit.wholeScale);
  std::vector<double> out(static_cast<size_t>(fit.width) * fit.height * 3);
  double* o = out.data();
  for (int y = 0; y < fit.height; ++y) {
    const Tap dn = RuleTap(y, fh, fit.height, fit.wholeScale);
    const double* top = levels.data() + static_cast<size_t>(dn.a) * fw * 3;
    const double* bottom = levels.data() + static_cast<size_t>(dn.b) * fw * 3;
    for (const Tap& ac : across) {
      for (int c = 0; c < 3; ++c) {
        const double t = top[ac.a * 3 + c] * (1 - ac.f) + top[ac.b * 3 + c] * ac.f;
        const double b = bottom[ac.a * 3 + c] * (1 - ac.f) + bottom[ac.b * 3 + c] * ac.f;
        *o++ = t * (1 - dn.f) + b * dn.f;
      }
    }
  }
  return out;
}

// The tiers with kernels of their own: the scalar rule and AVX2.
bool CpuHasAvx2() { return plat::CpuVectorTier() >= plat::VectorTier::kAvx2; }
std::vector<plat::VectorTier> Paths() {
  std::vector<plat::VectorTier> p{plat::VectorTier::kScalar};
  if (CpuHasAvx2()) p.push_back(plat::VectorTier::kAvx2);
  return p;
}
const char* PathName(plat::VectorTier p) { return plat::VectorTierName(p); }

// Rows are written with a gap after them that must stay untouched.
constexpr int kGap = 5;
constexpr uint32_t kCanary = 0xDEADBEEF;

struct Scaled {
  std::vector<uint32_t> pixels;
  int pitchPixels;
};
Scaled RunScale(plat::FitScaler& s, const std::vector<uint16_t>& frame, int fw, plat::VectorTier path) {
  Scaled r{std::vector<uint32_t>(static_cast<size_t>(s.OutWidth() + kGap) * s.OutHeight(), kCanary),
           s.OutWidth() + kGap};
  s.Scale(frame.data(), fw * 2, r.pixels.data(), r.pitchPixels * 4, path);
  return r;
}

TEST(FitScaler, MatchesTheTwoPassRuleOnCommonDisplays) {
  struct Case {
    int outW, outH;
  };
  const Case cases[] = {
      {1024, 768},  {1280, 720},  {1366, 768},  {1920, 1080},
      {2560, 1440}, {3840, 2160}, {1280, 1024},  // a whole multiple (1280x960): nearest only
      {320, 200},                                // smaller than the frame: linear down from the frame itself
  };
  const std::vector<uint16_t> frame = NoiseFrame(kFrameW, kFrameH, 7);
  for (const Case& c : cases) {
    const plat::FitPlacement fit = plat::FitFrame(c.outW, c.outH, kFrameW, kFrameH);
    for (const Layout& lay : kLayouts) {
      const std::vector<double> want = Reference(frame, kFrameW, kFrameH, lay, fit);
      plat::FitScaler s;
      ASSERT_TRUE(s.Prepare(kFrameW, kFrameH, lay.masks, fit));
      ASSERT_EQ(s.OutWidth(), fit.width);
      ASSERT_EQ(s.OutHeight(), fit.height);
      for (plat::VectorTier path : Paths()) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " " << lay.name << " " << PathName(path));
        const Scaled got = RunScale(s, frame, kFrameW, path);
        double worst = 0;
        int worstX = 0, worstY = 0, overGap = 0;
        const double* w = want.data();
        for (int y = 0; y < fit.height; ++y) {
          const uint32_t* row = &got.pixels[static_cast<size_t>(y) * got.pitchPixels];
          for (int x = 0; x < fit.width; ++x, w += 3) {
            for (int ch = 0; ch < 3; ++ch) {
              const double d = std::abs(static_cast<double>((row[x] >> (8 * ch)) & 0xFF) - w[ch]);
              if (d > worst) worst = d, worstX = x, worstY = y;
            }
            if ((row[x] >> 24) != 0) ++overGap;  // the unused top byte is 0
          }
          for (int x = fit.width; x < got.pitchPixels; ++x) overGap += row[x] != kCanary;
        }
        EXPECT_LE(worst, 2.0) << "at " << worstX << "," << worstY;
        EXPECT_EQ(overGap, 0);
      }
    }
  }
}

// The scale runs its AVX2 kernels at the tiers from AVX2 up, where the CPU
// has them, and at no other: the present follows the draw code's tier.
TEST(FitScaler, RunsTheKernelsOfTheTier) {
  for (int t = 0; t < plat::kVectorTiers; ++t) {
    const auto tier = static_cast<plat::VectorTier>(t);
    EXPECT_EQ(plat::FitScaleRunsAvx2(tier), tier >= plat::VectorTier::kAvx2 && CpuHasAvx2())
        << plat::VectorTierName(tier);
  }
  EXPECT_EQ(plat::FitScaleRunsAvx2(), plat::UseAvx2());
}

// Both paths compute the same integers, so they agree to the bit; odd
// widths take the vector loops' remainders too.
TEST(FitScaler, VectorPathAgreesWithPlainPath) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  struct Case {
    int frameW, frameH, outW, outH;
  };
  const Case cases[] = {{640, 480, 1366, 768}, {640, 480, 3840, 2160}, {37, 23, 301, 97}, {5, 3, 7, 5}};
  for (const Case& c : cases) {
    const plat::FitPlacement fit = plat::FitFrame(c.outW, c.outH, c.frameW, c.frameH);
    const std::vector<uint16_t> frame = NoiseFrame(c.frameW, c.frameH, 99);
    for (const Layout& lay : kLayouts) {
      SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " to " << c.outW << "x" << c.outH << " "
                                      << lay.name);
      plat::FitScaler s;
      ASSERT_TRUE(s.Prepare(c.frameW, c.frameH, lay.masks, fit));
      const Scaled plain = RunScale(s, frame, c.frameW, plat::VectorTier::kScalar);
      const Scaled vector = RunScale(s, frame, c.frameW, plat::VectorTier::kAvx2);
      EXPECT_TRUE(plain.pixels == vector.pixels);
    }
  }
}

// A flat colour stays that colour, each channel at its nearest 8-bit value:
// full intensity is 255, not 254.
TEST(FitScaler, FlatColoursKeepTheirNearestEightBitValue) {
  const plat::FitPlacement fit = plat::FitFrame(40, 30, 16, 12);
  for (const Layout& lay : kLayouts) {
    plat::FitScaler s;
    ASSERT_TRUE(s.Prepare(16, 12, lay.masks, fit));
    for (int v = 0; v <= 63; ++v) {
      int want[3];
      uint16_t p = 0;
      for (int c = 0; c < 3; ++c) {
        const int level = std::min(v, lay.max[c]);
        p = static_cast<uint16_t>(p | level << lay.shift[c]);
        want[c] = static_cast<int>(std::lround(level * 255.0 / lay.max[c]));
      }
      const uint32_t pixel = static_cast<uint32_t>(want[0] | want[1] << 8 | want[2] << 16);
      const std::vector<uint16_t> frame(16 * 12, p);
      for (plat::VectorTier path : Paths()) {
        const Scaled got = RunScale(s, frame, 16, path);
        for (int y = 0; y < s.OutHeight(); ++y)
          for (int x = 0; x < s.OutWidth(); ++x)
            ASSERT_EQ(got.pixels[static_cast<size_t>(y) * got.pitchPixels + x], pixel)
                << lay.name << " level " << v << " " << PathName(path) << " at " << x << "," << y;
      }
    }
  }
}

TEST(FitScaler, RefusesWhatItCannotScale) {
  struct Case {
    int frameW, frameH;
    plat::PixelMasks masks;
    plat::FitPlacement fit;
  };
  const Case cases[] = {
      {640, 480, plat::kMasks565, {0, 0, 0, 480, 1, false}},       // empty fit
      {0, 480, plat::kMasks565, {0, 0, 640, 480, 1, false}},       // empty frame
      {640, 480, plat::kMasks565, {0, 0, 640, 480, 0, false}},     // no whole multiple
      {640, 480, plat::kMasks565, {0, 0, 20000, 480, 1, true}},    // wider than any surface
      {640, 480, {0xF00, 0xF0, 0xF}, {0, 0, 640, 480, 1, false}},  // a layout it does not know
  };
  for (const Case& c : cases) {
    plat::FitScaler s;
    EXPECT_FALSE(s.Prepare(c.frameW, c.frameH, c.masks, c.fit));
    EXPECT_FALSE(s.Prepared());
    uint32_t out = kCanary;
    const uint16_t frame[1] = {0xFFFF};
    s.Scale(frame, 2, &out, 4);  // does nothing
    EXPECT_EQ(out, kCanary);
  }
}

}  // namespace
