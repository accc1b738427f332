// What the screen effects' files share: the area an effect works on, the
// Blur4 kernel's signature and the row of kernels each vector tier exports.
// Internal to effects_screen*.cpp.
#pragma once

#include "platform/vector_tier.h"
#include "engine/effects/effect_frame.h"

namespace effects_screen_detail {

// A rectangle of the back buffer, already cut to it.
struct Area {
  int left, top, right, bottom;
};

// The inner columns a wide Blur4 kernel takes; narrower areas take the
// scalar rule at every tier.
constexpr int kMinWavefrontWidth = 16;
constexpr int kMaxWavefrontWidth = 4096;

// Blur4 over the inner pixels of `a` on the locked back buffer, each
// flagged channel faded by 1 (not below 0) where the kernel fades.
using Blur4Kernel = void (*)(const fx::PixelView& bb, const Area& a, bool fr, bool fg, bool fb);

struct EffectsScreenKernels {
  // For areas of at least 3 rows and kMinWavefrontWidth..kMaxWavefrontWidth
  // inner columns in the 5-6-5 or the 5-5-5 layout: [fade][layout is 5-5-5].
  Blur4Kernel blur4Wide[2][2];
};

#if defined(VARNOSK_X86_VECTORS)
extern const EffectsScreenKernels kEffectsScreenKernelsAvx2;
#endif

}  // namespace effects_screen_detail
