// The vector tier the draw kernels run at, chosen once at start: the best the
// CPU has, lowered by VARNOSK_ISA (plain, avx2 or avx512) but never raised.
// Also the one home of the guard and the attribute macros of those kernels.
#pragma once

#include <cstdint>

// The vector kernels are x86-64 code; SSE2 is part of its baseline.
#if defined(__x86_64__)
#define VARNOSK_X86_VECTORS 1
#include <immintrin.h>
#endif

#define VARNOSK_ALWAYS_INLINE inline __attribute__((always_inline))
// Functions built for a tier, called only when DrawVectorTier reaches it.
#define VARNOSK_AVX2 __attribute__((target("avx2")))
#define VARNOSK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx2,bmi,bmi2")))
// The same, for helpers that must be inlined into functions of their tier.
#define VARNOSK_AVX2_INLINE VARNOSK_AVX2 VARNOSK_ALWAYS_INLINE
#define VARNOSK_AVX512_INLINE VARNOSK_AVX512 VARNOSK_ALWAYS_INLINE

enum class VectorTier : uint8_t { kPlain, kAvx2, kAvx512 };

// The tier in use; kPlain until the start-up has chosen it.
extern const VectorTier& DrawVectorTier;
// For the benchmarks that measure every tier's kernels in one run: the tier
// in use from now on, never above the CPU's.
void SetDrawVectorTierForMeasuring(VectorTier tier);

inline bool UseAvx2() { return DrawVectorTier >= VectorTier::kAvx2; }
inline bool UseAvx512() { return DrawVectorTier >= VectorTier::kAvx512; }

// The best tier this CPU runs.
VectorTier CpuVectorTier();
// "plain", "avx2" or "avx512".
const char* VectorTierName(VectorTier tier);
// The tier that the setting's value (nullptr or empty: not set) leaves of
// cpu; false for a value that names no tier.
bool TierFromSetting(const char* value, VectorTier cpu, VectorTier* out);
