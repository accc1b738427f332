// Recoloured and filtered object draws.
#include "engine/effects/recolour.h"

#include <algorithm>

#include "engine/draw/blit.h"
#include "engine/effects/effect_frame.h"
#include "engine/draw/screen.h"

namespace {

// Levels index the blend tables; factors above 1 would spill a channel
// into its neighbour.
inline int ClampLevel(int level) { return std::clamp(level, 0, 31); }
// A factor that is not a number fails the `f > 0.0f` test and becomes 0, like any negative one, so
// a channel scaled by it goes black.
inline float ClampFactor(float f) { return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; }

// Caps the side of BltObjectBlur's square block, whose per-pixel cost grows with its square (45
// gives 2025 reads).
constexpr int kMaxBlur = 45;

// Each factor is clamped to [0, 1] before the per-pixel rule runs. Every channel is cut out with
// its shift and max from PixelFormatInfo, scaled, truncated and put back in place, so the rule
// follows whichever layout is in use. A red of 31 under 0.5 becomes 15.
int BrightDraw(int x, int y, float fr, float fg, float fb, int object, int left, int top, int right, int bottom) {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  fr = ClampFactor(fr);
  fg = ClampFactor(fg);
  fb = ClampFactor(fb);
  return fx::KeyedDraw(x, y, object, left, top, right, bottom, [&](uint16_t s, uint16_t& d) {
    // The product in double is exact (a channel of 6 bits times a float),
    // so it truncates as the true value does: 10 * 0.9f is 8.99999976, 8.
    const auto scale = [s](uint32_t shift, uint32_t max, float k) -> uint32_t {
      const uint32_t c = (s >> shift) & max;
      return static_cast<uint32_t>(static_cast<double>(c) * static_cast<double>(k)) << shift;
    };
    d = static_cast<uint16_t>(scale(f.redShift, f.redMax, fr) | scale(f.greenShift, f.greenMax, fg) |
                              scale(f.blueShift, f.blueMax, fb));
  });
}

// Levels are clamped to 0..31 and inverted before they index SubBlendTable: level 0 takes index
// 31, level 31 and anything above it (40, say) take index 0, and a negative level takes 31.
int DarkenDraw(int x, int y, int lr, int lg, int lb, int object, int left, int top, int right, int bottom) {
  const int ir = 31 - ClampLevel(lr), ig = 31 - ClampLevel(lg), ib = 31 - ClampLevel(lb);
  return fx::KeyedDraw(x, y, object, left, top, right, bottom, [&](uint16_t s, uint16_t& d) {
    const PixelRgb& c = fx::Rgb5(s);
    d = static_cast<uint16_t>(SubBlendTable[0][c.red][ir] | SubBlendTable[1][c.green][ig] |
                              SubBlendTable[2][c.blue][ib]);
  });
}

}  // namespace

// Bit 0 of mode flips the object left to right, and bit 1 flips it top to bottom. A missing
// surface or a failed lock returns 0. Any mode outside 0..3 returns 1 without writing a pixel.
int BltObjectMirror(int x, int y, int mode, int object, int left, int top, int right, int bottom) {
  plat::Surface* source = ObjectSurface(object);
  if (source == nullptr) return 0;
  const RectI clip = fx::DrawableClip();
  // Sizes and offsets are widened to 64 bits so that extreme int corners cannot overflow the
  // subtraction.
  const int64_t W = int64_t{right} - left, H = int64_t{bottom} - top;
  // Visible offsets within the unclipped W x H rectangle.
  const int64_t i0 = std::max<int64_t>(0, int64_t{clip.left} - x);
  // Example: with x = -5, W = 20 and a clip of 0..640, i0 is 5 and i1 is min(20, 645) = 20, so 15
  // columns are visited.
  const int64_t i1 = std::min<int64_t>(W, int64_t{clip.right} - x);
  const int64_t j0 = std::max<int64_t>(0, int64_t{clip.top} - y);
  const int64_t j1 = std::min<int64_t>(H, int64_t{clip.bottom} - y);
  // Clipped to less than nothing: no lock. A width or height of 0 locks
  // and draws nothing.
  if (i1 < i0 || j1 < j0) return 1;
  fx::Locks locks;
  fx::PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBuffer(), &dst)) return 0;
  if (mode < 0 || mode > 3) return 1;
  const bool flipX = (mode & 1) != 0, flipY = (mode & 2) != 0;
  for (int64_t j = j0; j < j1; ++j) {
    // With flipY, offset j reads source row top + H - 1 - j: for H = 10, the first visible offset
    // 0 reads row top + 9.
    const int64_t sy = top + (flipY ? H - 1 - j : j);
    if (sy < 0 || sy >= src.height) continue;  // past the object's surface: nothing to show
    const uint16_t* s = src.Row(static_cast<int>(sy));
    uint16_t* d = dst.Row(static_cast<int>(y + j));
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t sx = left + (flipX ? W - 1 - i : i);
      if (sx < 0 || sx >= src.width) continue;
      // Source pixels of value 0 leave the back buffer as it was.
      if (s[sx] != 0) d[x + i] = s[sx];
    }
  }
  return 1;
}

int BltObjectChannels(int x, int y, int keepR, int keepG, int keepB, int object, int left, int top, int right,
                      int bottom) {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  // Channels that are not kept are zeroed by the mask, while kept channels stay at their exact
  // bits.
  const uint32_t mask = (keepR ? f.redMask : 0) | (keepG ? f.greenMask : 0) | (keepB ? f.blueMask : 0);
  return fx::KeyedDraw(x, y, object, left, top, right, bottom,
                       [mask](uint16_t s, uint16_t& d) { d = static_cast<uint16_t>(s & mask); });
}

int BltObjectBright(int x, int y, float factor, int object, int left, int top, int right, int bottom) {
  return BrightDraw(x, y, factor, factor, factor, object, left, top, right, bottom);
}

int BltObjectBrightRgb(int x, int y, float factorR, float factorG, float factorB, int object, int left, int top,
                       int right, int bottom) {
  return BrightDraw(x, y, factorR, factorG, factorB, object, left, top, right, bottom);
}

int BltObjectDarken(int x, int y, int level, int object, int left, int top, int right, int bottom) {
  return DarkenDraw(x, y, level, level, level, object, left, top, right, bottom);
}

int BltObjectDarkenRgb(int x, int y, int levelR, int levelG, int levelB, int object, int left, int top, int right,
                       int bottom) {
  return DarkenDraw(x, y, levelR, levelG, levelB, object, left, top, right, bottom);
}

int BltObjectGrey(int x, int y, int object, int left, int top, int right, int bottom) {
  return fx::KeyedDraw(x, y, object, left, top, right, bottom, [](uint16_t s, uint16_t& d) {
    const PixelRgb& c = fx::Rgb5(s);
    // The three 5-bit channels are summed and looked up once, and the one value is then placed in
    // all three channels.
    const uint32_t g = GreyTable[c.red + c.green + c.blue];
    d = fx::Place5(g, g, g);
  });
}

// Only opaque source pixels are written. Each one averages its own colour with the back-buffer
// pixels on its four sides whose source pixels are transparent. Those neighbours are never written
// in this pass, so every read sees the back buffer as it was before the draw. Example: own red 20
// beside one transparent neighbour whose red is 10 gives count 2 and red 15.
int BltObjectSmooth(int x, int y, int object, int left, int top, int right, int bottom) {
  const auto smooth = [](const fx::Frame f, const fx::PixelView src, const fx::PixelView dst) {
    for (int row = 0; row < f.h; ++row) {
      const uint16_t* s = src.Row(f.top + row) + f.left;
      uint16_t* d = dst.Row(f.y + row) + f.x;
      // At the frame's first and last rows the pointers are null, so nothing above or below the
      // frame is averaged in.
      const uint16_t* sUp = row > 0 ? src.Row(f.top + row - 1) + f.left : nullptr;
      const uint16_t* sDown = row < f.h - 1 ? src.Row(f.top + row + 1) + f.left : nullptr;
      const uint16_t* dUp = row > 0 ? dst.Row(f.y + row - 1) + f.x : nullptr;
      const uint16_t* dDown = row < f.h - 1 ? dst.Row(f.y + row + 1) + f.x : nullptr;
      for (int col = 0; col < f.w; ++col) {
        if (s[col] == 0) continue;
        const PixelRgb& own = fx::Rgb5(s[col]);
        uint32_t r = own.red, g = own.green, b = own.blue, count = 1;
        const auto add = [&](uint16_t p) {
          const PixelRgb& c = fx::Rgb5(p);
          r += c.red;
          g += c.green;
          b += c.blue;
          ++count;
        };
        if (col > 0 && s[col - 1] == 0) add(d[col - 1]);
        if (col < f.w - 1 && s[col + 1] == 0) add(d[col + 1]);
        if (sUp != nullptr && sUp[col] == 0) add(dUp[col]);
        if (sDown != nullptr && sDown[col] == 0) add(dDown[col]);
        d[col] = count > 1 ? fx::Place5(r / count, g / count, b / count) : s[col];
      }
    }
    return 1;
  };
  return fx::LockedObjectDraw(x, y, object, left, top, right, bottom, fx::DrawableClip(), smooth);
}

int BltObjectBlur(int x, int y, int k, int object, int left, int top, int right, int bottom) {
  if (k <= 0) return 0;       // a block of no pixels has no mean
  k = std::min(k, kMaxBlur);  // k * k reads per pixel; the sums stay within 16 bits
  // Example: for f.h = 10, k = 4 and row 8, br is top + 6, so rows 6..9 of the frame are read. A
  // frame shorter than k starts the block above f.top, and r0 then clamps it to the surface.
  const auto blur = [k](const fx::Frame f, const fx::PixelView src, const fx::PixelView dst) {
    // k is at most 45 here, so k * k cannot overflow.
    const uint32_t area = static_cast<uint32_t>(k * k);
    for (int row = 0; row < f.h; ++row) {
      const uint16_t* s = src.Row(f.top + row) + f.left;
      uint16_t* d = dst.Row(f.y + row) + f.x;
      // The block reaches right and down, moved up or left at the far edges;
      // any part of it beyond the object's surface counts as black.
      const int br = (row + k > f.h ? f.h - k : row) + f.top;
      const int r0 = std::max(br, 0), r1 = std::min(br + k, src.height);
      for (int col = 0; col < f.w; ++col) {
        // Transparent destination-side pixels are skipped, but transparent pixels inside the block
        // are still summed.
        if (s[col] == 0) continue;
        const int bc = (col + k > f.w ? f.w - k : col) + f.left;
        const int c0 = std::max(bc, 0), c1 = std::min(bc + k, src.width);
        uint32_t r = 0, g = 0, b = 0;
        for (int yy = r0; yy < r1; ++yy) {
          const uint16_t* line = src.Row(yy);
          for (int xx = c0; xx < c1; ++xx) {
            const PixelRgb& c = fx::Rgb5(line[xx]);
            r += c.red;
            g += c.green;
            b += c.blue;
          }
        }
        // For k of 2 the shift gives the same quotient as dividing by the area of 4.
        if (k == 2)
          d[col] = fx::Place5(r >> 2, g >> 2, b >> 2);
        else
          d[col] = fx::Place5(r / area, g / area, b / area);
      }
    }
    return 1;
  };
  return fx::LockedObjectDraw(x, y, object, left, top, right, bottom, fx::DrawableClip(), blur);
}
