// The vector tier: what VARNOSK_ISA leaves of the CPU's tier, that the tier
// a run asked for is the one its kernels use, and how a module's table of
// rows resolves a tier without a row of its own.
#include "platform/vector_tier.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tier_rows.h"

namespace {

using plat::VectorTier;
constexpr VectorTier kScalar = VectorTier::kScalar, kPlain = VectorTier::kPlain, kAvx2 = VectorTier::kAvx2;

// "avx512", the name of the AVX-512 tier that was, is the AVX2 tier.
TEST(VectorTierSetting, LowersTheCpuTierButNeverRaisesIt) {
  struct Case {
    const char* value;
    VectorTier cpu, want;
  };
  const Case cases[] = {
      {nullptr, kAvx2, kAvx2},     {"", kPlain, kPlain},      {"plain", kAvx2, kPlain},   {"avx2", kAvx2, kAvx2},
      {"avx2", kPlain, kPlain},    {"plain", kPlain, kPlain}, {"scalar", kAvx2, kScalar}, {"scalar", kPlain, kScalar},
      {"plain", kScalar, kScalar}, {"avx512", kAvx2, kAvx2},  {"avx512", kPlain, kPlain}, {"avx512", kScalar, kScalar},
  };
  for (const Case& c : cases) {
    VectorTier got = plat::VectorTier::kScalar;
    EXPECT_TRUE(plat::TierFromSetting(c.value, c.cpu, &got)) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(got, c.want) << (c.value ? c.value : "(unset)") << " on " << plat::VectorTierName(c.cpu);
  }
}

TEST(VectorTierSetting, RefusesWhatNamesNoTier) {
  for (const char* value : {"AVX2", "Plain", "sse2", "avx", "avx512f", "AVX512", " plain", "avx2 ", "avx2,avx512", "0",
                            "Scalar", "scalar "}) {
    VectorTier got = plat::VectorTier::kPlain;
    EXPECT_FALSE(plat::TierFromSetting(value, plat::VectorTier::kAvx2, &got)) << value;
    EXPECT_EQ(got, plat::VectorTier::kPlain) << value << ": left as it was";
  }
}

// The test runs name their tier; each must get it, or the run would test
// another tier's kernels under its name. A run that asks for avx512 (the
// AVX-512 tier that was) gets the AVX2 tier where the CPU has it.
TEST(VectorTierInUse, IsTheTierTheRunAskedFor) {
  const char* asked = std::getenv("VARNOSK_ISA");
  if (asked == nullptr || *asked == '\0') {
    EXPECT_EQ(plat::VectorTierInUse, plat::CpuVectorTier());
    return;
  }
  const std::string want =
      std::string(asked) != "avx512" ? asked : plat::VectorTierName(std::min(plat::CpuVectorTier(), kAvx2));
  EXPECT_EQ(plat::VectorTierName(plat::VectorTierInUse), want)
      << "this CPU's best: " << plat::VectorTierName(plat::CpuVectorTier());
}

// The same in a run of this binary started with VARNOSK_ISA=avx512, as a
// player may have it set: the run starts, at the AVX2 tier.
TEST(VectorTierInUse, Avx512IsTakenAsTheAvx2Tier) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command =
      "VARNOSK_ISA=avx512 '" + self + "' --gtest_filter=VectorTierInUse.IsTheTierTheRunAskedFor 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string printed;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) printed.append(buffer, n);
  const int status = pclose(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
  EXPECT_NE(printed.find("[  PASSED  ] 1 test."), std::string::npos) << printed;
}

// A tier without a row of its own runs the nearest one below it; the
// scalar row is always there.
TEST(TierRows, ATierWithoutARowTakesTheRowBelow) {
  struct Row {
    int id;
  };
  static constexpr Row kScalarRow{0}, kPlainRow{1}, kAvx2Row{2};
  struct Case {
    const char* rows;
    plat::TierRows<Row>::Own own;
    int want[plat::kVectorTiers];  // by tier, scalar first
  };
  const Case cases[] = {
      {"scalar alone", {.scalar = &kScalarRow}, {0, 0, 0}},
      {"scalar and avx2", {.scalar = &kScalarRow, .avx2 = &kAvx2Row}, {0, 0, 2}},
      {"scalar and plain", {.scalar = &kScalarRow, .plain = &kPlainRow}, {0, 1, 1}},
      {"every tier", {&kScalarRow, &kPlainRow, &kAvx2Row}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    const plat::TierRows<Row> rows(c.own);
    for (int t = 0; t < plat::kVectorTiers; ++t)
      EXPECT_EQ(rows.At(static_cast<plat::VectorTier>(t)).id, c.want[t])
          << c.rows << " at " << plat::VectorTierName(static_cast<plat::VectorTier>(t));
  }
}

}  // namespace
