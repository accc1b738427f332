// What the files of the alpha draws share (engine/effects/alpha_blend.cpp
// and its tier files): the integer forms of a channel's mix that the vector
// rows compute, the row kernels' signatures and the rows of the tiers that
// have their own.
#pragma once
#include <cstdint>

#include "platform/vector_tier.h"

namespace alpha_blend_detail {

// One channel's mix as integer arithmetic in 32-bit lanes: clamp((s*A + d*B
// + C) >> k, 0, max), s and d the channel's values at `shift`, the result
// placed back at it. |s*A| + |d*B| + |C| stays below 2^31.
struct LinearChannel {
  uint32_t shift = 0, max = 0;
  int32_t A = 0, B = 0, C = 0, k = 0;
};

// One channel's mix in 16-bit lanes: d + floor((s - d)*M / 2^15), with
// `lower` one less where s = d, but not below 0 (see NarrowWeightOf in
// alpha_blend.cpp for when that is the exact mix).
struct NarrowWeight {
  int32_t M = 0;  // 0..32768
  bool lower = false;
};

// Each row kernel mixes the whole vectors of a row of w pixels, red, green
// and blue, where the source pixel is not 0, and returns how many pixels it
// did; the remainder is the caller's.
using LinearRow = int (*)(uint16_t* d, const uint16_t* s, int w, const LinearChannel (&channels)[3]);
using NarrowRow = int (*)(uint16_t* d, const uint16_t* s, int w, const NarrowWeight (&weights)[3]);

// The pixel layouts that have 16-bit rows of their own.
enum NarrowLayout { kNarrow565, kNarrow555, kNarrowLayouts };

// The rows of one tier; all nullptr in the scalar rule's row, which mixes
// pixel by pixel (the plain tier runs it too).
struct AlphaBlendKernels {
  LinearRow linearRow;                     // eight pixels a vector
  NarrowRow narrowRow[kNarrowLayouts][2];  // sixteen pixels a vector; [layout][lower]
};

#if defined(VARNOSK_X86_VECTORS)
extern const AlphaBlendKernels kAlphaBlendKernelsAvx2;
#endif

}  // namespace alpha_blend_detail
