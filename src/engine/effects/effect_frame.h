// Shared frame of the software pixel effects: clipping a draw to ClipRect
// and to what the surfaces hold, locking the object's surface and then the
// back buffer (released in that order), and the 5-bit channel views.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/pixel_format.h"
#include "platform/video.h"

namespace fx {

// A locked surface's pixels; stride in pixels.
struct PixelView {
  uint16_t* pixels = nullptr;
  int32_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t* Row(int y) const { return pixels + static_cast<int64_t>(y) * stride; }
  uint16_t& At(int x, int y) const { return Row(y)[x]; }
};

// Holds up to two locks for the length of one effect: the object's surface
// first, then the back buffer; released in the same order.
class Locks {
 public:
  Locks() = default;
  Locks(const Locks&) = delete;
  Locks& operator=(const Locks&) = delete;
  ~Locks();
  // False (nothing left locked by this call) when a surface is missing or
  // refuses the lock.
  bool Lock(plat::Surface* surface, PixelView* view);

 private:
  plat::Surface* held_[2] = {nullptr, nullptr};
  int count_ = 0;
};

plat::Surface* ObjectSurfaceOf(int object);
plat::Surface* BackBufferSurface();

// ClipRect cut to the back buffer: where an effect may write.
RectI DrawableClip();
// The whole back buffer as a rectangle.
RectI ScreenBounds();

// One clipped object draw: the destination of its first pixel, the source of
// its first pixel and the size drawn.
struct Frame {
  int x = 0, y = 0;
  int left = 0, top = 0;
  int w = 0, h = 0;
};

// The clipping of the locked-draw frame by the rule of BltObject, against
// `clip` alone: false, with nothing to lock, when the width or height falls
// below 0; one of 0 still locks and draws nothing.
bool ClipDestination(int x, int y, int left, int top, int right, int bottom, const RectI& clip, Frame* out);

// The clipping of the object draws. The draw clipped against `clip` by the
// rule of BltObject decides whether it locks: false, with nothing to lock,
// when its width or height falls below 0; a width or height of 0 still
// locks and draws nothing. What is drawn is the source rectangle cut to the
// source surface (the destination moving with a cut left or top edge), then
// clipped likewise: *out, of size 0 when nothing is left.
bool ClipFrame(int x, int y, int left, int top, int right, int bottom, int sourceWidth, int sourceHeight,
               const RectI& clip, Frame* out);

inline const PixelRgb& Rgb5(uint16_t p) { return PixelRgbTable[p]; }
// Three 5-bit channels placed at the 5-bit shifts.
inline uint16_t Place5(uint32_t r, uint32_t g, uint32_t b) {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  return static_cast<uint16_t>((r << f.redShift5) | (g << f.greenShift5) | (b << f.blueShift5));
}

// The shared cursor rule of RandomTable: on by one, and from the end back to
// a random place among the first thousand.
int NextRandomCursor(int cursor);

// The locked-draw frame of the object draws: clip the draw to the object's
// surface and to `clip`, lock the object's surface and then the back buffer,
// and return body(f, src, dst), f being the clipped frame (perhaps of size
// 0). 1 when clipped away, 0 when the object has no surface or a lock fails.
template <typename Body>
int LockedObjectDraw(int x, int y, int object, int left, int top, int right, int bottom, const RectI& clip, Body body) {
  plat::Surface* source = ObjectSurfaceOf(object);
  if (source == nullptr) return 0;
  Frame f;
  if (!ClipFrame(x, y, left, top, right, bottom, source->width, source->height, clip, &f)) return 1;
  Locks locks;
  PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBufferSurface(), &dst)) return 0;
  return body(f, src, dst);
}

// The keyed object draws: call op(s, d) for every source pixel s that is
// not 0, d being the back-buffer pixel under it. 1 when it ran or was
// clipped away, 0 when a lock failed.
template <typename Op>
int KeyedDraw(int x, int y, int object, int left, int top, int right, int bottom, Op op) {
  const auto eachKeyed = [&op](const Frame f, const PixelView src, const PixelView dst) {
    for (int row = 0; row < f.h; ++row) {
      const uint16_t* s = src.Row(f.top + row) + f.left;
      uint16_t* d = dst.Row(f.y + row) + f.x;
      for (int col = 0; col < f.w; ++col)
        if (s[col] != 0) op(s[col], d[col]);
    }
    return 1;
  };
  return LockedObjectDraw(x, y, object, left, top, right, bottom, DrawableClip(), eachKeyed);
}

}  // namespace fx
