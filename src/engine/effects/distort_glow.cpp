// Distortions and glow.
#include "engine/effects/distort_glow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/draw/blit.h"
#include "engine/effects/effect_frame.h"
#include "engine/draw/screen.h"
#include "engine/system/numeric.h"

// Index into RandomTable for the glow's per-pixel noise. It advances once for each non-zero source
// pixel glowed and wraps at 10000, and it is kept across calls, so each glow picks up the noise
// sequence where the last one stopped.
int GlowNoiseCursor = 0;

namespace {

// Half-open test done in 64 bits, so a sheared, scaled or beam-offset position beyond int range
// fails the test instead of wrapping into the rectangle.
inline bool Inside(const RectI& r, int64_t x, int64_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

int BltObjectRipple(int x, int y, int amplitude, int frequency, int step, float scale, float slant, int object,
                    int left, int top, int right, int bottom) {
  if (step <= 0) return 0;  // the walk would never move on
  const RectI clip = fx::DrawableClip();
  // Takes every step-th row and column of the clipped source and moves it down by a height z. At
  // the centre, where nx = ny = 0, wave = cos(0) = 1 and fall = exp(0) = 1, so z = (1 + 1) *
  // amplitude / 2 = amplitude.
  const auto ripple = [=](const fx::Frame f, const fx::PixelView src, const fx::PixelView dst) {
    // Spans run from the clipped corner to the requested right and bottom, so nx and ny go from -1
    // at the first column or row to 1 at the requested edge.
    const float wf = static_cast<float>(int64_t{right} - f.left), hf = static_cast<float>(int64_t{bottom} - f.top);
    for (int64_t row = 0; row < f.h; row += step) {
      const float ny = 2.0f * static_cast<float>(row) / hf - 1.0f;
      for (int64_t col = 0; col < f.w; col += step) {
        const float nx = 2.0f * static_cast<float>(col) / wf - 1.0f;
        const double wave = std::cos(frequency * std::sqrt(static_cast<double>(nx * nx + ny * ny)));
        const double fall = std::exp(static_cast<double>(ny * ny - nx * nx));
        const double z = (wave * fall + 1.0) * amplitude / 2.0;
        // Each column is sheared by row * slant before scaling. The result is saturated so that an
        // overflow lands outside the clip and is skipped.
        const int64_t px = varnosk::SaturateToInt((static_cast<float>(row) * slant + static_cast<float>(col)) * scale);
        const float height = static_cast<float>(z + static_cast<double>(row));
        const int64_t py = varnosk::SaturateToInt(height * scale);
        // Plotted from the clipped position, as every locked draw copies.
        if (!Inside(clip, f.x + px, f.y + py)) continue;
        dst.At(static_cast<int>(f.x + px), static_cast<int>(f.y + py)) =
            src.At(static_cast<int>(f.left + col), static_cast<int>(f.top + row));
      }
    }
    return 1;
  };
  return fx::LockedObjectDraw(x, y, object, left, top, right, bottom, clip, ripple);
}

// Mode 0 repeats column k rightwards and mode 2 repeats row k downwards. Mode 1 takes columns up
// to k from column k and fills the screen row left of the draw. Mode 3 does the same with rows and
// fills above the draw. Modes 0 and 2 replace right or bottom before clipping.
int BltObjectExtend(int x, int y, int mode, int k, int object, int left, int top, int right, int bottom) {
  plat::Surface* source = ObjectSurface(object);
  if (source == nullptr) return 0;
  const RectI screen = fx::ScreenBounds();
  if (mode == 0) right = static_cast<int>(std::clamp<int64_t>(int64_t{screen.right} - left, INT32_MIN, INT32_MAX));
  if (mode == 2) bottom = static_cast<int>(std::clamp<int64_t>(int64_t{screen.bottom} - top, INT32_MIN, INT32_MAX));
  fx::Frame f;
  if (!fx::ClipDestination(x, y, left, top, right, bottom, fx::DrawableClip(), &f)) return 1;
  fx::Locks locks;
  fx::PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBuffer(), &dst)) return 0;
  // A draw of no width or height draws nothing, the fills of modes 1 and 3
  // with it.
  if (mode < 0 || mode > 3 || f.w == 0 || f.h == 0) return 1;
  // Only k's low 16 bits count, read as unsigned, so k = -1 becomes 65535. Mode 0 then repeats no
  // column, and mode 1 reads a column that is usually off the surface.
  const int64_t kk = static_cast<uint16_t>(k);
  // A source pixel beyond the object's surface is not there to draw.
  const auto read = [&](int64_t sx, int64_t sy, uint16_t* out) {
    if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) return false;
    *out = src.At(static_cast<int>(sx), static_cast<int>(sy));
    return true;
  };
  if (mode == 3) {
    // Fills back-buffer rows 0 up to f.y across the draw's columns from source row k, with no
    // transparency test.
    for (int64_t row = 0; row < f.y; ++row)
      for (int64_t col = 0; col < f.w; ++col) {
        uint16_t s;
        if (read(f.left + col, f.top + kk, &s)) dst.At(static_cast<int>(f.x + col), static_cast<int>(row)) = s;
      }
  }
  for (int64_t row = 0; row < f.h; ++row) {
    int64_t sy = f.top + row;
    if ((mode == 2 && row > kk) || (mode == 3 && row <= kk)) sy = f.top + kk;
    uint16_t* d = dst.Row(static_cast<int>(f.y + row)) + f.x;
    for (int64_t col = 0; col < f.w; ++col) {
      int64_t sx = f.left + col;
      if ((mode == 0 && col > kk) || (mode == 1 && col <= kk)) sx = f.left + kk;
      uint16_t s;
      // The source pixel is drawn only when it lies on the surface and is not 0.
      if (read(sx, sy, &s) && s != 0) d[col] = s;
    }
    if (mode == 1) {
      uint16_t s;
      if (read(f.left + kk, sy, &s)) {
        uint16_t* line = dst.Row(static_cast<int>(f.y + row));
        // Fills columns 0 up to f.x of this row with column k's pixel, even when it is 0.
        for (int64_t c = 0; c < f.x; ++c) line[c] = s;
      }
    }
  }
  return 1;
}

int DisplaceByObject(int x, int y, float strength, int object, int left, int top, int right, int bottom) {
  // Strength beyond 0..1 would lift by more than the 31 rows a red channel holds.
  const float k = strength > 0.0f ? (strength < 1.0f ? strength : 1.0f) : 0.0f;
  // The level of BltObjectAddLevel, formed as exactly (in double).
  const int level = varnosk::SaturateToInt(31.0 - 31.0 * static_cast<double>(k));
  const auto displace = [level](const fx::Frame f, const fx::PixelView map, const fx::PixelView bb) {
    // Rows go top-down and each reads row + n with n >= 0, so it reads back-buffer rows not yet
    // rewritten.
    for (int row = 0; row < f.h; ++row) {
      const uint16_t* s = map.Row(f.top + row) + f.left;
      uint16_t* d = bb.Row(f.y + row) + f.x;
      for (int col = 0; col < f.w; ++col) {
        if (s[col] == 0) continue;
        int n = static_cast<int>(fx::Rgb5(s[col]).red) - level;
        if (n < 0) n = 0;
        // A shift reaching past the frame's bottom becomes 0, so the pixel keeps its own value.
        if (row + n >= f.h) n = 0;
        d[col] = bb.Row(f.y + row + n)[f.x + col];
      }
    }
    return 1;
  };
  return fx::LockedObjectDraw(x, y, object, left, top, right, bottom, fx::DrawableClip(), displace);
}

int BltObjectGlow(int x, int y, int shiftR, int shiftG, int shiftB, int beams, int drawSource, int object, int left,
                  int top, int right, int bottom) {
  const RectI clip = fx::DrawableClip();
  const auto glow = [=](const fx::Frame f, const fx::PixelView src, const fx::PixelView dst) {
    // A shift of 5 or more already empties a 5-bit channel.
    const int sr = std::clamp(shiftR, 0, 5), sg = std::clamp(shiftG, 0, 5), sb = std::clamp(shiftB, 0, 5);
    struct Beam {
      int bit, dy, dxSign;  // dxSign: columns i to the left (-1), right (+1) or none (0)
      bool vertical;
    };
    // Bits select beams: 0x40 up, 0x20 up-left, 0x80 up-right, 0x02 down, 0x01 down-left, 0x04
    // down-right, 0x08 left, 0x10 right. Vertical beams step dy * (i + 1) rows and i columns, so
    // step 0 of a horizontal beam lands on the pixel itself.
    static constexpr Beam kBeams[8] = {{0x40, -1, 0, true},  {0x20, -1, -1, true}, {0x80, -1, 1, true},
                                       {0x02, 1, 0, true},   {0x01, 1, -1, true},  {0x04, 1, 1, true},
                                       {0x08, 0, -1, false}, {0x10, 0, 1, false}};
    for (int row = 0; row < f.h; ++row) {
      const uint16_t* s = src.Row(f.top + row) + f.left;
      const int py = f.y + row;
      for (int col = 0; col < f.w; ++col) {
        if (s[col] == 0) continue;
        const int px = f.x + col;
        if (drawSource != 0) dst.At(px, py) = s[col];
        const PixelRgb& c = fx::Rgb5(s[col]);
        int r = c.red >> sr, g = c.green >> sg, b = c.blue >> sb;
        const int noise = RandomTable[GlowNoiseCursor];
        GlowNoiseCursor = GlowNoiseCursor + 1 >= 10000 ? 0 : GlowNoiseCursor + 1;
        r = std::max(r - noise, 0);
        g = std::max(g - noise, 0);
        b = std::max(b - noise, 0);
        // Example: red 20 with shift 1 gives 10, and noise 2 leaves 8. Each step lowers every
        // channel by one before adding, so the beams add 7, 6, and so on, for at most 31 steps.
        for (int i = 0; i <= 30; ++i) {
          if (r > 0) --r;
          if (g > 0) --g;
          if (b > 0) --b;
          // The test comes after the decrement, so a pixel whose channels are all 1 or less lights
          // nothing.
          if (r + g + b == 0) break;
          for (const Beam& beam : kBeams) {
            if ((beams & beam.bit) == 0) continue;
            const int64_t ly = int64_t{py} + (beam.vertical ? beam.dy * (i + 1) : 0);
            const int64_t lx = int64_t{px} + int64_t{beam.dxSign} * i;
            if (!Inside(clip, lx, ly)) continue;
            uint16_t& p = dst.At(static_cast<int>(lx), static_cast<int>(ly));
            const PixelRgb& o = fx::Rgb5(p);
            // Each channel is capped at 31, so overlapping beams saturate rather than carry into
            // the next channel.
            p = fx::Place5(std::min(o.red + r, 31), std::min(o.green + g, 31), std::min(o.blue + b, 31));
          }
        }
      }
    }
    return 1;
  };
  return fx::LockedObjectDraw(x, y, object, left, top, right, bottom, clip, glow);
}
