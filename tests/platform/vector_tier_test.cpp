// The vector tier: what VARNOSK_ISA leaves of the CPU's tier, that the tier
// a run asked for is the one its kernels use, and how a module's table of
// rows resolves a tier without a row of its own.
#include "platform/vector_tier.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/tier_rows.h"

namespace {

using plat::VectorTier;
constexpr VectorTier kScalar = VectorTier::kScalar, kPlain = VectorTier::kPlain, kAvx2 = VectorTier::kAvx2,
                     kAvx512 = VectorTier::kAvx512;

TEST(VectorTierSetting, LowersTheCpuTierButNeverRaisesIt) {
  struct Case {
    const char* value;
    VectorTier cpu, want;
  };
  const Case cases[] = {
      {nullptr, kAvx512, kAvx512},  {"", kAvx2, kAvx2},           {"plain", kAvx512, kPlain},
      {"avx2", kAvx512, kAvx2},     {"avx512", kAvx512, kAvx512}, {"avx512", kAvx2, kAvx2},
      {"avx512", kPlain, kPlain},   {"avx2", kPlain, kPlain},     {"plain", kPlain, kPlain},
      {"scalar", kAvx512, kScalar}, {"scalar", kPlain, kScalar},  {"plain", kScalar, kScalar},
  };
  for (const Case& c : cases) {
    VectorTier got = plat::VectorTier::kAvx512;
    EXPECT_TRUE(plat::TierFromSetting(c.value, c.cpu, &got)) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(got, c.want) << (c.value ? c.value : "(unset)") << " on " << plat::VectorTierName(c.cpu);
  }
}

TEST(VectorTierSetting, RefusesWhatNamesNoTier) {
  for (const char* value :
       {"AVX2", "Plain", "sse2", "avx", "avx512f", " plain", "avx2 ", "avx2,avx512", "0", "Scalar", "scalar "}) {
    VectorTier got = plat::VectorTier::kAvx2;
    EXPECT_FALSE(plat::TierFromSetting(value, plat::VectorTier::kAvx512, &got)) << value;
    EXPECT_EQ(got, plat::VectorTier::kAvx2) << value << ": left as it was";
  }
}

// The test runs name their tier; each must get it, or the run would test
// another tier's kernels under its name.
TEST(VectorTierInUse, IsTheTierTheRunAskedFor) {
  const char* asked = std::getenv("VARNOSK_ISA");
  if (asked == nullptr || *asked == '\0') {
    EXPECT_EQ(plat::VectorTierInUse, plat::CpuVectorTier());
    return;
  }
  EXPECT_STREQ(plat::VectorTierName(plat::VectorTierInUse), asked)
      << "this CPU's best: " << plat::VectorTierName(plat::CpuVectorTier());
}

// A tier without a row of its own runs the nearest one below it; the
// scalar row is always there.
TEST(TierRows, ATierWithoutARowTakesTheRowBelow) {
  struct Row {
    int id;
  };
  static constexpr Row kScalarRow{0}, kPlainRow{1}, kAvx2Row{2}, kAvx512Row{3};
  struct Case {
    const char* rows;
    plat::TierRows<Row>::Own own;
    int want[plat::kVectorTiers];  // by tier, scalar first
  };
  const Case cases[] = {
      {"scalar alone", {.scalar = &kScalarRow}, {0, 0, 0, 0}},
      {"scalar and avx2", {.scalar = &kScalarRow, .avx2 = &kAvx2Row}, {0, 0, 2, 2}},
      {"scalar and plain", {.scalar = &kScalarRow, .plain = &kPlainRow}, {0, 1, 1, 1}},
      {"all but avx2", {.scalar = &kScalarRow, .plain = &kPlainRow, .avx512 = &kAvx512Row}, {0, 1, 1, 3}},
      {"every tier", {&kScalarRow, &kPlainRow, &kAvx2Row, &kAvx512Row}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const plat::TierRows<Row> rows(c.own);
    for (int t = 0; t < plat::kVectorTiers; ++t)
      EXPECT_EQ(rows.At(static_cast<plat::VectorTier>(t)).id, c.want[t])
          << c.rows << " at " << plat::VectorTierName(static_cast<plat::VectorTier>(t));
  }
}

}  // namespace
