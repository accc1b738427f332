// Blits, fills and stretches. This is the engine's blitter: it works on the
// surfaces' memory directly, row by row, and treats a rectangle that does not
// lie wholly inside its surface as the display device did: it draws nothing.
#include "engine/draw/blit.h"
#include "engine/system/call_record.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/draw/key_spans.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/draw/vector_tier.h"

RectI ClipRect{0, 0, 640, 480};

void SetClipRect(int left, int top, int right, int bottom) { ClipRect = {left, top, right, bottom}; }

namespace {

inline uint16_t* Row(const plat::Surface* s, int y) { return s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1); }

// The row kernels are written once on the compiler's vector types; inlined
// into a function built for AVX2 they become 32-byte operations, elsewhere
// pairs of 16-byte ones.
typedef uint16_t Lanes16 __attribute__((vector_size(32)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

// One vector of pixels from s to d. Vectors pass by reference: in the
// functions not built for AVX2 a 32-byte value would change the call ABI.
template <class V, bool kKeyed>
VARNOSK_ALWAYS_INLINE void Pixels(V* out, const uint16_t* d, const uint16_t* s, const V& k) {
  V sv;
  std::memcpy(&sv, s, sizeof sv);
  if constexpr (kKeyed) {
    V dv;
    std::memcpy(&dv, d, sizeof dv);
    const V keep = reinterpret_cast<V>(sv == k);
    sv = (dv & keep) | (sv & ~keep);
  }
  *out = sv;
}
template <class V, bool kKeyed>
VARNOSK_ALWAYS_INLINE void Vector(uint16_t* d, const uint16_t* s, const V& k) {
  // A copy moves the bytes straight: through a vector wider than the
  // function's own (32 bytes without AVX2) GCC would keep it on the stack.
  if constexpr (!kKeyed) {
    std::memcpy(d, s, sizeof(V));
    return;
  }
  V v;
  Pixels<V, kKeyed>(&v, d, s, k);
  std::memcpy(d, &v, sizeof v);
}
// Pixels [a, b) by whole vectors, the last one ending at b but starting no
// earlier than l; b - l >= the vector's lanes. The last vector overlaps the
// one before it, so a keyed one reads the destination before the loop
// stores (a copy needs no such care): a load that straddles a store just made cannot be forwarded from
// it and waits for the store to retire, which cost more than the blend.
// The overlapped pixels are blended from the same values twice.
template <class V, bool kKeyed>
VARNOSK_ALWAYS_INLINE void Run(uint16_t* d, const uint16_t* s, int a, int b, int l, const V& k) {
  constexpr int kLanes = sizeof(V) / 2;
  const int last = std::max(b - kLanes, l);
  if constexpr (kKeyed) {
    V tail;
    Pixels<V, true>(&tail, d + last, s + last, k);
    for (int i = a; i + kLanes < b; i += kLanes) Vector<V, true>(d + i, s + i, k);
    std::memcpy(d + last, &tail, sizeof tail);
  } else {
    for (int i = a; i + kLanes < b; i += kLanes) Vector<V, false>(d + i, s + i, k);
    Vector<V, false>(d + last, s + last, k);
  }
}
template <class V, bool kKeyed>
VARNOSK_ALWAYS_INLINE void Vectors(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  Run<V, kKeyed>(d, s, 0, n, 0, V{} + key);
}

// The widest vector a keyed blend takes: 32 bytes in the functions built
// for AVX2; elsewhere 16 (SSE2, which every x86-64 CPU has), since GCC
// lowers a compare of 32-byte vectors without AVX2 to one per pixel. Plain
// copies move 32 bytes either way.
template <bool kAvx2>
using BlendLanes = std::conditional_t<kAvx2, Lanes16, Lanes8>;

// n >= 1 pixels from s to d (which do not overlap); keyed: only the pixels
// that are not the key.
template <bool kKeyed, bool kAvx2>
VARNOSK_ALWAYS_INLINE void Span(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  if (n >= 16) return Vectors<std::conditional_t<kKeyed, BlendLanes<kAvx2>, Lanes16>, kKeyed>(d, s, n, key);
  if (n >= 8) return Vectors<Lanes8, kKeyed>(d, s, n, key);
  for (int i = 0; i < n; ++i) {
    if constexpr (kKeyed) d[i] = s[i] != key ? s[i] : d[i];
    else d[i] = s[i];
  }
}

template <bool kAvx2>
VARNOSK_ALWAYS_INLINE void KeyedRowsBody(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h,
                                         uint16_t key) {
  for (int i = 0; i < h; ++i, d += ds, s += ss) Span<true, kAvx2>(d, s, w, key);
}

// A sprite's runs of 16 to 128 pixels in the functions built for AVX2, by
// 32-byte moves whose loads all come before their stores: measured against
// a loop that stores each vector after its load, a fifth less time on
// sprites of 60 to 90 pixels. (For the spans of a wide picture, whose
// lengths change from one to the next, the tests on the length cost more
// than they spare.)
//
// 16 * (K - 1) < n <= 16 * K (K >= 2): the first (K + 1) / 2 moves from the
// start, the others ending at n.
template <int K>
VARNOSK_ALWAYS_INLINE void LoadsThenStores(uint16_t* d, const uint16_t* s, int n) {
  constexpr int kHead = (K + 1) / 2, kTail = K / 2;
  Lanes16 v[K];
  for (int j = 0; j < kHead; ++j) std::memcpy(&v[j], s + 16 * j, sizeof v[j]);
  for (int j = 0; j < kTail; ++j) std::memcpy(&v[kHead + j], s + n - 16 * (kTail - j), sizeof v[j]);
  for (int j = 0; j < kHead; ++j) std::memcpy(d + 16 * j, &v[j], sizeof v[j]);
  for (int j = 0; j < kTail; ++j) std::memcpy(d + n - 16 * (kTail - j), &v[kHead + j], sizeof v[j]);
}
// By the count of moves n takes: a row of a sprite seldom changes it from
// the row before, so the tests are well predicted.
VARNOSK_ALWAYS_INLINE void CopyUpTo128(uint16_t* d, const uint16_t* s, int n) {
  if (n <= 32) LoadsThenStores<2>(d, s, n);
  else if (n <= 48) LoadsThenStores<3>(d, s, n);
  else if (n <= 64) LoadsThenStores<4>(d, s, n);
  else if (n <= 80) LoadsThenStores<5>(d, s, n);
  else if (n <= 96) LoadsThenStores<6>(d, s, n);
  else if (n <= 112) LoadsThenStores<7>(d, s, n);
  else LoadsThenStores<8>(d, s, n);
}

// Rows [top, top + h) of the picture through its span table: only the spans
// are visited, cut to the source columns [l, r) when kCut; d is the
// destination of column l of the first row. V is the widest vector the
// rectangle's width holds (void: narrower than eight pixels). A span of a
// vector or more is read from the table's packed pixels where it has them;
// a shorter one is blended by one vector around it, which takes the
// picture's own pixels beside the span.
template <class V, bool kAvx2, bool kCut>
VARNOSK_ALWAYS_INLINE void SpanRowsWith(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t,
                                        int l, int top, int r, int h) {
  const ptrdiff_t ss = src->pitch >> 1;
  const uint16_t* s = src->pixels + static_cast<ptrdiff_t>(top) * ss;
  const uint16_t key = static_cast<uint16_t>(src->colourKey);
  const uint32_t* first = t.rowFirst.data() + top;
  const KeySpan* spans = t.spans.data();
  const uint16_t* packed = t.packed.empty() ? nullptr : t.packed.data();
  d -= l;
  for (int i = 0; i < h; ++i, d += ds, s += ss) {
    for (const KeySpan *sp = spans + first[i], *end = spans + first[i + 1]; sp != end; ++sp) {
      int a = sp->begin, b = sp->end;
      if constexpr (kCut) {
        a = std::max(a, l), b = std::min(b, r);
        if (a >= b) {
          if (sp->begin >= r) break;
          continue;
        }
      }
      if constexpr (std::is_void_v<V>) {
        Span<true, kAvx2>(d + a, s + a, b - a, key);
      } else {
        constexpr int kLanes = sizeof(V) / 2;
        const uint16_t* from = packed != nullptr ? packed + sp->packedAt : s;
        // A long solid span goes to the C library's copy, which keeps its
        // stores aligned and its loads ahead of them: 8-16% faster on a boss
        // picture than the loop of vectors.
        if (sp->solid && b - a >= 64) std::memcpy(d + a, from + a, static_cast<size_t>(b - a) * 2);
        // Plain copies move 32 bytes at every tier.
        else if (sp->solid && b - a >= 16) Vectors<Lanes16, false>(d + a, from + a, b - a, key);
        else if (b - a >= kLanes) Run<V, true>(d, from, a, b, a, V{} + key);
        // Any keyed vector inside the drawn rectangle is right, the span
        // only says where the drawn pixels are, so a span shorter than a
        // vector costs one vector that stays within [l, b) and no branch on
        // its length.
        else Run<V, true>(d, s, a, b, l, V{} + key);
      }
    }
  }
}

// n pixels from s to d, kPixels <= n <= 2 * kPixels, by two overlapping
// moves of T (kPixels pixels each).
template <class T>
VARNOSK_ALWAYS_INLINE void TwoMoves(uint16_t* d, const uint16_t* s, int n) {
  constexpr int kPixels = sizeof(T) / 2;
  T head, tail;
  std::memcpy(&head, s, sizeof head);
  std::memcpy(&tail, s + n - kPixels, sizeof tail);
  std::memcpy(d, &head, sizeof head);
  std::memcpy(d + n - kPixels, &tail, sizeof tail);
}

// 1 <= n < 16 pixels from s to d by two overlapping moves of the widest
// size n holds; a keyed vector around them would load the destination,
// which is seldom in the nearest cache and holds the rows after it up.
VARNOSK_ALWAYS_INLINE void ShortCopy(uint16_t* d, const uint16_t* s, int n) {
  if (n >= 8) TwoMoves<Lanes8>(d, s, n);
  else if (n >= 4) TwoMoves<uint64_t>(d, s, n);
  else if (n >= 2) TwoMoves<uint32_t>(d, s, n);
  else d[0] = s[0];
}

// A sprite's rows through its row records, over source columns [l, r) (the
// box of its drawn pixels cut to the rectangle); d and s are the
// destination and the source of column 0 of the first row, runs the first
// row's record.
struct SpriteRows {
  uint16_t* d;
  const uint16_t* s;
  const RowRun* runs;
  ptrdiff_t ds, ss;
  int l, r, h;
  uint16_t key;
};

// A row of one run is a plain copy of the run, its last vector overlapping
// the one before: no destination load, no compare, and only the run's own
// pixels stored. The stores are what a sprite's time goes on, so fewer of
// them wins over a loop of the same length in every row (a fixed count of
// vectors clamped to the run's end was slower, and so were stores aligned
// to the destination). Built for AVX2 (kAvx2), a run of 16 or more is
// copied by CopyUpTo128, elsewhere by a loop of 32-byte moves. A run
// shorter than 16 is copied by smaller moves; other rows are blended whole
// over [l, r). V: the widest vector r - l holds.
// kCut: the rectangle cuts the box's columns, so runs are cut to [l, r).
template <class V, bool kCut, bool kAvx2>
VARNOSK_ALWAYS_INLINE void SpriteRowsWith(const SpriteRows& w) {
  const V k = V{} + w.key;
  // Copies of the fields: a store through d might otherwise change them.
  uint16_t* d = w.d;
  const uint16_t* s = w.s;
  const RowRun* const runs = w.runs;
  const ptrdiff_t ds = w.ds, ss = w.ss;
  const int l = w.l, r = w.r, h = w.h;
  constexpr int kLanes = sizeof(V) / 2;
  const int blendLast = r - kLanes;
  for (const RowRun *run = runs, *end = runs + h; run != end; ++run, d += ds, s += ss) {
    const int a = kCut ? std::max<int>(run->begin, l) : run->begin;
    const int b = kCut ? std::min<int>(run->end, r) : run->end;
    // A box narrower than 16 holds no run of 16.
    if (kAvx2 && b - a >= 16) {
      CopyUpTo128(d + a, s + a, b - a);
    } else if (b - a >= 16) {
      const int last = b - 16;
      for (int p = a; p < last; p += 16) Vector<Lanes16, false>(d + p, s + p, Lanes16{});
      Vector<Lanes16, false>(d + last, s + last, Lanes16{});
    } else if (a < b) {
      ShortCopy(d + a, s + a, b - a);
    } else if (run->begin > run->end) {
      // Run<V, true> over [l, r), its last vector's place worked out once.
      V tail;
      Pixels<V, true>(&tail, d + blendLast, s + blendLast, k);
      for (int p = l; p < blendLast; p += kLanes) Vector<V, true>(d + p, s + p, k);
      std::memcpy(d + blendLast, &tail, sizeof tail);
    }
  }
}

template <bool kAvx2>
VARNOSK_ALWAYS_INLINE void SpriteRowsBody(const SpriteRows& w, bool cut) {
  using V = BlendLanes<kAvx2>;
  if (w.r - w.l >= 16) cut ? SpriteRowsWith<V, true, kAvx2>(w) : SpriteRowsWith<V, false, kAvx2>(w);
  else cut ? SpriteRowsWith<Lanes8, true, kAvx2>(w) : SpriteRowsWith<Lanes8, false, kAvx2>(w);
}

template <bool kAvx2>
VARNOSK_ALWAYS_INLINE void SpanRowsBody(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t,
                                        int l, int top, int r, int h) {
  // Most wide draws take the whole width of what the picture draws.
  if (r - l >= 16 && l <= t.boxLeft && r >= t.boxRight)
    SpanRowsWith<BlendLanes<kAvx2>, kAvx2, false>(d, ds, src, t, l, top, r, h);
  else if (r - l >= 16) SpanRowsWith<BlendLanes<kAvx2>, kAvx2, true>(d, ds, src, t, l, top, r, h);
  else if (r - l >= 8) SpanRowsWith<Lanes8, kAvx2, true>(d, ds, src, t, l, top, r, h);
  else SpanRowsWith<void, kAvx2, true>(d, ds, src, t, l, top, r, h);
}

// The baseline kernels stay out of line, so that their callers need not
// set up the vector types' stack.
__attribute__((noinline)) void KeyedRowsPlain(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w,
                                              int h, uint16_t key) {
  KeyedRowsBody<false>(d, ds, s, ss, w, h, key);
}
__attribute__((noinline)) void SpanRowsPlain(uint16_t* d, ptrdiff_t ds, const plat::Surface* src,
                                             const KeySpanTable& t, int l, int top, int r, int h) {
  SpanRowsBody<false>(d, ds, src, t, l, top, r, h);
}
__attribute__((noinline)) void SpriteRowsPlain(const SpriteRows& w, bool cut) { SpriteRowsBody<false>(w, cut); }

#if defined(VARNOSK_X86_VECTORS)
VARNOSK_AVX2 void SpriteRowsAvx2(const SpriteRows& w, bool cut) { SpriteRowsBody<true>(w, cut); }
VARNOSK_AVX2 void KeyedRowsAvx2(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h,
                                uint16_t key) {
  KeyedRowsBody<true>(d, ds, s, ss, w, h, key);
}
VARNOSK_AVX2 void SpanRowsAvx2(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t, int l,
                               int top, int r, int h) {
  SpanRowsBody<true>(d, ds, src, t, l, top, r, h);
}
#else
#define KeyedRowsAvx2 KeyedRowsPlain
#define SpanRowsAvx2 SpanRowsPlain
#define SpriteRowsAvx2 SpriteRowsPlain
#endif

inline void KeyedRow(uint16_t* d, const uint16_t* s, int w, uint16_t key) {
  if (w > 0) Span<true, false>(d, s, w, key);
}

inline void KeyedBlock(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h, uint16_t key) {
  if (UseAvx2()) return KeyedRowsAvx2(d, ds, s, ss, w, h, key);
  KeyedRowsPlain(d, ds, s, ss, w, h, key);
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
    if (keyed) KeyedRow(d, line, w, key);
    else std::memcpy(d, line, static_cast<size_t>(w) * 2);
  }
}

static_assert(kWholeRowsMost <= 128, "a sprite's runs are copied by CopyUpTo128");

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
  if (br - bl < 8) KeyedBlock(rows.d + bl, rows.ds, rows.s + bl, rows.ss, br - bl, rows.h, rows.key);
  else if (const bool cut = l > spans.boxLeft || r < spans.boxRight; UseAvx2()) SpriteRowsAvx2(rows, cut);
  else SpriteRowsPlain(rows, cut);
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
    if (UseAvx2()) SpanRowsAvx2(d, ds, src, *spans, l, t, r, h);
    else SpanRowsPlain(d, ds, src, *spans, l, t, r, h);
  } else if (keyed) {
    KeyedBlock(d, ds, s, ss, w, h, key);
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
  const auto out = [](int64_t v) { return static_cast<int>(static_cast<uint64_t>(v - lo) > static_cast<uint64_t>(hi - lo)); };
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

void Fill(plat::Surface* s, int left, int top, int right, int bottom, uint16_t value) {
  if (s == nullptr || s->lost) return;
  if (!Inside(s, left, top, right, bottom) || left == right || top == bottom) return;
  plat::MarkSurfaceChanged(s);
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
