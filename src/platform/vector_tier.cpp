// The start-up choice of the vector tier, read once from the CPU and
// VARNOSK_ISA for the draw code and the present alike.
#include "platform/vector_tier.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cpu_features.h"
#include "platform/visible_text.h"

namespace plat {
namespace {

constexpr const char* kTierNames[kVectorTiers] = {"scalar", "plain", "avx2", "avx512"};

// A setting that names no tier stops the program before it does anything,
// rather than leave a test run or a player on kernels they did not ask for.
VectorTier ChooseAtStart() {
  const char* value = std::getenv("VARNOSK_ISA");
  VectorTier tier = VectorTier::kScalar;
  if (!TierFromSetting(value, CpuVectorTier(), &tier)) {
    std::fprintf(stderr,
                 "VARNOSK: VARNOSK_ISA=%s is not a vector tier: VARNOSK_ISA takes scalar, plain, avx2 or avx512\n",
                 VisibleName(value ? value : "").c_str());
    std::exit(2);
  }
  return tier;
}

VectorTier TierInUse = ChooseAtStart();

}  // namespace

const VectorTier& VectorTierInUse = TierInUse;

void SetVectorTierForMeasuring(VectorTier tier) { TierInUse = std::min(tier, CpuVectorTier()); }

VectorTier CpuVectorTier() {
#if defined(VARNOSK_X86_VECTORS)
  const CpuFeatures& cpu = CpuVectorFeatures();
  if (cpu.avx512) return VectorTier::kAvx512;
  return cpu.avx2 ? VectorTier::kAvx2 : VectorTier::kPlain;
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
  for (int i = 0; i < kVectorTiers; ++i) {
    if (std::strcmp(value, kTierNames[i]) == 0) {
      *out = std::min(cpu, static_cast<VectorTier>(i));
      return true;
    }
  }
  return false;
}

}  // namespace plat
