// What the files of the blitter share (engine/draw/blit.cpp and its tier
// files): the keyed and sprite row bodies, written once as templates over
// the tier, which each vector tier's kernels instantiate; the kernels'
// signatures, one row of them per tier. Only those files include it. The bodies
// are always inlined, so each tier's kernel holds its own copy, built for
// that tier.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/draw/key_spans.h"
#include "platform/vector_tier.h"
#include "platform/video.h"

namespace blit_detail {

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
    if constexpr (kKeyed)
      d[i] = s[i] != key ? s[i] : d[i];
    else
      d[i] = s[i];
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
  if (n <= 32)
    LoadsThenStores<2>(d, s, n);
  else if (n <= 48)
    LoadsThenStores<3>(d, s, n);
  else if (n <= 64)
    LoadsThenStores<4>(d, s, n);
  else if (n <= 80)
    LoadsThenStores<5>(d, s, n);
  else if (n <= 96)
    LoadsThenStores<6>(d, s, n);
  else if (n <= 112)
    LoadsThenStores<7>(d, s, n);
  else
    LoadsThenStores<8>(d, s, n);
}
static_assert(kWholeRowsMost <= 128, "a sprite's runs are copied by CopyUpTo128");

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
  if (n >= 8)
    TwoMoves<Lanes8>(d, s, n);
  else if (n >= 4)
    TwoMoves<uint64_t>(d, s, n);
  else if (n >= 2)
    TwoMoves<uint32_t>(d, s, n);
  else
    d[0] = s[0];
}

// n >= 1 pixels of a solid span (no key pixel among them) from s to d: a
// long one by the C library's copy, which keeps its stores aligned and its
// loads ahead of them (8-16% faster on a boss picture than the loop of
// vectors), others by 32-byte moves at every tier, or by two moves of the
// widest size a span shorter than 16 holds.
VARNOSK_ALWAYS_INLINE void SolidSpan(uint16_t* d, const uint16_t* s, int n) {
  if (n >= kLongSolidSpan)
    std::memcpy(d, s, static_cast<size_t>(n) * 2);
  else if (n >= 16)
    Vectors<Lanes16, false>(d, s, n, 0);
  else
    ShortCopy(d, s, n);
}

// Columns [a, b) of one span (a row's pixels from its span table): d and s
// are the destination and the picture's row at column 0, l the rectangle's
// first column. V is the widest vector the rectangle's width holds (void:
// narrower than eight pixels). A span is read from the table's packed
// pixels where it has them; a span shorter than a vector that holds key
// pixels is blended by one vector around it, which takes the picture's own
// pixels beside the span.
template <class V, bool kAvx2>
VARNOSK_ALWAYS_INLINE void SpanPixels(uint16_t* d, const uint16_t* s, const uint16_t* packed, const KeySpan& sp, int a,
                                      int b, int l, uint16_t key) {
  if constexpr (std::is_void_v<V>) {
    Span<true, kAvx2>(d + a, s + a, b - a, key);
  } else {
    constexpr int kLanes = sizeof(V) / 2;
    const uint16_t* from = packed != nullptr ? packed + sp.packedAt : s;
    if (sp.solid)
      SolidSpan(d + a, from + a, b - a);
    else if (b - a >= kLanes)
      Run<V, true>(d, from, a, b, a, V{} + key);
    // Any keyed vector inside the drawn rectangle is right, the span only
    // says where the drawn pixels are, so a span shorter than a vector costs
    // one vector that stays within [l, b) and no branch on its length.
    else
      Run<V, true>(d, s, a, b, l, V{} + key);
  }
}

// Rows [top, top + h) of the picture through its span table: only the spans
// are visited, cut to the source columns [l, r) when kCut; d is the
// destination of column l of the first row. Uncut, the spans of all the
// rows are walked in one loop, each placed by its row: the end of a loop per
// row, which falls after one span on some rows and after three on others,
// cost a mispredicted branch on about every other row of a boss picture.
// They are walked in the order of the rows: the destination is written and
// the packed pixels read front to back, which was 2-5% faster on a boss
// picture than the spans in order of their kind and length, whose branches
// were better predicted (interleaved runs against SDL's RLE blit). With the
// packed pixels, a solid span (nearly every one) is copied straight from
// that loop, which then keeps what it needs in registers across the C
// library's copy: through SpanPixels it kept ten values, three of them on
// the stack, and a boss picture took 8-15% longer.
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
  if constexpr (!kCut) {
    if (packed != nullptr) {
      for (const KeySpan *sp = spans + first[0], *end = spans + first[h]; sp != end; ++sp) {
        uint16_t* const row = d + (sp->row - top) * ds;
        const int a = sp->begin, b = sp->end;
        if (sp->solid) [[likely]]
          SolidSpan(row + a, packed + (sp->packedAt + a), b - a);
        else
          SpanPixels<V, kAvx2>(row, s + (sp->row - top) * ss, packed, *sp, a, b, l, key);
      }
      return;
    }
    for (const KeySpan *sp = spans + first[0], *end = spans + first[h]; sp != end; ++sp) {
      const ptrdiff_t i = sp->row - top;
      SpanPixels<V, kAvx2>(d + i * ds, s + i * ss, packed, *sp, sp->begin, sp->end, l, key);
    }
    return;
  }
  for (int i = 0; i < h; ++i, d += ds, s += ss) {
    for (const KeySpan *sp = spans + first[i], *end = spans + first[i + 1]; sp != end; ++sp) {
      const int a = std::max<int>(sp->begin, l), b = std::min<int>(sp->end, r);
      if (a >= b) {
        if (sp->begin >= r) break;
        continue;
      }
      SpanPixels<V, kAvx2>(d, s, packed, *sp, a, b, l, key);
    }
  }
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
  if (w.r - w.l >= 16)
    cut ? SpriteRowsWith<V, true, kAvx2>(w) : SpriteRowsWith<V, false, kAvx2>(w);
  else
    cut ? SpriteRowsWith<Lanes8, true, kAvx2>(w) : SpriteRowsWith<Lanes8, false, kAvx2>(w);
}

template <bool kAvx2>
VARNOSK_ALWAYS_INLINE void SpanRowsBody(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t,
                                        int l, int top, int r, int h) {
  // Most wide draws take the whole width of what the picture draws.
  if (r - l >= 16 && l <= t.boxLeft && r >= t.boxRight)
    SpanRowsWith<BlendLanes<kAvx2>, kAvx2, false>(d, ds, src, t, l, top, r, h);
  else if (r - l >= 16)
    SpanRowsWith<BlendLanes<kAvx2>, kAvx2, true>(d, ds, src, t, l, top, r, h);
  else if (r - l >= 8)
    SpanRowsWith<Lanes8, kAvx2, true>(d, ds, src, t, l, top, r, h);
  else
    SpanRowsWith<void, kAvx2, true>(d, ds, src, t, l, top, r, h);
}

// The kernels of one tier, each walking all the rows of one draw:
// - spriteRows: a sprite's rows through its row records (SpriteRowsWith),
//   cut: the rectangle cuts the box of its drawn pixels;
// - narrowSpriteRows: the same for a box narrower than 16 pixels, which
//   holds no vector of the AVX2 tier: at both vector tiers the plain
//   tier's walk in lanes of eight, called straight from the draw;
// - keyedRows: h rows of w >= 1 pixels, keyed (the pixels that are not key);
// - spanRows: rows [top, top + h) of src's columns [l, r) through its span
//   table t (SpanRowsWith), to d.
struct BlitKernels {
  void (*spriteRows)(const SpriteRows& rows, bool cut);
  void (*narrowSpriteRows)(const SpriteRows& rows, bool cut);
  void (*keyedRows)(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h, uint16_t key);
  void (*spanRows)(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t, int l, int top, int r,
                   int h);
};

#if defined(VARNOSK_X86_VECTORS)
extern const BlitKernels kBlitKernelsPlain;
extern const BlitKernels kBlitKernelsAvx2;
void SpriteRowsPlain(const SpriteRows& w, bool cut);
#endif

}  // namespace blit_detail
