// The AVX-512 kernels of the rotated and zoomed draws: every one-zoom rule
// but the steep walks over a picture whose transposed copy is not kept,
// which the tier draws by the AVX2 lanes. For the rules without tiles, four
// rows of the walk side by side go 32 columns a step: a step whose source
// pixels lie in 32 columns of pic on a few rows loads those rows whole,
// once for the four rows, and picks its pixels by 16-bit permutes (steep
// walks read the picture transposed, its columns becoming rows); any other
// step gathers pixel pairs. The tiling rules gather pixel
// pairs 16 columns at a time.
// Held to the scalar rule at every tier by
// tests/engine/effects/rotate_zoom_test.cpp (its avx512 cases run only on a
// CPU with AVX-512).
#include "engine/effects/rotate_zoom_kernels.h"

#if defined(VARNOSK_X86_VECTORS)
namespace rotate_zoom_detail {
namespace {

// GCC 12 takes the undefined lanes some AVX-512 conversions start from for
// uninitialised reads.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// trunc(x / 360) lane by lane for |x| <= 2^21: x / 360 + copysign(0.5 /
// 360, x) in one rounding stays within 2^-10 of a value 1/720 off any
// integer, so its truncation is the quotient's (checked for every x in
// range by RotateQuotientTest.FusedQuotientBy360TruncatesAsTheDivision in
// tests/engine/effects/rotate_zoom_test.cpp).
VARNOSK_AVX512 inline __m512i Quotient360(__m512i x) {
  const __m512i half = _mm512_ternarylogic_epi32(x, _mm512_set1_epi32(INT32_MIN),
                                                 _mm512_castps_si512(_mm512_set1_ps(0.5f / 360.0f)), 0xEA);
  return _mm512_cvttps_epi32(
      _mm512_fmadd_ps(_mm512_cvtepi32_ps(x), _mm512_set1_ps(1.0f / 360.0f), _mm512_castsi512_ps(half)));
}

// What the rule makes of sixteen columns' values xs on axis a, the first
// column's being x. Along the step the index moves by at most one per
// column: sixteen entries from the lowest cover it.
VARNOSK_AVX512 inline __m512i Look16(const WideAxis& a, int32_t x, __m512i xs) {
  const int32_t first = x / 360 - a.base - (a.step < 0 ? 15 : 0);
  return _mm512_permutexvar_epi32(_mm512_sub_epi32(Quotient360(xs), _mm512_set1_epi32(a.base + first)),
                                  _mm512_loadu_si512(a.table + first));
}

// Sixteen columns by one gather of pixel pairs (the pixel at an offset is
// the high half of the pair before it, the low half of the pair at 0); U and
// V are the first column's, live the columns drawn.
VARNOSK_AVX512 inline void GatherStep(const WideWalk& w, uint16_t* d, int32_t U, int32_t V, __mmask16 live) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i u = _mm512_add_epi32(_mm512_set1_epi32(U), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.cx.step)));
  const __m512i v = _mm512_add_epi32(_mm512_set1_epi32(V), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.ry.step)));
  const __m512i sx = Look16(w.cx, U, u), so = Look16(w.ry, V, v);
  const __mmask16 drawn = _mm512_mask_cmpge_epi32_mask(live, _mm512_or_si512(sx, so), _mm512_setzero_si512());
  const __m512i at = _mm512_add_epi32(sx, so);
  const __mmask16 later = _mm512_cmpgt_epi32_mask(at, _mm512_setzero_si512());
  const __m512i pair = _mm512_mask_i32gather_epi32(
      _mm512_setzero_si512(), drawn, _mm512_mask_sub_epi32(at, later, at, _mm512_set1_epi32(1)), w.src, 2);
  const __m256i px = _mm512_cvtepi32_epi16(_mm512_mask_srli_epi32(pair, later, pair, 16));
  _mm256_mask_storeu_epi16(d, _mm256_test_epi16_mask(px, px), px);
}

// Where the next sixteen steps of thirty-two columns lie in pic's tables,
// worked out for all of them at once: a and b are the first step's first
// column's values on pic's axes (along, across). Along a step each index
// moves by at most one per column and the same way throughout, so 32
// entries from first cover it, and the ends of the step bound it.
// Away from 0 a step's indices also follow as 16-bit values: its values are
// value + 359 * (below 0) = 360 * quotient + remainder, and column c's index is
// quotient - 31 + (remainder + 31 * 360 + c * step) / 360, all in [0, 2^15);
// they lie in the 32 entries from quotient - 31 + LeastOf(step), the
// step's window.
//
// The range (the least and most indices, on the drawn runs) is kept apart:
// rows side by side step together over the range of them all.
struct StepRange {
  alignas(64) int32_t aLo[16], aHi[16], bLo[16], bHi[16];
  __mmask16 acrossZero;  // steps whose values pass from below 0 to above it
};
struct StepPlan {
  alignas(64) int32_t aFirst[16], bFirst[16];
  alignas(64) int32_t aRemainder[16], aWindow[16], bRemainder[16], bWindow[16];
  StepRange range;
};

// The least of (remainder + 31 * 360 + c * step) / 360 over the columns c and
// every remainder in [0, 360) (|step| <= 360).
constexpr int32_t LeastOf(int32_t step) { return step >= 0 ? 31 : (31 * 360 + 31 * step) / 360; }

VARNOSK_AVX512 inline void PlanSteps(const WideWalk& w, int32_t a, int32_t b, StepPlan* plan) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const WideAxis &x = w.along, &y = w.across;
  const __m512i as = _mm512_add_epi32(_mm512_set1_epi32(a), _mm512_mullo_epi32(lane, _mm512_set1_epi32(32 * x.step)));
  const __m512i bs = _mm512_add_epi32(_mm512_set1_epi32(b), _mm512_mullo_epi32(lane, _mm512_set1_epi32(32 * y.step)));
  const __m512i aFirst = _mm512_sub_epi32(Quotient360(as), _mm512_set1_epi32(x.base + (x.step < 0 ? 31 : 0)));
  const __m512i i0 = _mm512_sub_epi32(Quotient360(bs), _mm512_set1_epi32(y.base));
  const __m512i i1 =
      _mm512_sub_epi32(Quotient360(_mm512_add_epi32(bs, _mm512_set1_epi32(31 * y.step))), _mm512_set1_epi32(y.base));
  const __m512i bFirst = _mm512_min_epi32(i0, i1);
  _mm512_store_si512(plan->aFirst, aFirst);
  StepRange& range = plan->range;
  _mm512_store_si512(range.aLo, _mm512_max_epi32(aFirst, _mm512_set1_epi32(x.lo)));
  _mm512_store_si512(range.aHi,
                     _mm512_min_epi32(_mm512_add_epi32(aFirst, _mm512_set1_epi32(31)), _mm512_set1_epi32(x.hi)));
  _mm512_store_si512(plan->bFirst, bFirst);
  _mm512_store_si512(range.bLo, _mm512_max_epi32(bFirst, _mm512_set1_epi32(y.lo)));
  _mm512_store_si512(range.bHi, _mm512_min_epi32(_mm512_max_epi32(i0, i1), _mm512_set1_epi32(y.hi)));
  const auto parts = [](const WideAxis& z, __m512i vs, int32_t* remainder, int32_t* window) VARNOSK_AVX512 {
    const __m512i last = _mm512_add_epi32(vs, _mm512_set1_epi32(31 * z.step));
    const __m512i lo = _mm512_min_epi32(vs, last), hi = _mm512_max_epi32(vs, last);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i v = _mm512_mask_add_epi32(vs, _mm512_cmple_epi32_mask(hi, zero), vs, _mm512_set1_epi32(359));
    __m512i q = Quotient360(v), r = _mm512_sub_epi32(v, _mm512_mullo_epi32(q, _mm512_set1_epi32(360)));
    const __mmask16 under = _mm512_cmplt_epi32_mask(r, zero);
    q = _mm512_mask_sub_epi32(q, under, q, _mm512_set1_epi32(1));
    r = _mm512_mask_add_epi32(r, under, r, _mm512_set1_epi32(360));
    _mm512_store_si512(remainder, r);
    _mm512_store_si512(window, _mm512_sub_epi32(q, _mm512_set1_epi32(31 + z.base - LeastOf(z.step))));
    return static_cast<__mmask16>(_mm512_cmplt_epi32_mask(lo, zero) & _mm512_cmpgt_epi32_mask(hi, zero));
  };
  range.acrossZero = static_cast<__mmask16>(parts(x, as, plan->aRemainder, plan->aWindow) |
                                            parts(y, bs, plan->bRemainder, plan->bWindow));
}

// A step's indices on one axis from its window's start, by column c: with
// 31 * 360 + c * step = 360 * k + r, (remainder + 31 * 360 + c * step) / 360 is
// k, or k + 1 once remainder reaches 360 - r; lift is k less LeastOf(step),
// rise 360 - r (360: never).
struct StepColumns {
  __m512i lift, rise;
};
VARNOSK_AVX512 inline StepColumns ColumnsOf(int32_t step) {
  alignas(64) int16_t lift[32], rise[32];
  for (int32_t c = 0; c < 32; ++c) {
    const int32_t x = 31 * 360 + c * step;
    lift[c] = static_cast<int16_t>(x / 360 - LeastOf(step));
    rise[c] = static_cast<int16_t>(360 - x % 360);
  }
  return {_mm512_load_si512(lift), _mm512_load_si512(rise)};
}
VARNOSK_AVX512 inline __m512i StepIndices(const StepColumns& s, int32_t remainder) {
  return _mm512_mask_add_epi16(s.lift,
                               _mm512_cmpge_epu16_mask(_mm512_set1_epi16(static_cast<int16_t>(remainder)), s.rise),
                               s.lift, _mm512_set1_epi16(1));
}

// What the rule makes of 32 columns on axis x, less least, as 16-bit values: from
// the values v0 v1 of the columns in two halves, or from indices into the
// table's 16-bit values, the 32 entries from first.
VARNOSK_AVX512 inline __m512i Look32(const WideAxis& x, int32_t first, int32_t least, __m512i v0, __m512i v1) {
  const __m512i evenWords = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                                             24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i lo = _mm512_loadu_si512(x.table + first), hi = _mm512_loadu_si512(x.table + first + 16);
  const __m512i shift = _mm512_set1_epi32(x.base + first);
  const __m512i e0 = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(Quotient360(v0), shift), hi);
  const __m512i e1 = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(Quotient360(v1), shift), hi);
  return _mm512_sub_epi16(_mm512_permutex2var_epi16(e0, evenWords, e1), _mm512_set1_epi16(static_cast<int16_t>(least)));
}
VARNOSK_AVX512 inline __m512i LookValues16(const int16_t* values16, __m512i indices, int32_t least) {
  return _mm512_sub_epi16(_mm512_permutexvar_epi16(indices, _mm512_loadu_si512(values16)),
                          _mm512_set1_epi16(static_cast<int16_t>(least)));
}

// The most rows of pic a step reads whole.
constexpr int32_t kMaxRows = 24;

// Widens into to take in range.
VARNOSK_AVX512 inline void JoinSteps(const StepRange& range, StepRange* into) {
  const auto join = [](const int32_t* x, int32_t* to, bool most) VARNOSK_AVX512 {
    const __m512i a = _mm512_load_si512(x), b = _mm512_load_si512(to);
    _mm512_store_si512(to, most ? _mm512_max_epi32(a, b) : _mm512_min_epi32(a, b));
  };
  join(range.aLo, into->aLo, false);
  join(range.aHi, into->aHi, true);
  join(range.bLo, into->bLo, false);
  join(range.bHi, into->bHi, true);
  into->acrossZero = static_cast<__mmask16>(into->acrossZero | range.acrossZero);
}

// Step k of N rows side by side (row i's columns at d[i], by plans[i]; the
// range of them all in range) by whole rows of pic, the columns in live:
// one read of pic's rows serves every row. a and b are the values on pic's
// axes of the first row's first column, for a step passing 0 (which goes
// only alone). False, with nothing drawn, when the step's pixels spread too
// wide or over too many rows for this to pay.
template <int N>
VARNOSK_AVX512_INLINE bool RunSteps(const WideWalk& w, uint16_t* const* d, const StepPlan* const* plans,
                                    const StepRange& range, int k, int32_t a, int32_t b, const StepColumns& aCols,
                                    const StepColumns& bCols, __mmask32 live) {
  const int32_t aLo = range.aLo[k], aHi = range.aHi[k], bLo = range.bLo[k], bHi = range.bHi[k];
  if (aLo > aHi || bLo > bHi) return true;  // nothing of the step is drawn
  const int32_t col0 = w.along.table[aLo], row0 = w.across.table[bLo];
  const int32_t rows = w.across.table[bHi] - row0 + 1;
  const bool passesZero = range.acrossZero >> k & 1;
  if (w.along.table[aHi] - col0 > 31 || rows > kMaxRows || (N > 1 && passesZero)) return false;

  // Each row's pic columns less col0 and rows less row0, as 32 16-bit values; what
  // is not drawn comes out negative.
  __m512i cols[N], rowsOf[N];
  if (N == 1 && passesZero) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i a0 =
        _mm512_add_epi32(_mm512_set1_epi32(a), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.along.step)));
    const __m512i b0 =
        _mm512_add_epi32(_mm512_set1_epi32(b), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.across.step)));
    cols[0] =
        Look32(w.along, plans[0]->aFirst[k], col0, a0, _mm512_add_epi32(a0, _mm512_set1_epi32(16 * w.along.step)));
    rowsOf[0] =
        Look32(w.across, plans[0]->bFirst[k], row0, b0, _mm512_add_epi32(b0, _mm512_set1_epi32(16 * w.across.step)));
  } else {
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
      cols[i] =
          LookValues16(w.along.values16 + plans[i]->aWindow[k], StepIndices(aCols, plans[i]->aRemainder[k]), col0);
      rowsOf[i] =
          LookValues16(w.across.values16 + plans[i]->bWindow[k], StepIndices(bCols, plans[i]->bRemainder[k]), row0);
    }
  }
  // Pixels of pic's rows past its width are not read.
  const int32_t room = w.picWidth - col0;
  const __mmask32 readable =
      room >= 32 ? ~__mmask32{0} : static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(room)));
  const uint16_t* p = w.pic + static_cast<int64_t>(row0) * w.picStride + col0;
  // Rows are read two at a time, the second's pixels after the first's:
  // the permute takes the lowest six bits of column + 32 * row; an odd last
  // row alone. Each pair's pixels land in lanes of their own: ORed, not
  // merged in turn, so the pairs do not wait on one another.
  __mmask32 inRow[N];
  __m512i at[N], pairOf[N], px[N];
#pragma GCC unroll 4
  for (int i = 0; i < N; ++i) {
    inRow[i] = _mm512_cmplt_epu16_mask(cols[i], _mm512_set1_epi16(32));
    at[i] = _mm512_add_epi16(cols[i], _mm512_slli_epi16(rowsOf[i], 5));
    pairOf[i] = _mm512_srai_epi16(rowsOf[i], 1);
    px[i] = _mm512_setzero_si512();
  }
  const int64_t stride = w.picStride;
  __m512i pair = _mm512_setzero_si512();
  int32_t r = 0;
#pragma GCC unroll 2
  for (; r + 1 < rows; r += 2, p += 2 * stride, pair = _mm512_add_epi16(pair, _mm512_set1_epi16(1))) {
    const __m512i first = _mm512_maskz_loadu_epi16(readable, p),
                  second = _mm512_maskz_loadu_epi16(readable, p + stride);
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i)
      px[i] =
          _mm512_or_si512(px[i], _mm512_maskz_permutex2var_epi16(
                                     _mm512_mask_cmpeq_epi16_mask(inRow[i], pairOf[i], pair), first, at[i], second));
  }
  if (r < rows) {
    const __m512i last = _mm512_maskz_loadu_epi16(readable, p), here = _mm512_set1_epi16(static_cast<int16_t>(r));
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i)
      px[i] = _mm512_or_si512(px[i], _mm512_maskz_permutexvar_epi16(
                                         _mm512_mask_cmpeq_epi16_mask(inRow[i], rowsOf[i], here), cols[i], last));
  }
#pragma GCC unroll 4
  for (int i = 0; i < N; ++i) _mm512_mask_storeu_epi16(d[i], _mm512_mask_test_epi16_mask(live, px[i], px[i]), px[i]);
  return true;
}

// Rows side by side that step together.
constexpr int kRowsAtOnce = 4;

// Columns [col, end) of N rows side by side from d on (stride pixels
// apart), the first's from U and V at col and each next one's from U - sn
// and V + cs, by steps of all N at once where they can share their reads,
// else row by row, else by gathers (the last step's columns past end are
// left alone). For walks whose steps read whole rows.
template <bool kTurned, int N>
VARNOSK_AVX512_INLINE void OneZoomRowsAtOnce(const WideWalk& w, const StepColumns& aCols, const StepColumns& bCols,
                                             uint16_t* d, int64_t stride, int32_t U, int32_t V, int64_t col,
                                             int64_t end) {
  const int32_t cs = w.cx.step, sn = w.ry.step;
  StepPlan plans[N];
  const StepPlan* plan[N];
  StepRange range;
  int32_t u[N], v[N];
  uint16_t* at[N];
  for (int k = 16; col < end; ++k, col += 32, U += 32 * cs, V += 32 * sn) {
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) u[i] = U - i * sn, v[i] = V + i * cs, at[i] = d + i * stride + col;
    if (k == 16) {
#pragma GCC unroll 4
      for (int i = 0; i < N; ++i) {
        PlanSteps(w, kTurned ? v[i] : u[i], kTurned ? u[i] : v[i], &plans[i]);
        plan[i] = &plans[i];
        if (i == 0)
          range = plans[0].range;
        else
          JoinSteps(plans[i].range, &range);
      }
      k = 0;
    }
    const __mmask32 live = end - col >= 32 ? ~0u : _bzhi_u32(~0u, static_cast<unsigned>(end - col));
    if (RunSteps<N>(w, at, plan, range, k, kTurned ? V : U, kTurned ? U : V, aCols, bCols, live)) continue;
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
      if (N > 1 && RunSteps<1>(w, &at[i], &plan[i], plans[i].range, k, kTurned ? v[i] : u[i], kTurned ? u[i] : v[i],
                               aCols, bCols, live))
        continue;
      GatherStep(w, at[i], u[i], v[i], static_cast<__mmask16>(live));
      if (live >> 16) GatherStep(w, at[i] + 16, u[i] + 16 * cs, v[i] + 16 * sn, static_cast<__mmask16>(live >> 16));
    }
  }
}

// Columns [col, end) of rows rows from d on, stride pixels apart; U and V
// are the first row's at col. The walk is copied and its transpose is fixed per
// instance: the stores through d could otherwise alias the walk, and the
// loop would read it back on every step.
template <bool kTurned>
VARNOSK_AVX512 void OneZoomRowsAvx512(const WideWalk& walk, uint16_t* d, int64_t stride, int64_t rows, int32_t U,
                                      int32_t V, int64_t col, int64_t end) {
  const WideWalk w = walk;
  const int32_t cs = w.cx.step, sn = w.ry.step;
  int64_t r = 0;
  if (w.runs) {
    const StepColumns aCols = ColumnsOf(w.along.step), bCols = ColumnsOf(w.across.step);
    for (; r + kRowsAtOnce <= rows;
         r += kRowsAtOnce, d += kRowsAtOnce * stride, U -= kRowsAtOnce * sn, V += kRowsAtOnce * cs)
      OneZoomRowsAtOnce<kTurned, kRowsAtOnce>(w, aCols, bCols, d, stride, U, V, col, end);
    for (; r < rows; ++r, d += stride, U -= sn, V += cs)
      OneZoomRowsAtOnce<kTurned, 1>(w, aCols, bCols, d, stride, U, V, col, end);
    return;
  }
  for (; r < rows; ++r, d += stride, U -= sn, V += cs)
    for (int64_t c = col; c < end; c += 16) {
      const int32_t u = U + static_cast<int32_t>(c - col) * cs, v = V + static_cast<int32_t>(c - col) * sn;
      GatherStep(w, d + c, u, v,
                 static_cast<__mmask16>(end - c >= 16 ? 0xFFFF : _bzhi_u32(0xFFFF, static_cast<unsigned>(end - c))));
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

// The tier's own steps; the AVX2 tier's lanes and helpers for the rest: the
// steep walks over a picture whose turned copy is not kept (one that changes
// between draws) take the lanes, which were faster there than the wide steps
// over a copy turned anew. The AVX2 row is constant-initialised, so this one
// may be made from it at start.
extern const RotateZoomKernels kRotateZoomKernelsAvx512 = [] {
  RotateZoomKernels k = kRotateZoomKernelsAvx2;
  k.wideRows[0] = OneZoomRowsAvx512<false>;
  k.wideRows[1] = OneZoomRowsAvx512<true>;
  return k;
}();

}  // namespace rotate_zoom_detail
#endif
