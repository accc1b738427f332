// Blits, fills and stretches. This is the engine's blitter: it works on the
// surfaces' memory directly, row by row, and treats a rectangle that does not
// lie wholly inside its surface as the display device did: it draws nothing.
#include "engine/draw/blit.h"
#include "engine/system/call_record.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define VARNOSK_HAVE_AVX2_PATH 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/draw/objects.h"
#include "engine/draw/screen.h"

RectI ClipRect{0, 0, 640, 480};

void SetClipRect(int left, int top, int right, int bottom) { ClipRect = {left, top, right, bottom}; }

namespace {

inline uint16_t* Row(plat::Surface* s, int y) { return s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1); }

// Copies w pixels where the source is not the key.
inline void KeyedRow(uint16_t* __restrict d, const uint16_t* __restrict s, int w, uint16_t key) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi16(static_cast<short>(key));
  for (; i + 8 <= w; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i m = _mm_cmpeq_epi16(sv, k);
    const int bits = _mm_movemask_epi8(m);
    if (bits == 0xFFFF) continue;  // wholly transparent: the destination stays
    if (bits == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(m, dv), _mm_andnot_si128(m, sv)));
  }
#endif
  for (; i < w; ++i)
    if (s[i] != key) d[i] = s[i];
}

void KeyedRows(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h, uint16_t key) {
  for (int i = 0; i < h; ++i, d += ds, s += ss) KeyedRow(d, s, w, key);
}

#if defined(VARNOSK_HAVE_AVX2_PATH)
// The same rows sixteen pixels at a time, on processors that have AVX2.
__attribute__((target("avx2"))) void KeyedRowsAvx2(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss,
                                                   int w, int h, uint16_t key) {
  const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
  for (int row = 0; row < h; ++row, d += ds, s += ss) {
    int i = 0;
    // Thirty-two pixels at a time while the row is wholly drawn or wholly
    // clear, as most of a sprite's rows are away from its outline.
    for (; i + 32 <= w; i += 32) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
      const __m256i ma = _mm256_cmpeq_epi16(a, k), mb = _mm256_cmpeq_epi16(b, k);
      if (_mm256_testz_si256(_mm256_or_si256(ma, mb), _mm256_or_si256(ma, mb))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), b);
        continue;
      }
      if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(ma, mb))) == 0xFFFFFFFFu) continue;
      const __m256i da = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      const __m256i db = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 16));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(a, da, ma));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), _mm256_blendv_epi8(b, db, mb));
    }
    for (; i + 16 <= w; i += 16) {
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      const __m256i m = _mm256_cmpeq_epi16(sv, k);
      const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(m));
      if (bits == 0xFFFFFFFFu) continue;
      if (bits == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
        continue;
      }
      const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sv, dv, m));
    }
    for (; i < w; ++i)
      if (s[i] != key) d[i] = s[i];
  }
}

const bool g_avx2 = __builtin_cpu_supports("avx2");
#endif

inline void KeyedBlock(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h, uint16_t key) {
#if defined(VARNOSK_HAVE_AVX2_PATH)
  if (g_avx2 && w >= 16) return KeyedRowsAvx2(d, ds, s, ss, w, h, key);
#endif
  KeyedRows(d, ds, s, ss, w, h, key);
}

inline bool Inside(const plat::Surface* s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return left >= 0 && top >= 0 && right <= s->width && bottom <= s->height && left <= right && top <= bottom;
}

// The fast blit: (x, y) of dst from the rectangle of src. Nothing is drawn
// unless both rectangles lie inside their surfaces.
int32_t BlitFast(plat::Surface* dst, int x, int y, plat::Surface* src, int l, int t, int r, int b, bool keyed) {
  if (dst->lost || src->lost) return plat::kVideoSurfaceLost;
  const int w = r - l, h = b - t;
  if (!Inside(src, l, t, r, b) || !Inside(dst, x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h))
    return plat::kVideoFailed;
  if (w == 0 || h == 0) return plat::kVideoOk;
  keyed = keyed && src->hasColourKey;
  const uint16_t key = static_cast<uint16_t>(src->colourKey);
  if (src == dst) {
    // Within one surface the rows may overlap: go in the direction that
    // reads each source row before it is overwritten, through a row copy.
    uint16_t line[plat::kMaxSurfaceSide];
    const bool up = y <= t;
    for (int i = 0; i < h; ++i) {
      const int row = up ? i : h - 1 - i;
      std::memcpy(line, Row(src, t + row) + l, static_cast<size_t>(w) * 2);
      uint16_t* d = Row(dst, y + row) + x;
      if (keyed) KeyedRow(d, line, w, key);
      else std::memcpy(d, line, static_cast<size_t>(w) * 2);
    }
    return plat::kVideoOk;
  }
  const ptrdiff_t ds = dst->pitch >> 1, ss = src->pitch >> 1;
  uint16_t* d = Row(dst, y) + x;
  const uint16_t* s = Row(src, t) + l;
  if (keyed) {
    KeyedBlock(d, ds, s, ss, w, h, key);
  } else {
    for (int i = 0; i < h; ++i, d += ds, s += ss) std::memcpy(d, s, static_cast<size_t>(w) * 2);
  }
  return plat::kVideoOk;
}

// The object draw of BltObject and its variants: clip, then blit.
void DrawClipped(plat::Surface* dst, int x, int y, int n, int l, int t, int r, int b, bool keyed) {
  plat::Surface* src = ObjectSurface(n);
  if (dst == nullptr || src == nullptr) return;
  if (!ClipBlit(ClipToSurface(ClipRect, dst->width, dst->height), &x, &y, &l, &t, &r, &b)) return;
  if (BlitFast(dst, x, y, src, l, t, r, b, keyed) == plat::kVideoSurfaceLost) RestoreSurfaces();
}

void Fill(plat::Surface* s, int left, int top, int right, int bottom, uint16_t value) {
  if (s == nullptr || s->lost) return;
  if (!Inside(s, left, top, right, bottom) || left == right || top == bottom) return;
  const int w = right - left;
  for (int y = top; y < bottom; ++y) {
    uint16_t* d = Row(s, y) + left;
    if (value == 0) std::memset(d, 0, static_cast<size_t>(w) * 2);
    else std::fill_n(d, w, value);
  }
}

// Nearest-pixel stretch of the source rectangle over the destination rectangle.
int32_t BlitStretch(plat::Surface* dst, int x, int y, int dw, int dh, plat::Surface* src, int l, int t, int r, int b,
                    bool keyed) {
  if (dst->lost || src->lost) return plat::kVideoSurfaceLost;
  const int sw = r - l, sh = b - t;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return plat::kVideoFailed;
  if (!Inside(src, l, t, r, b) ||
      !Inside(dst, x, y, static_cast<int64_t>(x) + dw, static_cast<int64_t>(y) + dh))
    return plat::kVideoFailed;
  keyed = keyed && src->hasColourKey;
  const uint16_t key = static_cast<uint16_t>(src->colourKey);
  // The column map is the same for every row.
  int32_t columns[plat::kMaxSurfaceSide];
  for (int i = 0; i < dw; ++i) columns[i] = l + static_cast<int32_t>(static_cast<int64_t>(i) * sw / dw);
  uint16_t line[plat::kMaxSurfaceSide];
  for (int j = 0; j < dh; ++j) {
    const uint16_t* s = Row(src, t + static_cast<int32_t>(static_cast<int64_t>(j) * sh / dh));
    for (int i = 0; i < dw; ++i) line[i] = s[columns[i]];
    uint16_t* d = Row(dst, y + j) + x;
    if (keyed) KeyedRow(d, line, dw, key);
    else std::memcpy(d, line, static_cast<size_t>(dw) * 2);
  }
  return plat::kVideoOk;
}

void Stretch(int x, int y, int n, int l, int t, int r, int b, int dw, int dh, bool keyed) {
  plat::Surface* bb = ScreenState.backBuffer;
  plat::Surface* src = ObjectSurface(n);
  if (bb == nullptr || src == nullptr) return;
  if (ScreenState.canStretch) {
    // The blitter's stretch is not clipped; a destination outside the back
    // buffer is refused whole.
    if (BlitStretch(bb, x, y, dw, dh, src, l, t, r, b, keyed) == plat::kVideoSurfaceLost) RestoreSurfaces();
    return;
  }
  // Through the work object, which then goes to the screen by the clipped
  // draw with the work object's own key. It holds at most a screen.
  plat::Surface* work = ObjectSurface(kWorkObject);
  if (work == nullptr || dw <= 0 || dh <= 0 || dw > work->width || dh > work->height) return;
  if (BlitStretch(work, 0, 0, dw, dh, src, l, t, r, b, false) != plat::kVideoOk) return;
  DrawClipped(bb, x, y, kWorkObject, 0, 0, dw, dh, keyed);
}

}  // namespace

RectI ClipToSurface(const RectI& clip, int width, int height) {
  return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width), std::min(clip.bottom, height)};
}

bool ClipBlit(const RectI& clip, int* px, int* py, int* pl, int* pt, int* pr, int* pb) {
  int64_t x = *px, y = *py, l = *pl, t = *pt, r = *pr, b = *pb;
  if (x + (r - l) > clip.right) r = clip.right - x + l;
  if (y + (b - t) > clip.bottom) b = clip.bottom - y + t;
  if (x < clip.left) {
    l += clip.left - x;
    x = clip.left;
  }
  if (y < clip.top) {
    t += clip.top - y;
    y = clip.top;
  }
  if (r < l || b < t) return false;
  // A source or destination that no longer fits an int lies outside every surface.
  constexpr int64_t lo = -(int64_t{1} << 30), hi = int64_t{1} << 30;
  for (int64_t v : {x, y, l, t, r, b})
    if (v < lo || v > hi) return false;
  *px = static_cast<int>(x), *py = static_cast<int>(y);
  *pl = static_cast<int>(l), *pt = static_cast<int>(t), *pr = static_cast<int>(r), *pb = static_cast<int>(b);
  return true;
}

void BltObject(int x, int y, int n, int l, int t, int r, int b) {
  RecordDraw(DrawKind::Keyed, x, y, n, l, t, r, b);
  DrawClipped(ScreenState.backBuffer, x, y, n, l, t, r, b, true);
}
void BltObjectOpaque(int x, int y, int n, int l, int t, int r, int b) {
  DrawClipped(ScreenState.backBuffer, x, y, n, l, t, r, b, false);
}
void BltObjectToObject(int dst, int x, int y, int src, int l, int t, int r, int b) {
  DrawClipped(ObjectSurface(dst), x, y, src, l, t, r, b, true);
}
void BltObjectToObjectOpaque(int dst, int x, int y, int src, int l, int t, int r, int b) {
  DrawClipped(ObjectSurface(dst), x, y, src, l, t, r, b, false);
}

void StretchObject(int x, int y, int n, int l, int t, int r, int b, int dw, int dh) {
  Stretch(x, y, n, l, t, r, b, dw, dh, true);
}
void StretchObjectOpaque(int x, int y, int n, int l, int t, int r, int b, int dw, int dh) {
  Stretch(x, y, n, l, t, r, b, dw, dh, false);
}

void ClearScreen() { Fill(ScreenState.backBuffer, 0, 0, ScreenState.width, ScreenState.height, 0); }
void ClearScreenRect(int left, int top, int right, int bottom) {
  Fill(ScreenState.backBuffer, left, top, right, bottom, 0);
}
void ClearObject(int n) {
  if (n < 0 || n >= kObjectCount) return;
  Fill(ObjectTable[n].surface, 0, 0, ObjectTable[n].width, ObjectTable[n].height, 0);
}
void ClearRectOutline(int left, int top, int right, int bottom) {
  plat::Surface* bb = ScreenState.backBuffer;
  Fill(bb, left, top, right, top + 1, 0);
  Fill(bb, left, bottom - 1, right, bottom, 0);
  Fill(bb, left, top, left + 1, bottom, 0);
  Fill(bb, right - 1, top, right, bottom, 0);
}
void FillScreenWhite() {
  Fill(ScreenState.backBuffer, 0, 0, ScreenState.width, ScreenState.height,
       static_cast<uint16_t>(PixelFormatInfo.whitePixel));
}
void FillRectWhite(int left, int top, int right, int bottom) {
  Fill(ScreenState.backBuffer, left, top, right, bottom, static_cast<uint16_t>(PixelFormatInfo.whitePixel));
}
void FillRectColour(int left, int top, int right, int bottom, int colour) {
  Fill(ScreenState.backBuffer, left, top, right, bottom, static_cast<uint16_t>(colour & 0xFFFF));
}

int32_t BlitSurface(plat::Surface* dst, int x, int y, plat::Surface* src, int l, int t, int r, int b, bool keyed) {
  if (dst == nullptr || src == nullptr) return plat::kVideoFailed;
  return BlitFast(dst, x, y, src, l, t, r, b, keyed);
}
