// What the fit scale's files share: the working values, the helpers both
// paths compute them with, the buffers of a FitScaler as the kernels see
// them and the row of kernels each path exports. Internal to fit_scale*.cpp.
#pragma once

#include <cstdint>

#include "platform/present/fit_scale.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VARNOSK_FIT_AVX2 1
// Functions built for the AVX2 path, called only when the CPU has it.
#define VARNOSK_FIT_TARGET __attribute__((target("avx2")))
#endif

namespace plat::fit {

// Working values are 1/64 of an 8-bit step: 255 is 16320, and the
// difference of two values still fits a signed 16-bit lane, as the AVX2
// rounding multiply (and its plain twin MulRound) needs.
constexpr int kWorkShift = 6;

// A 5- or 6-bit channel as a working value, v * 255 / max truncated; the
// AVX2 path computes the very same with its unsigned high multiply
// (FitScaler.VectorPathAgreesWithPlainPath in tests/platform/fit_scale_test.cpp).
constexpr int kExpand5 = 16846;  // 255 * 64 / 31 * 32
constexpr int kExpand6 = 16579;  // 255 * 64 / 63 * 64
inline int16_t Expand5(unsigned v) { return static_cast<int16_t>(((v << 11) * kExpand5) >> 16); }
inline int16_t Expand6(unsigned v) { return static_cast<int16_t>(((v << 10) * kExpand6) >> 16); }

// (d * w) / 32768 rounded, as _mm256_mulhrs_epi16 computes it.
inline int MulRound(int d, int w) { return (d * w + 0x4000) >> 15; }

inline uint32_t ToByte(int v) { return static_cast<uint32_t>((v + (1 << (kWorkShift - 1))) >> kWorkShift); }

// Pixels from..count-1 of src as working values, per pixel blue, green,
// red, 0 (the AVX2 path's lane form).
inline void ExpandLanes(const uint16_t* src, int from, int count, bool green6, int16_t* e) {
  for (int x = from; x < count; ++x) {
    const unsigned p = src[x];
    int16_t* o = e + 4 * x;
    o[0] = Expand5(p & 31);
    if (green6) {
      o[1] = Expand6((p >> 5) & 63);
      o[2] = Expand5(p >> 11);
    } else {
      o[1] = Expand5((p >> 5) & 31);
      o[2] = Expand5((p >> 10) & 31);
    }
    o[3] = 0;
  }
}

// A FitScaler's axes and buffers for one Scale. Each path reads and writes
// the rows of its own working form (fit_scale.h says which).
struct ScaleWork {
  int frameWidth, outWidth;
  bool green6;
  const int32_t* first;     // across: the first tap of each output column
  const int16_t* weight;    // and the weight of the second
  const int16_t* weights4;  // the same weight for each of a column's four lanes
  int16_t* expanded;        // the AVX2 path's form
  int16_t* rows[2];
  uint64_t* wideExpanded;  // the plain path's
  uint64_t* wideRows[2];
};

// The three steps of a scale, for one path.
struct ScaleKernels {
  // Source row src scaled across into working row `slot`.
  void (*across)(const ScaleWork& w, const uint16_t* src, int slot);
  // Working row `slot` as output pixels.
  void (*pack)(const ScaleWork& w, int slot, uint32_t* out);
  // Working rows a and b mixed down, b by weight / 32768, as output pixels.
  void (*blend)(const ScaleWork& w, int a, int b, int weight, uint32_t* out);
};

#ifdef VARNOSK_FIT_AVX2
extern const ScaleKernels kScaleKernelsAvx2;
#endif

}  // namespace plat::fit
