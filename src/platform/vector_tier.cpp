// The start-up choice of the vector tier, read once from the CPU and
// VARNOSK_ISA for the draw code and the present alike.
#include "platform/vector_tier.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cpu_features.h"
#include "platform/system/timing_trace.h"
#include "platform/visible_text.h"

namespace plat {
namespace {

constexpr const char* kTierNames[kVectorTiers] = {"scalar", "plain", "avx2"};

// What VARNOSK_ISA takes: each tier's name, and "avx512", the AVX-512 tier
// that was, for the AVX2 tier that took its place.
struct Setting {
  const char* value;
  VectorTier tier;
};
constexpr Setting kSettings[] = {
    {"scalar", VectorTier::kScalar},
    {"plain", VectorTier::kPlain},
    {"avx2", VectorTier::kAvx2},
    {"avx512", VectorTier::kAvx2},
};

// The tier a valid setting names, whatever the CPU runs.
VectorTier TierNamed(const char* value) {
  for (const Setting& s : kSettings)
    if (std::strcmp(value, s.value) == 0) return s.tier;
  return VectorTier::kScalar;
}

// A setting that names no tier stops the program before it does anything,
// rather than leave a test run or a player on kernels they did not ask for.
VectorTier ChooseAtStart() {
  const char* value = std::getenv("VARNOSK_ISA");
  VectorTier tier = VectorTier::kScalar;
  if (!TierFromSetting(value, CpuVectorTier(), &tier)) {
    std::fprintf(stderr, "VARNOSK: VARNOSK_ISA=%s is not a vector tier: VARNOSK_ISA takes scalar, plain or avx2\n",
                 VisibleName(value ? value : "").c_str());
    std::exit(2);
  }
  const std::string how =
      value == nullptr || *value == 0
          ? std::string(value == nullptr ? "VARNOSK_ISA unset" : "VARNOSK_ISA empty, as if unset") + ": the CPU's best"
      : tier < TierNamed(value) ? "VARNOSK_ISA=" + std::string(value) + ", above what the CPU runs: the CPU's best"
                                : "VARNOSK_ISA=" + std::string(value);
  NoteVectorTier(VectorTierName(tier), how.c_str());
  return tier;
}

VectorTier TierInUse = ChooseAtStart();

}  // namespace

const VectorTier& VectorTierInUse = TierInUse;

void SetVectorTierForMeasuring(VectorTier tier) { TierInUse = std::min(tier, CpuVectorTier()); }

VectorTier CpuVectorTier() {
#if defined(VARNOSK_X86_VECTORS)
  return CpuVectorFeatures().avx2 ? VectorTier::kAvx2 : VectorTier::kPlain;
#else
  return VectorTier::kScalar;  // the vector kernels are built for x86-64 only
#endif
}

const char* VectorTierName(VectorTier tier) { return kTierNames[static_cast<int>(tier)]; }

bool TierFromSetting(const char* value, VectorTier cpu, VectorTier* out) {
  if (value == nullptr || *value == '\0') {
    *out = cpu;
    return true;
  }
  for (const Setting& s : kSettings) {
    if (std::strcmp(value, s.value) == 0) {
      *out = std::min(cpu, s.tier);
      return true;
    }
  }
  return false;
}

}  // namespace plat
