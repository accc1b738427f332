// The shared frame of the software pixel effects.
#include "engine/effects/effect_frame.h"

#include <algorithm>

#include "engine/draw/blit.h"
#include "engine/draw/screen.h"
#include "engine/system/random.h"

namespace fx {

// Unlocks in the order the locks were taken, so the object's surface is released before the back
// buffer.
Locks::~Locks() {
  for (int i = 0; i < count_; ++i) plat::UnlockSurface(held_[i]);
}

bool Locks::Lock(plat::Surface* surface, PixelView* view) {
  if (surface == nullptr || count_ >= 2) return false;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  // A failed lock leaves count_ unchanged, so the destructor never unlocks a surface this call did
  // not lock.
  if (plat::LockSurface(surface, &pixels, &pitch) != plat::kVideoOk || pixels == nullptr) return false;
  held_[count_++] = surface;
  view->pixels = pixels;
  // Pitch is in bytes and pixels are 16-bit, so a pitch of 1280 gives a stride of 640 pixels.
  view->stride = pitch / 2;
  view->width = surface->width;
  view->height = surface->height;
  return true;
}

plat::Surface* ObjectSurfaceOf(int object) { return ObjectSurface(object); }
plat::Surface* BackBufferSurface() { return BackBuffer(); }

RectI ScreenBounds() {
  const plat::Surface* bb = ScreenState.backBuffer;
  // With no back buffer the bounds are empty, and so is every DrawableClip.
  return bb != nullptr ? RectI{0, 0, bb->width, bb->height} : RectI{0, 0, 0, 0};
}

RectI DrawableClip() {
  const RectI s = ScreenBounds();
  return {std::max(ClipRect.left, s.left), std::max(ClipRect.top, s.top), std::min(ClipRect.right, s.right),
          std::min(ClipRect.bottom, s.bottom)};
}

namespace {

// The rule of BltObject on a destination corner and a source rectangle of
// w x h from (l, t); all in 64 bits, so that no argument overflows.
void ClipToRect(const RectI& clip, int64_t& dx, int64_t& dy, int64_t& l, int64_t& t, int64_t& w, int64_t& h) {
  // Right and bottom are cut first; a cut left or top edge then moves the source too. For example,
  // dx = -3, w = 10 and clip.left = 0 give l += 3, w = 7 and dx = 0.
  if (dx + w > clip.right) w = clip.right - dx;
  if (dy + h > clip.bottom) h = clip.bottom - dy;
  if (dx < clip.left) {
    const int64_t n = clip.left - dx;
    l += n;
    w -= n;
    dx = clip.left;
  }
  if (dy < clip.top) {
    const int64_t n = clip.top - dy;
    t += n;
    h -= n;
    dy = clip.top;
  }
}

}  // namespace

bool ClipDestination(int x, int y, int left, int top, int right, int bottom, const RectI& clip, Frame* out) {
  int64_t dx = x, dy = y, l = left, t = top, w = int64_t{right} - left, h = int64_t{bottom} - top;
  ClipToRect(clip, dx, dy, l, t, w, h);
  // Only a negative size fails; a size of 0 still counts as drawn.
  if (w < 0 || h < 0) return false;
  *out = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(l),
          static_cast<int>(t),  static_cast<int>(w),  static_cast<int>(h)};
  return true;
}

bool ClipFrame(int x, int y, int left, int top, int right, int bottom, int sourceWidth, int sourceHeight,
               const RectI& clip, Frame* out) {
  if (!ClipDestination(x, y, left, top, right, bottom, clip, out)) return false;
  int64_t dx = x, dy = y, l = left, t = top, r = right, b = bottom;
  // A negative source edge moves the destination by the same amount: l = -2 gives dx += 2 and l =
  // 0.
  if (l < 0) {
    dx -= l;
    l = 0;
  }
  if (t < 0) {
    dy -= t;
    t = 0;
  }
  r = std::min<int64_t>(r, sourceWidth);
  b = std::min<int64_t>(b, sourceHeight);
  int64_t w = r - l, h = b - t;
  ClipToRect(clip, dx, dy, l, t, w, h);
  *out = Frame{};
  // The frame stays zeroed and the result is still true, so the caller locks and draws nothing.
  if (w <= 0 || h <= 0) return true;
  *out = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(l),
          static_cast<int>(t),  static_cast<int>(w),  static_cast<int>(h)};
  return true;
}

int NextRandomCursor(int cursor) {
  ++cursor;
  // The cursor stays below 10000; past the end it restarts somewhere in 0..999.
  if (cursor >= 10000) cursor = varnosk::RandomNext() % 1000;
  return cursor;
}

}  // namespace fx
