// What the files of the half and additive draws share (engine/draw/blend.cpp
// and its tier files): the row kernels' signatures, one row of them per
// vector tier, and the one accessor that picks the row for the tier in use.
#pragma once
#include <cstdint>

#include "engine/draw/vector_tier.h"

namespace blend_detail {

// The rows of one tier. Each kernel mixes the whole vectors of a row of w
// pixels and returns how many pixels it did; the remainder is left to the
// plain rule. nullptr where the tier has no wider kernel than the plain
// rule's.
struct BlendKernels {
  // 50%: ((s >> 1) & halfMask) + ((d >> 1) & halfMask) where s is not 0.
  int (*halfRow)(uint16_t* d, const uint16_t* s, int w, uint16_t halfMask);
  // Additive at level 0: the 5-bit channels at those shifts summed and
  // capped at 31, a pixel with a bit in `outside` read as black, where s is
  // not 0.
  int (*addRow)(uint16_t* d, const uint16_t* s, int w, int redShift5, int greenShift5, int blueShift5,
                uint16_t outside);
};

#if defined(VARNOSK_X86_VECTORS)
extern const BlendKernels kBlendKernelsAvx2;
#endif

// The row for DrawVectorTier (a tier without kernels of its own takes the
// row of the highest tier below it).
const BlendKernels& BlendKernelsInUse();

}  // namespace blend_detail
