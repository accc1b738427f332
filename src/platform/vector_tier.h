// The vector tier every kernel runs at, the draw code's and the present's
// alike, chosen once at start: the best the CPU has, lowered by VARNOSK_ISA
// (scalar, plain or avx2) but never raised. Also the one home of the
// guard and the attribute macros of the tiers' kernels; a module picks its
// row of kernels for the tier through platform/tier_rows.h.
#pragma once

#include <cstdint>

// The vector kernels are x86-64 code; SSE2 is part of its baseline.
#if defined(__x86_64__)
#define VARNOSK_X86_VECTORS 1
#include <immintrin.h>
#endif

#define VARNOSK_ALWAYS_INLINE inline __attribute__((always_inline))
// Functions built for a tier, called only when the tier in use reaches it.
#define VARNOSK_AVX2 __attribute__((target("avx2")))
// The same, for helpers that must be inlined into functions of their tier.
#define VARNOSK_AVX2_INLINE VARNOSK_AVX2 VARNOSK_ALWAYS_INLINE

namespace plat {

// kScalar runs each module's rule alone, one pixel at a time, the reference
// every other tier is held to; kPlain is x86-64's baseline (SSE2). A CPU
// with AVX-512 runs kAvx2: no kernel of 64-byte vectors ran faster than the
// AVX2 one on every CPU that has them.
enum class VectorTier : uint8_t { kScalar, kPlain, kAvx2 };
constexpr int kVectorTiers = 3;

// The tier in use; kScalar until the start-up has chosen it.
extern const VectorTier& VectorTierInUse;
// For the benchmarks that measure every tier's kernels in one run: the tier
// in use from now on, never above the CPU's.
void SetVectorTierForMeasuring(VectorTier tier);

inline bool UseAvx2() { return VectorTierInUse >= VectorTier::kAvx2; }

// The best tier this CPU runs.
VectorTier CpuVectorTier();
// "scalar", "plain" or "avx2".
const char* VectorTierName(VectorTier tier);
// The tier that the setting's value (nullptr or empty: not set) leaves of
// cpu; false for a value that names no tier. "avx512", the name of a tier
// that was, is taken as "avx2", so that a setting made for it keeps the
// fastest kernels.
bool TierFromSetting(const char* value, VectorTier cpu, VectorTier* out);

}  // namespace plat
