// Blits, fills and stretches. This is the engine's blitter: it works on the
// surfaces' memory directly, row by row, and treats a rectangle that does not
// lie wholly inside its surface as the display device did: it draws nothing.
// This file holds the scalar rule's kernels and picks the tier's kernels
// once a draw; the vector tiers' keyed row bodies are in blit_kernels.h,
// written once for every tier, and instantiated in blit_sse2.cpp (the plain
// tier) and blit_avx2.cpp.
#include "engine/draw/blit.h"
#include "engine/system/call_record.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/blit_kernels.h"
#include "engine/draw/key_spans.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "platform/tier_rows.h"

RectI ClipRect{0, 0, 640, 480};

void SetClipRect(int left, int top, int right, int bottom) { ClipRect = {left, top, right, bottom}; }

namespace {

using blit_detail::BlitKernels;
using blit_detail::SpriteRows;

inline uint16_t* Row(const plat::Surface* s, int y) { return s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1); }

// The keyed rule: a pixel that is the key keeps the destination pixel.
inline void KeyedPixels(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  for (int i = 0; i < n; ++i)
    if (s[i] != key) d[i] = s[i];
}

// The scalar rule's kernels: each draw's pixels one at a time, whatever its
// tables say of where the drawn ones are.
void KeyedRowsScalar(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h, uint16_t key) {
  for (int i = 0; i < h; ++i, d += ds, s += ss) KeyedPixels(d, s, w, key);
}
void SpanRowsScalar(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable&, int l, int top, int r,
                    int h) {
  KeyedRowsScalar(d, ds, Row(src, top) + l, src->pitch >> 1, r - l, h, static_cast<uint16_t>(src->colourKey));
}
void SpriteRowsScalar(const SpriteRows& w, bool) {
  KeyedRowsScalar(w.d + w.l, w.ds, w.s + w.l, w.ss, w.r - w.l, w.h, w.key);
}

constexpr BlitKernels kBlitKernelsScalar{SpriteRowsScalar, SpriteRowsScalar, KeyedRowsScalar, SpanRowsScalar};

constexpr plat::TierRows<BlitKernels> kBlitRows({
  .scalar = &kBlitKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .plain = &blit_detail::kBlitKernelsPlain, .avx2 = &blit_detail::kBlitKernelsAvx2,
#endif
});

// Looked up once a draw.
VARNOSK_ALWAYS_INLINE const BlitKernels& BlitKernelsInUse() { return kBlitRows.InUse(); }

inline void KeyedRow(uint16_t* d, const uint16_t* s, int w, uint16_t key) {
  if (w > 0) BlitKernelsInUse().keyedRows(d, 0, s, 0, w, 1, key);
}

inline bool Inside(const plat::Surface* s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return left >= 0 && top >= 0 && right <= s->width && bottom <= s->height && left <= right && top <= bottom;
}

// A blit within one surface, whose rows may overlap: it goes in the
// direction that reads each source row before it is overwritten, through a
// row copy. Kept out of BlitFast so that the row copy's stack does not have
// to be set up for every draw.
__attribute__((noinline)) void WithinSurface(plat::Surface* s, int x, int y, int l, int t, int w, int h, bool keyed) {
  const uint16_t key = static_cast<uint16_t>(s->colourKey);
  uint16_t line[plat::kMaxSurfaceSide];
  const bool up = y <= t;
  for (int i = 0; i < h; ++i) {
    const int row = up ? i : h - 1 - i;
    std::memcpy(line, Row(s, t + row) + l, static_cast<size_t>(w) * 2);
    uint16_t* d = Row(s, y + row) + x;
    if (keyed)
      KeyedRow(d, line, w, key);
    else
      std::memcpy(d, line, static_cast<size_t>(w) * 2);
  }
}

// What a blit of src's rectangle to (x, y) of dst answers before it draws:
// kVideoSurfaceLost, kVideoFailed unless both rectangles lie inside their
// surfaces, kVideoOk when they are empty; kDraw (dst marked changed) when
// there is something to draw.
constexpr int32_t kDraw = -1;
VARNOSK_ALWAYS_INLINE int32_t Admit(plat::Surface* dst, int x, int y, const plat::Surface* src, int l, int t, int r,
                                    int b) {
  if (dst->lost || src->lost) return plat::kVideoSurfaceLost;
  const int w = r - l, h = b - t;
  if (!Inside(src, l, t, r, b) || !Inside(dst, x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h))
    return plat::kVideoFailed;
  if (w == 0 || h == 0) return plat::kVideoOk;
  plat::MarkSurfaceChanged(dst);
  return kDraw;
}

// The keyed blit of a sprite (a picture at most kWholeRowsMost wide with
// its current span table, drawn into another surface) row by row over the
// box of its drawn pixels: a row of one run is copied, any other blended
// whole. A walk of several spans a row costs a mispredicted branch or two,
// more than the few vectors it spares.
VARNOSK_ALWAYS_INLINE int32_t BlitSprite(plat::Surface* dst, int x, int y, const plat::Surface* src, int l, int t,
                                         int r, int b, const KeySpanTable& spans) {
  if (const int32_t admitted = Admit(dst, x, y, src, l, t, r, b); admitted != kDraw) return admitted;
  const int bl = std::max(l, spans.boxLeft), br = std::min(r, spans.boxRight);
  const int bt = std::max(t, spans.boxTop), bb = std::min(b, spans.boxBottom);
  if (bl >= br || bt >= bb) return plat::kVideoOk;
  const SpriteRows rows{.d = Row(dst, y + bt - t) + x - l,
                        .s = Row(src, bt),
                        .runs = spans.rows.data() + bt,
                        .ds = dst->pitch >> 1,
                        .ss = src->pitch >> 1,
                        .l = bl,
                        .r = br,
                        .h = bb - bt,
                        .key = static_cast<uint16_t>(src->colourKey)};
  const BlitKernels& kernels = BlitKernelsInUse();
  const bool cut = l > spans.boxLeft || r < spans.boxRight;
  if (br - bl >= 16) [[likely]]
    kernels.spriteRows(rows, cut);
  else if (br - bl >= 8)
    kernels.narrowSpriteRows(rows, cut);
  else
    kernels.keyedRows(rows.d + bl, rows.ds, rows.s + bl, rows.ss, br - bl, rows.h, rows.key);
  return plat::kVideoOk;
}

// The fast blit: (x, y) of dst from the rectangle of src. Nothing is drawn
// unless both rectangles lie inside their surfaces.
// spans, when given, are the source's current span table (keyed draws only).
int32_t BlitFast(plat::Surface* dst, int x, int y, plat::Surface* src, int l, int t, int r, int b, bool keyed,
                 const KeySpanTable* spans = nullptr) {
  if (const int32_t admitted = Admit(dst, x, y, src, l, t, r, b); admitted != kDraw) return admitted;
  const int w = r - l, h = b - t;
  keyed = keyed && src->hasColourKey;
  const uint16_t key = static_cast<uint16_t>(src->colourKey);
  if (src == dst) {
    WithinSurface(dst, x, y, l, t, w, h, keyed);
    return plat::kVideoOk;
  }
  const ptrdiff_t ds = dst->pitch >> 1, ss = src->pitch >> 1;
  uint16_t* d = Row(dst, y) + x;
  const uint16_t* s = Row(src, t) + l;
  if (keyed && spans != nullptr) {
    BlitKernelsInUse().spanRows(d, ds, src, *spans, l, t, r, h);
  } else if (keyed) {
    BlitKernelsInUse().keyedRows(d, ds, s, ss, w, h, key);
  } else {
    for (int i = 0; i < h; ++i, d += ds, s += ss) std::memcpy(d, s, static_cast<size_t>(w) * 2);
  }
  return plat::kVideoOk;
}

// ClipToSurface and ClipBlit, inlined into the draws.
VARNOSK_ALWAYS_INLINE RectI Narrowed(const RectI& clip, int width, int height) {
  return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width), std::min(clip.bottom, height)};
}

VARNOSK_ALWAYS_INLINE bool Clipped(const RectI& clip, int* px, int* py, int* pl, int* pt, int* pr, int* pb) {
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
  // Tested as ints and ORed, so the six tests take one branch, not six.
  const auto out = [](int64_t v) {
    return static_cast<int>(static_cast<uint64_t>(v - lo) > static_cast<uint64_t>(hi - lo));
  };
  if ((out(x) | out(y) | out(l) | out(t) | out(r) | out(b)) != 0) return false;
  *px = static_cast<int>(x), *py = static_cast<int>(y);
  *pl = static_cast<int>(l), *pt = static_cast<int>(t), *pr = static_cast<int>(r), *pb = static_cast<int>(b);
  return true;
}

// The object draw of BltObject and its variants: clip, then blit.
VARNOSK_ALWAYS_INLINE void DrawClipped(plat::Surface* dst, int x, int y, int n, int l, int t, int r, int b,
                                       bool keyed) {
  plat::Surface* src = ObjectSurface(n);
  if (dst == nullptr || src == nullptr) return;
  if (!Clipped(Narrowed(ClipRect, dst->width, dst->height), &x, &y, &l, &t, &r, &b)) return;
  const KeySpanTable* spans = keyed && src != dst && src->hasColourKey ? CurrentObjectSpans(n, src) : nullptr;
  int32_t result;
  if (spans != nullptr && r - l <= kWholeRowsMost) {
    result = BlitSprite(dst, x, y, src, l, t, r, b, *spans);
  } else {
    // A picture walked span by span keeps its spans' pixels packed from its
    // first such draw on.
    if (spans != nullptr && !spans->packWanted) WantPackedSpans(ObjectSpanTables[n], src);
    result = BlitFast(dst, x, y, src, l, t, r, b, keyed, spans);
  }
  if (result == plat::kVideoSurfaceLost) RestoreSurfaces();
}

// The edges in 64 bits: an outline's edge rows and columns lie one past
// its sides, which may be the ends of the int range.
void Fill(plat::Surface* s, int64_t left, int64_t top, int64_t right, int64_t bottom, uint16_t value) {
  if (s == nullptr || s->lost) return;
  if (!Inside(s, left, top, right, bottom) || left == right || top == bottom) return;
  plat::MarkSurfaceChanged(s);
  const int w = static_cast<int>(right - left);
  for (int y = static_cast<int>(top); y < bottom; ++y) {
    uint16_t* d = Row(s, y) + left;
    if (value == 0)
      std::memset(d, 0, static_cast<size_t>(w) * 2);
    else
      std::fill_n(d, w, value);
  }
}

// Nearest-pixel stretch of the source rectangle over the destination rectangle.
int32_t BlitStretch(plat::Surface* dst, int x, int y, int dw, int dh, plat::Surface* src, int l, int t, int r, int b,
                    bool keyed) {
  if (dst->lost || src->lost) return plat::kVideoSurfaceLost;
  const int64_t sw = int64_t{r} - l, sh = int64_t{b} - t;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return plat::kVideoFailed;
  if (!Inside(src, l, t, r, b) || !Inside(dst, x, y, static_cast<int64_t>(x) + dw, static_cast<int64_t>(y) + dh))
    return plat::kVideoFailed;
  plat::MarkSurfaceChanged(dst);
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
    if (keyed)
      KeyedRow(d, line, dw, key);
    else
      std::memcpy(d, line, static_cast<size_t>(dw) * 2);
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

RectI ClipToSurface(const RectI& clip, int width, int height) { return Narrowed(clip, width, height); }

bool ClipBlit(const RectI& clip, int* px, int* py, int* pl, int* pt, int* pr, int* pb) {
  return Clipped(clip, px, py, pl, pt, pr, pb);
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
  Fill(bb, left, top, right, int64_t{top} + 1, 0);
  Fill(bb, left, int64_t{bottom} - 1, right, bottom, 0);
  Fill(bb, left, top, int64_t{left} + 1, bottom, 0);
  Fill(bb, int64_t{right} - 1, top, right, bottom, 0);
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
