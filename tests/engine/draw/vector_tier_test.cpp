// The vector tier: what VARNOSK_ISA leaves of the CPU's tier, and that the
// tier a run asked for is the one its kernels use.
#include "engine/draw/vector_tier.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/present/fit_scale.h"

namespace {

constexpr VectorTier kPlain = VectorTier::kPlain, kAvx2 = VectorTier::kAvx2, kAvx512 = VectorTier::kAvx512;

TEST(VectorTierSetting, LowersTheCpuTierButNeverRaisesIt) {
  struct Case {
    const char* value;
    VectorTier cpu, want;
  };
  const Case cases[] = {
      {nullptr, kAvx512, kAvx512}, {"", kAvx2, kAvx2},           {"plain", kAvx512, kPlain},
      {"avx2", kAvx512, kAvx2},    {"avx512", kAvx512, kAvx512}, {"avx512", kAvx2, kAvx2},
      {"avx512", kPlain, kPlain},  {"avx2", kPlain, kPlain},     {"plain", kPlain, kPlain},
  };
  for (const Case& c : cases) {
    VectorTier got = VectorTier::kAvx512;
    EXPECT_TRUE(TierFromSetting(c.value, c.cpu, &got)) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(got, c.want) << (c.value ? c.value : "(unset)") << " on " << VectorTierName(c.cpu);
  }
}

TEST(VectorTierSetting, RefusesWhatNamesNoTier) {
  for (const char* value : {"AVX2", "Plain", "sse2", "avx", "avx512f", " plain", "avx2 ", "avx2,avx512", "0"}) {
    VectorTier got = VectorTier::kAvx2;
    EXPECT_FALSE(TierFromSetting(value, VectorTier::kAvx512, &got)) << value;
    EXPECT_EQ(got, VectorTier::kAvx2) << value << ": left as it was";
  }
}

// The test runs name their tier; each must get it, or the run would test
// another tier's kernels under its name.
TEST(VectorTierInUse, IsTheTierTheRunAskedFor) {
  const char* asked = std::getenv("VARNOSK_ISA");
  if (asked == nullptr || *asked == '\0') {
    EXPECT_EQ(DrawVectorTier, CpuVectorTier());
    return;
  }
  EXPECT_STREQ(VectorTierName(DrawVectorTier), asked) << "this CPU's best: " << VectorTierName(CpuVectorTier());
}

// The present's fit scale takes AVX2 only where the draw tier does.
TEST(VectorTierInUse, TheFitScaleFollowsTheTier) {
  EXPECT_EQ(plat::BestScalePath() == plat::ScalePath::kAvx2, UseAvx2() && plat::Avx2ScaleAvailable());
}

}  // namespace
