// The locked-draw frame of the blended object draws, shared by the half and
// additive draws (engine/draw/blend.cpp) and the alpha, fade, shadow and
// levelled draws (engine/effects/alpha_blend.cpp).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "platform/video.h"

namespace blend_detail {

struct Locked {
  plat::Surface* surface = nullptr;
  uint16_t* pixels = nullptr;
  ptrdiff_t stride = 0;  // pixels
};

// The locked-draw frame: clip, lock the object then the back buffer, walk
// the rows with draw(d, s, w, rowIndex), unlock in the same order. 1 when it
// ran (also when clipping left nothing, or the object has no surface), 0
// when a lock failed.
template <typename RowDraw>
int LockedDraw(int x, int y, int object, int left, int top, int right, int bottom, RowDraw draw) {
  plat::Surface* src = ObjectSurface(object);
  plat::Surface* bb = ScreenState.backBuffer;
  if (src == nullptr || bb == nullptr) return 1;
  // The source rectangle is first cut to what the object holds (the
  // destination moving with a cut left or top edge), then clipped.
  int64_t dx = x, dy = y, l = left, t = top, r = std::min(right, src->width), b = std::min(bottom, src->height);
  if (l < 0) dx -= l, l = 0;
  if (t < 0) dy -= t, t = 0;
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return 1;
  int cx = static_cast<int>(dx), cy = static_cast<int>(dy);
  int cl = static_cast<int>(l), ct = static_cast<int>(t), cr = static_cast<int>(r), cb = static_cast<int>(b);
  if (!ClipBlit(ClipToSurface(ClipRect, bb->width, bb->height), &cx, &cy, &cl, &ct, &cr, &cb)) return 1;
  const int w = cr - cl, h = cb - ct;
  Locked s{src}, d{bb};
  int32_t pitch = 0;
  if (plat::LockSurface(src, &s.pixels, &pitch) != plat::kVideoOk) return 0;
  s.stride = pitch / 2;
  if (plat::LockSurface(bb, &d.pixels, &pitch) != plat::kVideoOk) {
    plat::UnlockSurface(src);
    return 0;
  }
  d.stride = pitch / 2;
  if (w > 0 && h > 0) {
    const uint16_t* sp = s.pixels + ct * s.stride + cl;
    uint16_t* dp = d.pixels + cy * d.stride + cx;
    for (int row = 0; row < h; ++row, sp += s.stride, dp += d.stride) draw(dp, sp, w, row);
  }
  plat::UnlockSurface(src);
  plat::UnlockSurface(bb);
  return 1;
}

}  // namespace blend_detail
