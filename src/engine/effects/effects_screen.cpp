// Screen effects on 16-bit surfaces: the public functions, their scalar
// rules (the scalar tier's kernels, which the plain tier runs too; they walk
// the area row by row, pixel by pixel) and the pick of Blur4's kernel for
// the vector tier in use (the AVX2 tier's in effects_screen_avx2.cpp). Held to their rules by
// tests/engine/effects/effects_screen_test.cpp at every tier.
#include "engine/effects/effects_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/draw/blit.h"
#include "engine/draw/screen.h"
#include "engine/effects/effect_frame.h"
#include "engine/effects/effects_screen_kernels.h"
#include "platform/tier_rows.h"

ScreenEffectCursors ScreenEffects16;

namespace {

using effects_screen_detail::Area;
using effects_screen_detail::kMaxWavefrontWidth;
using effects_screen_detail::kMinWavefrontWidth;

// The rectangle cut to the back buffer (bottomReserve rows kept free below
// it for effects that read past their last row).
Area ClipToScreen(int x, int y, int w, int h, int bottomReserve) {
  const RectI s = fx::ScreenBounds();
  const int64_t l = std::max<int64_t>(x, s.left), t = std::max<int64_t>(y, s.top);
  const int64_t r = std::min<int64_t>(int64_t{x} + w, s.right);
  const int64_t b = std::min<int64_t>(int64_t{y} + h, int64_t{s.bottom} - bottomReserve);
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::max(r, l)), static_cast<int>(std::max(b, t))};
}

inline uint16_t Average4(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  const PixelRgb &pa = fx::Rgb5(a), &pb = fx::Rgb5(b), &pc = fx::Rgb5(c), &pd = fx::Rgb5(d);
  return fx::Place5((pa.red + pb.red + pc.red + pd.red) >> 2, (pa.green + pb.green + pc.green + pd.green) >> 2,
                    (pa.blue + pb.blue + pc.blue + pd.blue) >> 2);
}

inline uint16_t FadeChannels(uint16_t p, bool fr, bool fg, bool fb) {
  const PixelRgb& c = fx::Rgb5(p);
  const auto lower = [](uint32_t v, bool on) { return on && v > 0 ? v - 1 : v; };
  return fx::Place5(lower(c.red, fr), lower(c.green, fg), lower(c.blue, fb));
}

// The blurs read the neighbours of every pixel they change, so they change
// only the inner pixels of the area, and nothing of an area under 3 x 3;
// they lock the back buffer all the same, and return 0 when it refuses.
// areaOp(bb) does them on the locked back buffer.
template <typename AreaOp>
int OnInnerArea(const Area& a, AreaOp areaOp) {
  fx::Locks locks;
  fx::PixelView bb;
  if (!locks.Lock(BackBuffer(), &bb)) return 0;
  if (a.right - a.left >= 3 && a.bottom - a.top >= 3) areaOp(bb);
  return 1;
}

// rowOp(bb, j, first, last) does row j of the back buffer from column
// first to column last.
template <typename RowOp>
int ForInnerRows(const Area& a, RowOp rowOp) {
  return OnInnerArea(a, [&a, &rowOp](const fx::PixelView& bb) {
    for (int j = a.top + 1; j <= a.bottom - 2; ++j) rowOp(bb, j, a.left + 1, a.right - 2);
  });
}

int RisingBlurWith(int& cursor, int& run, bool fade, bool fr, bool fg, bool fb, int x, int y, int w, int h) {
  // The blur reads the row below the rectangle: that row must be on the screen too.
  const Area a = ClipToScreen(x, y, w, h, 1);
  return ForInnerRows(a, [&cursor, &run, fade, fr, fg, fb](const fx::PixelView& bb, int j, int first, int last) {
    uint16_t* row = bb.Row(j);
    const uint16_t* below = bb.Row(j + 1);
    const uint16_t* below2 = bb.Row(j + 2);
    for (int i = first; i <= last; ++i) {
      ++run;
      if (RandomTable[cursor] > run) {
        uint16_t v = Average4(below[i - 1], below[i + 1], row[i], below2[i]);
        if (fade) v = FadeChannels(v, fr, fg, fb);
        row[i] = v;
      } else {
        row[i] = below[i];
        run = 0;
        cursor = fx::NextRandomCursor(cursor);
      }
    }
  });
}

// The scalar rule of Blur4 (the plain tier's kernel, and the one of areas
// too narrow or too wide for a tier's): each inner pixel becomes the channel
// average of its four neighbours, the left and upper ones already new, then
// loses 1 in each flagged channel above 0.
template <bool kFade>
void Blur4Rule(const fx::PixelView& bb, const Area& a, bool fr, bool fg, bool fb) {
  for (int j = a.top + 1; j <= a.bottom - 2; ++j) {
    uint16_t* row = bb.Row(j);
    const uint16_t* up = bb.Row(j - 1);
    const uint16_t* down = bb.Row(j + 1);
    for (int i = a.left + 1; i <= a.right - 2; ++i) {
      uint16_t v = Average4(row[i - 1], row[i + 1], up[i], down[i]);
      if (kFade) v = FadeChannels(v, fr, fg, fb);
      row[i] = v;
    }
  }
}

constexpr effects_screen_detail::EffectsScreenKernels kEffectsScreenKernelsScalar = {
    {{Blur4Rule<false>, Blur4Rule<false>}, {Blur4Rule<true>, Blur4Rule<true>}}};

constexpr plat::TierRows<effects_screen_detail::EffectsScreenKernels> kEffectsScreenRows({
  .scalar = &kEffectsScreenKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .avx2 = &effects_screen_detail::kEffectsScreenKernelsAvx2,
#endif
});

// The pixel layouts the wide kernels know: blue at bit 0 and green's top
// five bits and red above it at their 5-bit shifts.
enum class Blur4Layout { kOther, k565, k555 };

Blur4Layout WavefrontLayout() {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  if (f.blueMask != 0x001F || f.blueShift5 != 0) return Blur4Layout::kOther;
  if (f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.redShift5 == 11 && f.greenShift5 == 6) return Blur4Layout::k565;
  if (f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.redShift5 == 10 && f.greenShift5 == 5) return Blur4Layout::k555;
  return Blur4Layout::kOther;
}

int Blur4With(bool fade, bool fr, bool fg, bool fb, int x, int y, int w, int h) {
  const Area area = ClipToScreen(x, y, w, h, 0);
  const int inner = area.right - area.left - 2;
  const Blur4Layout layout = WavefrontLayout();
  const bool wide = inner >= kMinWavefrontWidth && inner <= kMaxWavefrontWidth && layout != Blur4Layout::kOther;
  const effects_screen_detail::Blur4Kernel kernel =
      (wide ? kEffectsScreenRows.InUse() : kEffectsScreenKernelsScalar).blur4Wide[fade][layout == Blur4Layout::k555];
  return OnInnerArea(area, [&](const fx::PixelView& bb) { kernel(bb, area, fr, fg, fb); });
}

// factor 2 or 4: each pixel becomes a factor x factor block of object 0;
// sparse writes only the block's top-left (factor/2)^2 pixels.
int ZoomBy(int factor, int x, int y, int w, int h, int sparse) {
  if (w <= 0 || h <= 0) return 1;
  plat::Surface* work = ObjectSurface(kWorkObject);
  const int64_t zw = int64_t{w} * factor, zh = int64_t{h} * factor;
  // The enlarged picture must fit the screen-sized work object.
  if (work == nullptr || zw > work->width || zh > work->height) return 0;
  const Area a = ClipToScreen(x, y, w, h, 0);
  const int cw = a.right - a.left, ch = a.bottom - a.top;
  if (cw <= 0 || ch <= 0) return 1;
  {
    fx::Locks locks;
    fx::PixelView obj, bb;
    if (!locks.Lock(work, &obj)) return 0;
    if (!locks.Lock(BackBuffer(), &bb)) return 0;
    const int block = sparse ? factor / 2 : factor;
    for (int m = 0; m < ch; ++m) {
      const uint16_t* src = bb.Row(a.top + m) + a.left;
      for (int by = 0; by < block; ++by) {
        uint16_t* dst = obj.Row(m * factor + by);
        for (int k = 0; k < cw; ++k)
          for (int bx = 0; bx < block; ++bx) dst[k * factor + bx] = src[k];
      }
    }
  }
  BltObjectOpaque(a.left, a.top, kWorkObject, 0, 0, cw * factor, ch * factor);
  return 1;
}

int NoiseWith(int& cursor, bool ar, bool ag, bool ab, int shift, int x, int y, int w, int h) {
  const Area a = ClipToScreen(x, y, w, h, 0);
  if (a.right <= a.left || a.bottom <= a.top) return 1;
  // Any shift past 5 already lifts a non-zero amount beyond 31.
  const int s = std::clamp(shift, 0, 5);
  fx::Locks locks;
  fx::PixelView bb;
  if (!locks.Lock(BackBuffer(), &bb)) return 0;
  for (int j = a.top; j < a.bottom; ++j) {
    uint16_t* row = bb.Row(j);
    for (int i = a.left; i < a.right; ++i) {
      const uint32_t n = static_cast<uint32_t>(RandomTable[cursor]) << s;
      cursor = fx::NextRandomCursor(cursor);
      const PixelRgb& c = fx::Rgb5(row[i]);
      const auto add = [n](uint32_t v, bool on) { return on ? std::min<uint32_t>(v + n, 31) : v; };
      row[i] = fx::Place5(add(c.red, ar), add(c.green, ag), add(c.blue, ab));
    }
  }
  return 1;
}

}  // namespace

int RisingBlur(int x, int y, int w, int h) {
  ScreenEffectCursors& s = ScreenEffects16;
  return RisingBlurWith(s.risingCursor, s.risingRun, false, false, false, false, x, y, w, h);
}

int RisingBlurFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h) {
  ScreenEffectCursors& s = ScreenEffects16;
  return RisingBlurWith(s.risingFadeCursor, s.risingFadeRun, true, fadeRed != 0, fadeGreen != 0, fadeBlue != 0, x, y, w,
                        h);
}

int Blur4(int x, int y, int w, int h) { return Blur4With(false, false, false, false, x, y, w, h); }

int Blur4Fade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h) {
  return Blur4With(true, fadeRed != 0, fadeGreen != 0, fadeBlue != 0, x, y, w, h);
}

int Zoom2x(int x, int y, int w, int h, int sparse) { return ZoomBy(2, x, y, w, h, sparse); }
int Zoom4x(int x, int y, int w, int h, int sparse) { return ZoomBy(4, x, y, w, h, sparse); }

int CircleMosaic(int cx, int cy, int radius, int cell) {
  if (cell <= 0) return 0;  // cells of no size never cover the square
  // The back buffer is locked before anything else, as by every effect: a
  // square wholly off the screen (or of no size) draws nothing, but still
  // answers 0 when the lock fails.
  fx::Locks locks;
  fx::PixelView bb;
  if (!locks.Lock(BackBuffer(), &bb)) return 0;
  if (radius <= 0) return 1;
  const Area a = ClipToScreen(static_cast<int>(std::max<int64_t>(int64_t{cx} - radius, INT32_MIN)),
                              static_cast<int>(std::max<int64_t>(int64_t{cy} - radius, INT32_MIN)),
                              static_cast<int>(std::min<int64_t>(int64_t{radius} * 2, INT32_MAX)),
                              static_cast<int>(std::min<int64_t>(int64_t{radius} * 2, INT32_MAX)), 0);
  if (a.right <= a.left || a.bottom <= a.top) return 1;
  for (int64_t top = a.top; top < a.bottom; top += cell) {
    const int64_t bottom = std::min<int64_t>(top + cell, a.bottom);
    for (int64_t left = a.left; left < a.right; left += cell) {
      const int64_t right = std::min<int64_t>(left + cell, a.right);
      const uint16_t colour = bb.At(static_cast<int>(left), static_cast<int>(top));
      for (int64_t py = top; py < bottom; ++py) {
        uint16_t* row = bb.Row(static_cast<int>(py));
        const int64_t dy = py - cy;
        for (int64_t px = left; px < right; ++px) {
          const int64_t dx = px - cx;
          const int64_t dist = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
          if (dist < radius) row[px] = colour;
        }
      }
    }
  }
  return 1;
}

int Noise(int shift, int x, int y, int w, int h) {
  return NoiseWith(ScreenEffects16.noiseCursor, true, true, true, shift, x, y, w, h);
}

int ChannelNoise(int addRed, int addGreen, int addBlue, int shift, int x, int y, int w, int h) {
  return NoiseWith(ScreenEffects16.channelNoiseCursor, addRed != 0, addGreen != 0, addBlue != 0, shift, x, y, w, h);
}
