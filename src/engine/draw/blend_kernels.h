// What the files of the half and additive draws share (engine/draw/blend.cpp
// and its tier files): the row kernels' signatures and the rows of the
// tiers that have their own.
#pragma once
#include <cstdint>

#include "platform/vector_tier.h"

namespace blend_detail {

// The rows of one tier. Each kernel mixes a row of w pixels; a vector
// tier's hands what its vectors leave to the row of the tier below it.
struct BlendKernels {
  // 50%: ((s >> 1) & halfMask) + ((d >> 1) & halfMask) where s is not 0.
  void (*halfRow)(uint16_t* d, const uint16_t* s, int w, uint16_t halfMask);
  // Additive at level 0: the 5-bit channels at those shifts summed and
  // capped at 31, a pixel with a bit in `outside` read as black, where s is
  // not 0.
  void (*addRow)(uint16_t* d, const uint16_t* s, int w, int redShift5, int greenShift5, int blueShift5,
                 uint16_t outside);
};

extern const BlendKernels kBlendKernelsScalar;
#if defined(VARNOSK_X86_VECTORS)
extern const BlendKernels kBlendKernelsPlain;
extern const BlendKernels kBlendKernelsAvx2;
#endif

}  // namespace blend_detail
