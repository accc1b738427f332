// What the files of the half and additive draws share (engine/draw/blend.cpp
// and its tier files): the row kernels' signatures and the rows of the
// tiers that have their own.
#pragma once
#include <cstdint>

#include "platform/vector_tier.h"

namespace blend_detail {

// The pixel layout as the additive mix reads it: each channel's 5-bit view
// is the pixel shifted down by its shift, and a pixel with a bit in
// `outside` reads as black. Passed by reference, so that a row's arguments
// all travel in registers and a vector row hands its remainder on by a jump.
struct AddLayout {
  int redShift5, greenShift5, blueShift5;
  uint16_t outside;
};

// The rows of one tier. Each kernel mixes a row of w pixels; a vector
// tier's hands what its vectors leave to the row of the tier below it.
struct BlendKernels {
  // 50%: ((s >> 1) & halfMask) + ((d >> 1) & halfMask) where s is not 0.
  void (*halfRow)(uint16_t* d, const uint16_t* s, int w, uint16_t halfMask);
  // Additive at level 0: the layout's 5-bit channels summed and capped at
  // 31, where s is not 0.
  void (*addRow)(uint16_t* d, const uint16_t* s, int w, const AddLayout& layout);
};

extern const BlendKernels kBlendKernelsScalar;
#if defined(VARNOSK_X86_VECTORS)
extern const BlendKernels kBlendKernelsPlain;
extern const BlendKernels kBlendKernelsAvx2;
#endif

}  // namespace blend_detail
