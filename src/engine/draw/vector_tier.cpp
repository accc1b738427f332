// The start-up choice of the draw kernels' vector tier.
#include "engine/draw/vector_tier.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cpu_features.h"
#include "platform/present/fit_scale.h"

namespace {

constexpr const char* kTierNames[] = {"plain", "avx2", "avx512"};

// A setting that names no tier stops the program before it does anything,
// rather than leave a test run or a player on kernels they did not ask for.
VectorTier ChooseAtStart() {
  const char* value = std::getenv("VARNOSK_ISA");
  VectorTier tier = VectorTier::kPlain;
  if (!TierFromSetting(value, CpuVectorTier(), &tier)) {
    std::fprintf(stderr, "VARNOSK: VARNOSK_ISA=%s is not a vector tier: VARNOSK_ISA takes plain, avx2 or avx512\n",
                 value);
    std::exit(2);
  }
  // The present's fit scale follows the same choice.
  plat::LimitScalePath(tier >= VectorTier::kAvx2 ? plat::ScalePath::kAvx2 : plat::ScalePath::kPlain);
  return tier;
}

}  // namespace

namespace {
VectorTier DrawTierInUse = ChooseAtStart();
}  // namespace
const VectorTier& DrawVectorTier = DrawTierInUse;

void SetDrawVectorTierForMeasuring(VectorTier tier) { DrawTierInUse = std::min(tier, CpuVectorTier()); }

VectorTier CpuVectorTier() {
#if defined(VARNOSK_X86_VECTORS)
  const plat::CpuFeatures& cpu = plat::CpuVectorFeatures();
  if (cpu.avx512) return VectorTier::kAvx512;
  return cpu.avx2 ? VectorTier::kAvx2 : VectorTier::kPlain;
#else
  return VectorTier::kPlain;  // the vector kernels are built for x86-64 only
#endif
}

const char* VectorTierName(VectorTier tier) { return kTierNames[static_cast<int>(tier)]; }

bool TierFromSetting(const char* value, VectorTier cpu, VectorTier* out) {
  if (value == nullptr || *value == '\0') {
    *out = cpu;
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(value, kTierNames[i]) == 0) {
      *out = std::min(cpu, static_cast<VectorTier>(i));
      return true;
    }
  }
  return false;
}
