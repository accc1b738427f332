// Rotated and zoomed draws by inverse mapping.
#include "engine/effects/rotate_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/effects/effect_frame.h"
#include "engine/draw/screen.h"
#include "engine/effects/transpose.h"
#include "engine/draw/vector_tier.h"
#include "engine/system/numeric.h"

namespace {

#if defined(VARNOSK_X86_VECTORS)
// Columns [col, end) of a row of the one-zoom walk, eight at a time; returns
// the first column it left. U and V are those of column col and stay within
// 2^20 over the row, where trunc(U / 360) is trunc((U + copysign(0.5, U)) *
// (1 / 360.0f)) in floats: the half moves a whole quotient off the integer
// by 1/720 away from zero and the two roundings stay within 2^-10 of it, so
// the truncation cannot cross an integer (checked for every U in range).
// cx maps U / 360 - qBase to the source column, ry V / 360 - pBase to the
// offset of the source row; either is negative for what is not drawn. The
// source must hold two pixels or more, read in pairs.
VARNOSK_AVX2 int64_t OneZoomRowAvx2(uint16_t* d, const uint16_t* src, int32_t U, int32_t V, int32_t cs, int32_t sn,
                                    int64_t col, int64_t end, const int32_t* cx, const int32_t* ry, int32_t qBase,
                                    int32_t pBase) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(U), _mm256_mullo_epi32(lane, _mm256_set1_epi32(cs)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(V), _mm256_mullo_epi32(lane, _mm256_set1_epi32(sn)));
  const __m256i du = _mm256_set1_epi32(8 * cs), dv = _mm256_set1_epi32(8 * sn);
  const __m256i qb = _mm256_set1_epi32(qBase), pb = _mm256_set1_epi32(pBase);
  const __m256 inv = _mm256_set1_ps(1.0f / 360.0f), half = _mm256_set1_ps(0.5f);
  const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u)));
  const auto quotient = [&](__m256i x) VARNOSK_AVX2 {
    const __m256 f = _mm256_cvtepi32_ps(x);
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(f, _mm256_or_ps(_mm256_and_ps(f, sign), half)), inv));
  };
  for (; col + 8 <= end; col += 8, u = _mm256_add_epi32(u, du), v = _mm256_add_epi32(v, dv)) {
    const __m256i sx = _mm256_i32gather_epi32(cx, _mm256_sub_epi32(quotient(u), qb), 4);
    const __m256i so = _mm256_i32gather_epi32(ry, _mm256_sub_epi32(quotient(v), pb), 4);
    const __m256i drawn = _mm256_cmpgt_epi32(_mm256_or_si256(sx, so), _mm256_set1_epi32(-1));
    // Pixel at the offset as the high half of the pair before it (the low
    // half of the pair at 0).
    const __m256i at = _mm256_add_epi32(sx, so), later = _mm256_cmpgt_epi32(at, zero);
    const __m256i pair = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(src),
                                                     _mm256_add_epi32(at, later), drawn, 2);
    const __m256i px = _mm256_and_si256(_mm256_srlv_epi32(pair, _mm256_and_si256(later, _mm256_set1_epi32(16))),
                                        _mm256_set1_epi32(0xFFFF));
    const __m128i p16 = _mm_packus_epi32(_mm256_castsi256_si128(px), _mm256_extracti128_si256(px, 1));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + col));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + col),
                     _mm_blendv_epi8(p16, old, _mm_cmpeq_epi16(p16, _mm_setzero_si128())));
  }
  return col;
}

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
// range).
VARNOSK_AVX512 inline __m512i Quotient360(__m512i x) {
  const __m512i half = _mm512_ternarylogic_epi32(x, _mm512_set1_epi32(INT32_MIN),
                                                 _mm512_castps_si512(_mm512_set1_ps(0.5f / 360.0f)), 0xEA);
  return _mm512_cvttps_epi32(
      _mm512_fmadd_ps(_mm512_cvtepi32_ps(x), _mm512_set1_ps(1.0f / 360.0f), _mm512_castsi512_ps(half)));
}

// One axis of the walk as the wide steps see it: the value (U or V) moves by
// step per column, and table[value / 360 - base] is what the rule makes of
// it (-1 where nothing is drawn).
struct WideAxis {
  const int32_t* table;
  int32_t base, step;
  int32_t lo, hi;        // the table's drawn entries, where they form one run
  const int16_t* words;  // the table in words, where its values fit
};

// The one-zoom walk in steps of sixteen and thirty-two columns. Gathers are
// slow on some CPUs, so a step of thirty-two whose source pixels lie on a
// few rows close together reads those rows whole and picks its pixels by
// permutes, for the same columns of up to four rows of the walk at once:
// that needs source columns and rows monotonic in q and p (the rules
// without tiles) and a picture whose rows run along the walk's row, which
// for steep angles is the picture turned on its side. Any other step
// gathers.
struct WideWalk {
  const uint16_t* src;  // the object's pixels, read through cx and ry
  WideAxis cx, ry;      // U -> source column, V -> offset of the source row
  bool runs;            // steps of thirty-two may read whole rows
  const uint16_t* pic;  // the rows read whole: the object's or the turned copy
  int32_t picStride, picWidth;
  WideAxis along, across;  // pic's column, pic's row (tables of indices)
  bool turned;             // along follows V and across U
};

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
  const __m512i pair = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), drawn,
                                                   _mm512_mask_sub_epi32(at, later, at, _mm512_set1_epi32(1)), w.src, 2);
  const __m256i px = _mm512_cvtepi32_epi16(_mm512_mask_srli_epi32(pair, later, pair, 16));
  _mm256_mask_storeu_epi16(d, _mm256_test_epi16_mask(px, px), px);
}

// Where the next sixteen steps of thirty-two columns lie in pic's tables,
// worked out for all of them at once: a and b are the first step's first
// column's values on pic's axes (along, across). Along a step each index
// moves by at most one per column and the same way throughout, so 32
// entries from first cover it, and the ends of the step bound it.
// Away from 0 a step's indices also follow in words: its values are
// value + 359 * (below 0) = 360 * quotient + rest, and column c's index is
// quotient - 31 + (rest + 31 * 360 + c * step) / 360, all in [0, 2^15);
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
  alignas(64) int32_t aRest[16], aWindow[16], bRest[16], bWindow[16];
  StepRange range;
};

// The least of (rest + 31 * 360 + c * step) / 360 over the columns c and
// every rest in [0, 360) (|step| <= 360).
constexpr int32_t LeastOf(int32_t step) { return step >= 0 ? 31 : (31 * 360 + 31 * step) / 360; }

VARNOSK_AVX512 inline void PlanSteps(const WideWalk& w, int32_t a, int32_t b, StepPlan* plan) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const WideAxis &x = w.along, &y = w.across;
  const __m512i as = _mm512_add_epi32(_mm512_set1_epi32(a), _mm512_mullo_epi32(lane, _mm512_set1_epi32(32 * x.step)));
  const __m512i bs = _mm512_add_epi32(_mm512_set1_epi32(b), _mm512_mullo_epi32(lane, _mm512_set1_epi32(32 * y.step)));
  const __m512i aFirst = _mm512_sub_epi32(Quotient360(as), _mm512_set1_epi32(x.base + (x.step < 0 ? 31 : 0)));
  const __m512i i0 = _mm512_sub_epi32(Quotient360(bs), _mm512_set1_epi32(y.base));
  const __m512i i1 = _mm512_sub_epi32(Quotient360(_mm512_add_epi32(bs, _mm512_set1_epi32(31 * y.step))),
                                      _mm512_set1_epi32(y.base));
  const __m512i bFirst = _mm512_min_epi32(i0, i1);
  _mm512_store_si512(plan->aFirst, aFirst);
  StepRange& range = plan->range;
  _mm512_store_si512(range.aLo, _mm512_max_epi32(aFirst, _mm512_set1_epi32(x.lo)));
  _mm512_store_si512(range.aHi, _mm512_min_epi32(_mm512_add_epi32(aFirst, _mm512_set1_epi32(31)), _mm512_set1_epi32(x.hi)));
  _mm512_store_si512(plan->bFirst, bFirst);
  _mm512_store_si512(range.bLo, _mm512_max_epi32(bFirst, _mm512_set1_epi32(y.lo)));
  _mm512_store_si512(range.bHi, _mm512_min_epi32(_mm512_max_epi32(i0, i1), _mm512_set1_epi32(y.hi)));
  const auto parts = [](const WideAxis& z, __m512i vs, int32_t* rest, int32_t* window) VARNOSK_AVX512 {
    const __m512i last = _mm512_add_epi32(vs, _mm512_set1_epi32(31 * z.step));
    const __m512i lo = _mm512_min_epi32(vs, last), hi = _mm512_max_epi32(vs, last);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i v = _mm512_mask_add_epi32(vs, _mm512_cmple_epi32_mask(hi, zero), vs, _mm512_set1_epi32(359));
    __m512i q = Quotient360(v), r = _mm512_sub_epi32(v, _mm512_mullo_epi32(q, _mm512_set1_epi32(360)));
    const __mmask16 under = _mm512_cmplt_epi32_mask(r, zero);
    q = _mm512_mask_sub_epi32(q, under, q, _mm512_set1_epi32(1));
    r = _mm512_mask_add_epi32(r, under, r, _mm512_set1_epi32(360));
    _mm512_store_si512(rest, r);
    _mm512_store_si512(window, _mm512_sub_epi32(q, _mm512_set1_epi32(31 + z.base - LeastOf(z.step))));
    return static_cast<__mmask16>(_mm512_cmplt_epi32_mask(lo, zero) & _mm512_cmpgt_epi32_mask(hi, zero));
  };
  range.acrossZero = static_cast<__mmask16>(parts(x, as, plan->aRest, plan->aWindow) |
                                           parts(y, bs, plan->bRest, plan->bWindow));
}

// A step's indices on one axis from its window's start, by column c: with
// 31 * 360 + c * step = 360 * k + r, (rest + 31 * 360 + c * step) / 360 is
// k, or k + 1 once rest reaches 360 - r; lift is k less LeastOf(step),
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
VARNOSK_AVX512 inline __m512i StepIndices(const StepColumns& s, int32_t rest) {
  return _mm512_mask_add_epi16(s.lift, _mm512_cmpge_epu16_mask(_mm512_set1_epi16(static_cast<int16_t>(rest)), s.rise),
                               s.lift, _mm512_set1_epi16(1));
}

// What the rule makes of 32 columns on axis x, less least, in words: from
// the values v0 v1 of the columns in two halves, or from indices into the
// table's words, the 32 entries from first.
VARNOSK_AVX512 inline __m512i Look32(const WideAxis& x, int32_t first, int32_t least, __m512i v0, __m512i v1) {
  const __m512i evenWords = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28,
                                             26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i lo = _mm512_loadu_si512(x.table + first), hi = _mm512_loadu_si512(x.table + first + 16);
  const __m512i shift = _mm512_set1_epi32(x.base + first);
  const __m512i e0 = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(Quotient360(v0), shift), hi);
  const __m512i e1 = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(Quotient360(v1), shift), hi);
  return _mm512_sub_epi16(_mm512_permutex2var_epi16(e0, evenWords, e1), _mm512_set1_epi16(static_cast<int16_t>(least)));
}
VARNOSK_AVX512 inline __m512i LookWords(const int16_t* words, __m512i indices, int32_t least) {
  return _mm512_sub_epi16(_mm512_permutexvar_epi16(indices, _mm512_loadu_si512(words)),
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

  // Each row's pic columns less col0 and rows less row0, as 32 words; what
  // is not drawn comes out negative.
  __m512i cols[N], rowsOf[N];
  if (N == 1 && passesZero) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i a0 = _mm512_add_epi32(_mm512_set1_epi32(a), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.along.step)));
    const __m512i b0 = _mm512_add_epi32(_mm512_set1_epi32(b), _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.across.step)));
    cols[0] = Look32(w.along, plans[0]->aFirst[k], col0, a0, _mm512_add_epi32(a0, _mm512_set1_epi32(16 * w.along.step)));
    rowsOf[0] = Look32(w.across, plans[0]->bFirst[k], row0, b0, _mm512_add_epi32(b0, _mm512_set1_epi32(16 * w.across.step)));
  } else {
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
      cols[i] = LookWords(w.along.words + plans[i]->aWindow[k], StepIndices(aCols, plans[i]->aRest[k]), col0);
      rowsOf[i] = LookWords(w.across.words + plans[i]->bWindow[k], StepIndices(bCols, plans[i]->bRest[k]), row0);
    }
  }
  // Words of pic's rows past its width are not read.
  const int32_t room = w.picWidth - col0;
  const __mmask32 readable =
      room >= 32 ? ~__mmask32{0} : static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(room)));
  const uint16_t* p = w.pic + static_cast<int64_t>(row0) * w.picStride + col0;
  // Rows are read two at a time, the second's words after the first's:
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
    const __m512i first = _mm512_maskz_loadu_epi16(readable, p), second = _mm512_maskz_loadu_epi16(readable, p + stride);
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i)
      px[i] = _mm512_or_si512(px[i], _mm512_maskz_permutex2var_epi16(_mm512_mask_cmpeq_epi16_mask(inRow[i], pairOf[i], pair),
                                                                     first, at[i], second));
  }
  if (r < rows) {
    const __m512i last = _mm512_maskz_loadu_epi16(readable, p), here = _mm512_set1_epi16(static_cast<int16_t>(r));
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i)
      px[i] = _mm512_or_si512(
          px[i], _mm512_maskz_permutexvar_epi16(_mm512_mask_cmpeq_epi16_mask(inRow[i], rowsOf[i], here), cols[i], last));
  }
#pragma GCC unroll 4
  for (int i = 0; i < N; ++i) _mm512_mask_storeu_epi16(d[i], _mm512_mask_test_epi16_mask(live, px[i], px[i]), px[i]);
  return true;
}

// The rectangle [c0, c1] x [r0, r1] of the source turned on its side:
// t[(x - c0) * (r1 - r0 + 1) + y - r0] = source (x, y). Blocks of 8 rows by
// 32 columns are turned as four 8 x 8 blocks side by side, one per 128-bit
// lane. The blocks go down a band of 32 columns before the next band: the
// 32 rows of t they fill then grow on, in lines that stay cached, where
// going across the source first would come back to every row of t for
// each 16 bytes. The last band and the last rows of each band are blocks
// with fewer columns or rows read and written (pixel by pixel they cost as
// much as all the rest at some sizes).
VARNOSK_AVX512 void TurnOnSide(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                               uint16_t* t) {
  const int64_t tw = int64_t{r1} - r0 + 1;
  // The block at (x, y) of the given columns (up to 32) and rows (up to 8).
  const auto block = [&](int32_t x, int32_t y, int32_t cols, int32_t rows) VARNOSK_AVX512 __attribute__((always_inline)) {
    const __mmask32 read = cols >= 32 ? ~__mmask32{0} : static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(cols)));
    // The loops unrolled keep the blocks in registers (not kept on the
    // stack between the passes).
    __m512i r[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) r[i] = i < rows ? _mm512_maskz_loadu_epi16(read, src.Row(y + i) + x) : _mm512_setzero_si512();
    Transpose8x8(r);
    uint16_t* out = t + (x - c0) * tw + (y - r0);
    const __mmask8 write = static_cast<__mmask8>(_bzhi_u32(0xFF, static_cast<unsigned>(rows)));
    const auto put = [&](int64_t row, __m128i v) VARNOSK_AVX512 __attribute__((always_inline)) {
      if (row >= cols) return;
      if (rows >= 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + row * tw), v);
      else
        _mm_mask_storeu_epi16(out + row * tw, write, v);
    };
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
      put(j, _mm512_castsi512_si128(r[j]));
      put(8 + j, _mm512_extracti32x4_epi32(r[j], 1));
      put(16 + j, _mm512_extracti32x4_epi32(r[j], 2));
      put(24 + j, _mm512_extracti32x4_epi32(r[j], 3));
    }
  };
  for (int32_t x = c0; x <= c1; x += 32) {
    const int32_t cols = std::min(c1 - x + 1, 32);
    int32_t y = r0;
    if (cols == 32)
      for (; y + 7 <= r1; y += 8) block(x, y, 32, 8);
    for (; y <= r1; y += 8) block(x, y, cols, std::min(r1 - y + 1, 8));
  }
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
        if (i == 0) range = plans[0].range;
        else JoinSteps(plans[i].range, &range);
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
// are the first row's at col. The walk is copied and the turn is fixed per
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
    for (; r + kRowsAtOnce <= rows; r += kRowsAtOnce, d += kRowsAtOnce * stride, U -= kRowsAtOnce * sn, V += kRowsAtOnce * cs)
      OneZoomRowsAtOnce<kTurned, kRowsAtOnce>(w, aCols, bCols, d, stride, U, V, col, end);
    for (; r < rows; ++r, d += stride, U -= sn, V += cs) OneZoomRowsAtOnce<kTurned, 1>(w, aCols, bCols, d, stride, U, V, col, end);
    return;
  }
  for (; r < rows; ++r, d += stride, U -= sn, V += cs)
    for (int64_t c = col; c < end; c += 16) {
      const int32_t u = U + static_cast<int32_t>(c - col) * cs, v = V + static_cast<int32_t>(c - col) * sn;
      GatherStep(w, d + c, u, v, static_cast<__mmask16>(end - c >= 16 ? 0xFFFF : _bzhi_u32(0xFFFF, static_cast<unsigned>(end - c))));
    }
}

// The AVX2 walk of the rules without tiles, 32 columns of a row at a time
// as four lanes of eight, with no gathers: a lane's pixels lie in eight
// columns of pic (one zoom of 1 or more moves pic's column by at most one
// per column of the walk) on a few rows, so the lane reads those rows'
// eight words whole and picks its pixels by a byte shuffle, row by row.
//
// An axis's index at column c of a step is i + off(c) with i the quotient
// of the step's first value (as trunc(x / 360) takes it: x + 359 below 0)
// and off(c) = floor((rest + c * step) / 360), which depends on the rest
// alone: each off rises by one at one rest, so the rests fall into at most
// 33 kinds, and per kind each lane's least off and its columns' offs from
// it are kept. A row's values pass 0 (where the truncation turns) at most
// once on each axis, and the row is cut there.
// A window of an axis: its eight entries as the lane takes them, and where
// it reads (pic's column; for rows, pic's row times its stride).
struct LaneRecord {
  uint16_t words[8];
  int32_t start;
  int32_t unused[3];
};
// The kinds of rest of an axis's step: by rest its kind; by kind the words
// of the four lanes' windows the columns take and each lane's window from
// the first column's quotient, in bytes of the windows.
struct LaneKind {
  alignas(64) uint8_t pattern[64];
  int32_t least[4];
};
struct LaneKinds {
  uint8_t kindOf[360];
  LaneKind kind[33];
};
struct LaneAxis {
  const LaneRecord* windows;  // by index
  const LaneKinds* kinds;
  int32_t base, step;         // index = value / 360 - base; the value's step per column
  const int32_t* table;       // the rule's pic column (row) by index, -1 where nothing is drawn
};
struct LaneWalk {
  const uint16_t* pic;
  int64_t stride;
  LaneAxis along, across;       // pic's column (words: pshufb bytes), pic's row (words: rows from start)
  int32_t alongRow, acrossRow;  // the values' steps per row of the walk
  int32_t rowLimit;             // the last start of a lane's rows (times stride) that keeps them in pic
};

// Where a part's steps stand on one axis, moved on from step to step by
// additions (no division per step): the step's first value, biased to
// stay above 0, is 360 * (at + base + kBias / 360) + rest; at is kept in
// bytes of the windows.
struct LaneCursor {
  const char* at;
  int64_t rest;
  int64_t dRest;  // a step of 32 columns: 32 * step = 360 * k + dRest, 0 <= dRest < 360
  int64_t dAt;    // k + 1 records: the carry taken, given back where the rest stays below 360
};
constexpr int64_t kLaneRecord = sizeof(LaneRecord);
VARNOSK_ALWAYS_INLINE LaneCursor StartLanes(const LaneAxis& a, int32_t x, bool below) {
  // Biased to stay above 0, so that the division floors.
  constexpr int32_t kBias = 360 << 13;
  const int32_t xa = x + (below ? 359 : 0) + kBias;
  const int32_t q = static_cast<int32_t>(static_cast<uint32_t>(xa) / 360u);
  const int32_t d = 32 * a.step + kBias, dq = static_cast<int32_t>(static_cast<uint32_t>(d) / 360u);
  return {reinterpret_cast<const char*>(a.windows + (q - (kBias / 360) - a.base)), xa - 360 * q, d - 360 * dq,
          kLaneRecord * (dq - kBias / 360 + 1)};
}
// *rest + d (both in [0, 360)) brought back below 360; all ones where the
// sum stayed below 360, 0 where it passed. By masks, not tests: a rest
// passes 360 at steps the branch predictor cannot foresee, and GCC makes
// branches of the tests (7% of the lanes' time).
VARNOSK_ALWAYS_INLINE int64_t AddRest(int64_t* rest, int64_t d) {
  const int64_t r = *rest + d - 360;
  const int64_t below = r >> 63;
  *rest = r + (360 & below);
  return below;
}
VARNOSK_ALWAYS_INLINE void NextLanes(LaneCursor* c) {
  c->at += c->dAt - (AddRest(&c->rest, c->dRest) & kLaneRecord);
}

// A step's placing on one axis: the pattern and the four lanes' windows.
struct LanePlace {
  const uint8_t* pattern;
  const char* window[4];
};
VARNOSK_ALWAYS_INLINE void PlaceLanes(const LaneKinds* kinds, const LaneCursor& c, LanePlace* p) {
  const LaneKind& kind = kinds->kind[kinds->kindOf[c.rest]];
  p->pattern = kind.pattern;
  p->window[0] = c.at + kind.least[0], p->window[1] = c.at + kind.least[1];
  p->window[2] = c.at + kind.least[2], p->window[3] = c.at + kind.least[3];
}
VARNOSK_ALWAYS_INLINE int32_t StartOf(const char* window) {
  return reinterpret_cast<const LaneRecord*>(window)->start;
}

VARNOSK_AVX2_INLINE __m256i TwoLanes(const uint16_t* low, const uint16_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// What the columns of lanes 2h and 2h + 1 take of their windows.
VARNOSK_AVX2_INLINE __m256i LaneWords(const LanePlace& at, int h) {
  const auto words = [](const char* window) { return reinterpret_cast<const LaneRecord*>(window)->words; };
  return _mm256_shuffle_epi8(TwoLanes(words(at.window[2 * h]), words(at.window[2 * h + 1])),
                             _mm256_load_si256(reinterpret_cast<const __m256i*>(at.pattern + 32 * h)));
}

// The 32 pixels of a step (0 where nothing is drawn) by its placings, R
// rows a lane; false, with nothing picked, when a lane's rows would pass
// pic's end.
// kChecked: whether a lane's rows may pass it at all.
template <int R, bool kChecked>
VARNOSK_AVX2_INLINE bool PickLanes(const LaneWalk& w, const LanePlace& pa, const LanePlace& pb, __m256i* px0,
                                   __m256i* px1) {
  const int32_t r0 = StartOf(pb.window[0]), r1 = StartOf(pb.window[1]);
  const int32_t r2 = StartOf(pb.window[2]), r3 = StartOf(pb.window[3]);
  // The lanes' rows follow the across values, which move one way along the
  // step: the last lane's or the first's lie lowest in pic.
  if (kChecked && (w.across.step >= 0 ? r3 : r0) > w.rowLimit) return false;
  // The other lanes' reads as distances from the first's, so that going
  // down a row moves one pointer.
  const int64_t at0 = int64_t{r0} + StartOf(pa.window[0]);
  const int64_t at1 = int64_t{r1} + StartOf(pa.window[1]) - at0;
  const int64_t at2 = int64_t{r2} + StartOf(pa.window[2]) - at0;
  const int64_t at3 = int64_t{r3} + StartOf(pa.window[3]) - at0;
  const __m256i ctrl0 = LaneWords(pa, 0), ctrl1 = LaneWords(pa, 1);
  const __m256i rowOf0 = LaneWords(pb, 0), rowOf1 = LaneWords(pb, 1);
  __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
  const int64_t stride = w.stride;
  const uint16_t* p = w.pic + at0;
#pragma GCC unroll 8
  for (int k = 0; k < R; ++k, p += stride) {
    const __m256i here = _mm256_set1_epi16(static_cast<short>(k));
    const __m256i first = _mm256_shuffle_epi8(TwoLanes(p, p + at1), ctrl0);
    const __m256i second = _mm256_shuffle_epi8(TwoLanes(p + at2, p + at3), ctrl1);
    a = _mm256_or_si256(a, _mm256_and_si256(first, _mm256_cmpeq_epi16(rowOf0, here)));
    b = _mm256_or_si256(b, _mm256_and_si256(second, _mm256_cmpeq_epi16(rowOf1, here)));
  }
  *px0 = a, *px1 = b;
  return true;
}

// Where a row's values on an axis (x at column c0, step s per column) pass 0:
// the first column from which they lie on the other side of it from the
// ones before (end when none does before end).
// Quotients by doubles: the walks that come here keep |x| and |s| within
// 2^21, where the quotient of two doubles never rounds up to the next
// integer, so its truncation is the integer division's (without the divide).
VARNOSK_AVX2_INLINE int64_t TurnColumn(int32_t x, int32_t s, int64_t c0, int64_t end) {
  const auto quotient = [](int32_t n, int32_t by) {
    return static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(by));
  };
  if (s > 0 && x <= 0) return std::min<int64_t>(c0 + quotient(-x, s) + 1, end);
  if (s < 0 && x >= 0) return std::min<int64_t>(c0 + quotient(x, -s) + 1, end);
  return s == 0 ? end : c0;
}

// The first n of 32 columns, as two masks of 16 words.
alignas(64) constexpr uint16_t kFirstColumns[64] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// The pixels px0:px1 (0 where nothing is drawn) of a step of n columns at
// d + c keyed into a row that ends at end. A short step leaves the columns
// past it as they are: by a mask where the 32 columns lie in the row (a
// later part draws them), else a whole half where it fits and the rest
// pixel by pixel.
VARNOSK_AVX2_INLINE void PutStep(uint16_t* d, int64_t c, int64_t n, int64_t end, __m256i px0, __m256i px1) {
  const __m256i zero = _mm256_setzero_si256(), all = _mm256_cmpeq_epi16(zero, zero);
  const auto put = [zero](uint16_t* at, __m256i v, __m256i in) VARNOSK_AVX2 __attribute__((always_inline)) {
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                        _mm256_blendv_epi8(old, v, _mm256_andnot_si256(_mm256_cmpeq_epi16(v, zero), in)));
  };
  if (n == 32) {
    put(d + c, px0, all);
    put(d + c + 16, px1, all);
  } else if (c + 32 <= end) {
    put(d + c, px0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirstColumns + 32 - n)));
    put(d + c + 16, px1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirstColumns + 48 - n)));
  } else {
    alignas(32) uint16_t last[32];
    int64_t i = 0;
    if (n >= 16) {
      put(d + c, px0, all);
      i = 16;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(last), px0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(last + 16), px1);
    for (; i < n; ++i)
      if (last[i] != 0) d[c + i] = last[i];
  }
}

// Columns [lo, hi) of a row in parts on either side of the columns where
// its values pass 0 (a and b at lo, sa and sb per column), so that the
// truncation takes one side in each part: part(from, to, x, y, belowX,
// belowY) with the values at from and whether they lie below 0 somewhere
// in the part (at one end of it).
template <class Part>
VARNOSK_AVX2_INLINE void RowParts(int32_t a, int32_t b, int32_t sa, int32_t sb, int64_t lo, int64_t hi, Part&& part) {
  int64_t cuts[4] = {lo, TurnColumn(a, sa, lo, hi), TurnColumn(b, sb, lo, hi), hi};
  if (cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
  for (int i = 0; i < 3; ++i) {
    const int64_t from = cuts[i], to = cuts[i + 1];
    if (from >= to) continue;
    const int32_t x = a + static_cast<int32_t>(from - lo) * sa, y = b + static_cast<int32_t>(from - lo) * sb;
    const bool belowX = std::min(x, x + static_cast<int32_t>(to - 1 - from) * sa) < 0;
    const bool belowY = std::min(y, y + static_cast<int32_t>(to - 1 - from) * sb) < 0;
    part(from, to, x, y, belowX, belowY);
  }
}

// Columns [col, end) of rows rows from d on (stride pixels apart); a and b
// are the first row's values on pic's axes at col. R: the most pic rows a
// lane reads. Each row goes in parts on either side of the columns where
// its values pass 0, so that the truncation takes one side in each part.
template <int R>
VARNOSK_AVX2 void LaneRowsAvx2(const LaneWalk& walk, uint16_t* d, int64_t stride, int64_t rows, int32_t a, int32_t b,
                               int64_t col, int64_t end) {
  const LaneWalk w = walk;  // a copy: the stores through d could otherwise alias it
  const int32_t sa = w.along.step, sb = w.across.step;
  const LaneKinds *alongKinds = w.along.kinds, *acrossKinds = w.across.kinds;
  for (int64_t r = 0; r < rows; ++r, d += stride, a += w.alongRow, b += w.acrossRow) {
    RowParts(a, b, sa, sb, col, end, [&](int64_t from, int64_t to, int32_t x, int32_t y, bool belowX, bool belowY)
                                         VARNOSK_AVX2 __attribute__((always_inline)) {
      LaneCursor ca = StartLanes(w.along, x, belowX), cb = StartLanes(w.across, y, belowY);
      // The step at c of n columns (32 but at the part's end).
      const auto step = [&](int64_t c, int64_t n, auto checked) VARNOSK_AVX2 __attribute__((always_inline)) {
        LanePlace pa, pb;
        PlaceLanes(alongKinds, ca, &pa);
        PlaceLanes(acrossKinds, cb, &pb);
        __m256i px0, px1;
        if (!PickLanes<R, decltype(checked)::value>(w, pa, pb, &px0, &px1)) [[unlikely]] {
          // A lane at pic's last rows: pixel by pixel.
          for (int64_t i = 0; i < n; ++i) {
            const int32_t at = static_cast<int32_t>(c - from + i);
            const int32_t pc = w.along.table[(x + at * sa) / 360 - w.along.base];
            const int32_t pr = w.across.table[(y + at * sb) / 360 - w.across.base];
            if ((pc | pr) < 0) continue;
            const uint16_t s = w.pic[pr * w.stride + pc];
            if (s != 0) d[c + i] = s;
          }
          return;
        }
        PutStep(d, c, n, end, px0, px1);
      };
      // The whole steps' lanes lie at or above the part's highest across
      // value's window, whose start rises with its index: where that one's
      // rows stay in pic, all of theirs do. A last step that the part
      // leaves short has lanes past it.
      const int32_t yHigh = std::max(y, y + static_cast<int32_t>(to - 1 - from) * sb);
      const bool inside = StartOf(StartLanes(w.across, yHigh, belowY).at) <= w.rowLimit;
      int64_t c = from;
      if (inside)
        for (; to - c >= 32; c += 32, NextLanes(&ca), NextLanes(&cb)) step(c, 32, std::false_type{});
      else
        for (; to - c >= 32; c += 32, NextLanes(&ca), NextLanes(&cb)) step(c, 32, std::true_type{});
      if (c < to) step(c, to - c, std::true_type{});
    });
  }
}

using LaneRows = void (*)(const LaneWalk&, uint16_t*, int64_t, int64_t, int32_t, int32_t, int64_t, int64_t);
constexpr LaneRows kLaneRows[8] = {LaneRowsAvx2<1>, LaneRowsAvx2<2>, LaneRowsAvx2<3>, LaneRowsAvx2<4>,
                                   LaneRowsAvx2<5>, LaneRowsAvx2<6>, LaneRowsAvx2<7>, LaneRowsAvx2<8>};

// The AVX2 lanes over a padded copy of the picture's drawn part, made by
// the draw's own tables once for a picture drawn again and again: its
// entry at (across index, along index) is the pixel the rule takes for
// them, and 0 (nothing drawn) for kCopyPad entries around the drawn runs.
// A lane's window is then the copy's row itself, from the lane's least
// index on: no table lies between a step's values and its reads, and the
// columns whose values fall outside either run, which draw nothing, are
// not visited.
constexpr int32_t kCopyPad = 16;

struct CopyAxis {
  int32_t step;                 // the value's step per column
  int32_t base;                 // index = trunc(value / 360) - base
  int32_t lo, hi;               // the values whose index lies in the drawn run
  double inv;                   // 1 / step (0 for none)
  int64_t scale;                // bytes of the copy per index
  int32_t stepRest;             // a step of 32 columns: 32 * step = 360 * stepIndices + stepRest, 0 <= stepRest < 360
  int64_t stepAt;               // stepIndices * scale
};
// The copy's step of 32 columns on axis a (stepRest, stepAt) from its step
// per column and scale.
constexpr int32_t kCopyBias = 360 << 13;  // biased to stay above 0, so that the division floors
void SetCopySteps(CopyAxis* a) {
  const int32_t d = 32 * a->step + kCopyBias, dq = static_cast<int32_t>(static_cast<uint32_t>(d) / 360u);
  a->stepRest = d - 360 * dq;
  a->stepAt = a->scale * (dq - kCopyBias / 360);
}
// The kinds of rest of both axes' steps (LaneKinds) in one block, so that
// the step loop holds one pointer for all its tables: by rest, the bytes
// from the block's start to the kind's record; by kind, the pattern and
// each lane's least index from the step's, in bytes of the copy.
struct CopyKind {
  alignas(64) uint8_t pattern[64];
  int64_t lanes[4];
};
struct CopyKinds {
  uint16_t alongAt[360], acrossAt[360];
  CopyKind along[33], across[33];
};
struct CopyWalk {
  const CopyKinds* kinds;
  const char* pic;              // the copy's entry (0, 0)
  CopyAxis along, across;       // the copy's columns, its rows
  int32_t alongRow, acrossRow;  // the values' steps per row of the walk
  bool solid;                   // no pixel of the drawn runs is 0: a step inside them draws all its columns
};

// Where a part's steps stand in the copy, moved on by additions: the bytes
// of the copy to the entry of the step's first indices and both axes'
// rests, moved on together (fewer values live in the step loop, which has
// more than the registers hold). A step of 32 columns moves the rests by
// dRestA and dRestB and the entry by dAt, and by an axis's carry more
// where its rest passes 360: the along axis's is a pixel of the copy,
// the across axis's carryB (a row).
struct CopySteps {
  int64_t at;
  int64_t restA, restB;
  int64_t dRestA, dRestB;
  int64_t dAt, carryB;
};
constexpr int64_t kCopyAlongScale = sizeof(uint16_t);
// The index of value x on axis a, in bytes of the copy, and its rest.
VARNOSK_ALWAYS_INLINE int64_t CopyIndex(const CopyAxis& a, int32_t x, bool below, int64_t* rest) {
  const int32_t xa = x + (below ? 359 : 0) + kCopyBias;
  const int32_t q = static_cast<int32_t>(static_cast<uint32_t>(xa) / 360u);
  *rest = xa - 360 * q;
  return (int64_t{q} - kCopyBias / 360 - a.base) * a.scale;
}
// The steps from the column whose values are x (along) and y (across).
VARNOSK_ALWAYS_INLINE CopySteps StartCopySteps(const CopyWalk& w, int32_t x, bool belowX, int32_t y, bool belowY) {
  CopySteps c;
  c.at = CopyIndex(w.along, x, belowX, &c.restA) + CopyIndex(w.across, y, belowY, &c.restB);
  c.dRestA = w.along.stepRest, c.dRestB = w.across.stepRest;
  // Both carries taken in dAt, and given back where a rest stays below 360.
  c.dAt = w.along.stepAt + w.across.stepAt + kCopyAlongScale + w.across.scale;
  c.carryB = w.across.scale;
  return c;
}
VARNOSK_ALWAYS_INLINE void NextCopySteps(CopySteps* c) {
  const int64_t belowA = AddRest(&c->restA, c->dRestA), belowB = AddRest(&c->restB, c->dRestB);
  c->at += c->dAt - (belowA & kCopyAlongScale) - (belowB & c->carryB);
}

// The 32 pixels of a step (0 where nothing is drawn) from the copy, R rows
// a lane; lanes from lanes on read where lane 0 does (a short last step
// has no columns there, and their reads could pass the copy).
template <int R>
VARNOSK_AVX2_INLINE void PickCopyLanes(const CopyWalk& w, const CopySteps& at, int lanes, __m256i* px0,
                                       __m256i* px1) {
  const char* kinds = reinterpret_cast<const char*>(w.kinds);
  const CopyKind& ka = *reinterpret_cast<const CopyKind*>(kinds + w.kinds->alongAt[at.restA]);
  const CopyKind& kb = *reinterpret_cast<const CopyKind*>(kinds + w.kinds->acrossAt[at.restB]);
  const int64_t *la = ka.lanes, *lb = kb.lanes;
  const char* p = w.pic + at.at;
  const uint16_t* p0 = reinterpret_cast<const uint16_t*>(p + la[0] + lb[0]);
  const uint16_t* p1 = reinterpret_cast<const uint16_t*>(p + la[1] + lb[1]);
  const uint16_t* p2 = reinterpret_cast<const uint16_t*>(p + la[2] + lb[2]);
  const uint16_t* p3 = reinterpret_cast<const uint16_t*>(p + la[3] + lb[3]);
  if (lanes < 4) {
    p3 = p0;
    if (lanes < 3) p2 = p0;
    if (lanes < 2) p1 = p0;
  }
  const __m256i ctrl0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(ka.pattern));
  const __m256i ctrl1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(ka.pattern + 32));
  __m256i a = _mm256_shuffle_epi8(TwoLanes(p0, p1), ctrl0);
  __m256i b = _mm256_shuffle_epi8(TwoLanes(p2, p3), ctrl1);
  if constexpr (R > 1) {
    // The across pattern's words are 2k | (2k + 1) << 8 for a column on the
    // lane's k-th row, and every column lies on one of the R rows: each row
    // after the first takes its own columns over what the rows before left.
    const __m256i rowOf0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kb.pattern));
    const __m256i rowOf1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kb.pattern + 32));
    const int64_t stride = w.across.scale;
#pragma GCC unroll 8
    for (int k = 1; k < R; ++k) {
      const int64_t o = k * stride;
      const __m256i here = _mm256_set1_epi16(static_cast<short>(0x0100 * (2 * k + 1) + 2 * k));
      const auto row = [o](const uint16_t* at) { return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(at) + o); };
      const __m256i x = _mm256_shuffle_epi8(TwoLanes(row(p0), row(p1)), ctrl0);
      const __m256i y = _mm256_shuffle_epi8(TwoLanes(row(p2), row(p3)), ctrl1);
      a = _mm256_blendv_epi8(a, x, _mm256_cmpeq_epi16(rowOf0, here));
      b = _mm256_blendv_epi8(b, y, _mm256_cmpeq_epi16(rowOf1, here));
    }
  }
  *px0 = a, *px1 = b;
}

// The columns [*lo, *hi) of a row whose values on an axis (x at column col,
// s per column, inv = 1 / s) lie in [vLo, vHi], cut to what they were, and
// a column more at either end: the quotient is taken by a multiplication
// and truncated, within a column of the exact one. The columns added map
// past the run by an index at most, into the copy's zeros.
VARNOSK_AVX2_INLINE void ColumnsWithin(int32_t x, int32_t s, double inv, int32_t vLo, int32_t vHi, int64_t col,
                                       int64_t* lo, int64_t* hi) {
  if (s == 0) {
    if (x < vLo || x > vHi) *hi = *lo;
    return;
  }
  const int64_t from = static_cast<int64_t>(static_cast<double>(int64_t{s > 0 ? vLo : vHi} - x) * inv);
  const int64_t to = static_cast<int64_t>(static_cast<double>(int64_t{s > 0 ? vHi : vLo} - x) * inv);
  *lo = std::max(*lo, col + from - 1);
  *hi = std::min(*hi, col + to + 2);
}

// Columns [col, end) of rows rows from d on (stride pixels apart) from the
// copy; a and b are the first row's values on its axes at col. R: the most
// copy rows a lane reads. Each row goes in parts (RowParts).
template <int R>
VARNOSK_AVX2 void CopyRowsAvx2(const CopyWalk& walk, uint16_t* d, int64_t stride, int64_t rows, int32_t a, int32_t b,
                               int64_t col, int64_t end) {
  const CopyWalk w = walk;  // a copy: the stores through d could otherwise alias it
  const int32_t sa = w.along.step, sb = w.across.step;
  for (int64_t r = 0; r < rows; ++r, d += stride, a += w.alongRow, b += w.acrossRow) {
    int64_t lo = col, hi = end;
    ColumnsWithin(a, sa, w.along.inv, w.along.lo, w.along.hi, col, &lo, &hi);
    ColumnsWithin(b, sb, w.across.inv, w.across.lo, w.across.hi, col, &lo, &hi);
    if (lo >= hi) continue;
    // The columns [inLo, inHi) whose values lie inside both drawn runs
    // (ColumnsWithin's ends are within three columns of the exact ones;
    // both ends are checked): a solid copy's steps there are stored whole.
    int64_t inLo = INT64_MAX, inHi = 0;
    if (w.solid && hi - lo >= 32 + 6) {
      const auto inside = [&](int64_t c) {
        const int32_t x = a + static_cast<int32_t>(c - col) * sa, y = b + static_cast<int32_t>(c - col) * sb;
        return x >= w.along.lo && x <= w.along.hi && y >= w.across.lo && y <= w.across.hi;
      };
      if (inside(lo + 3) && inside(hi - 4)) inLo = lo + 3, inHi = hi - 3;
    }
    const int32_t a0 = a + static_cast<int32_t>(lo - col) * sa, b0 = b + static_cast<int32_t>(lo - col) * sb;
    RowParts(a0, b0, sa, sb, lo, hi, [&](int64_t from, int64_t to, int32_t x, int32_t y, bool belowX, bool belowY)
                                         VARNOSK_AVX2 __attribute__((always_inline)) {
      CopySteps at = StartCopySteps(w, x, belowX, y, belowY);
      int64_t c = from;
      __m256i px0, px1;
      // Whole steps of 32 columns from c on while c is below until, stored
      // whole (all their columns inside the runs of a solid copy) or keyed.
      const auto steps = [&](int64_t until, auto stored) VARNOSK_AVX2 __attribute__((always_inline)) {
        for (; c < until; c += 32, NextCopySteps(&at)) {
          PickCopyLanes<R>(w, at, 4, &px0, &px1);
          if constexpr (decltype(stored)::value) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), px0);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c + 16), px1);
          } else {
            PutStep(d, c, 32, end, px0, px1);
          }
        }
      };
      const int64_t wholeSteps = to - 31;  // whole steps start below this
      steps(std::min(wholeSteps, inLo), std::false_type{});
      steps(std::min(to, inHi) - 31, std::true_type{});
      steps(wholeSteps, std::false_type{});
      if (c == to) return;
      if (c > from) {
        // The part's last 32 columns, over the end of the step before: the
        // columns they share get the same pixels again, where a short step
        // at the row's end would go pixel by pixel.
        const int32_t back = static_cast<int32_t>(to - 32 - from);
        at = StartCopySteps(w, x + back * sa, belowX, y + back * sb, belowY);
        PickCopyLanes<R>(w, at, 4, &px0, &px1);
        PutStep(d, to - 32, 32, end, px0, px1);
        return;
      }
      PickCopyLanes<R>(w, at, static_cast<int>((to - c + 7) / 8), &px0, &px1);
      PutStep(d, c, to - c, end, px0, px1);
    });
  }
}

using CopyRows = void (*)(const CopyWalk&, uint16_t*, int64_t, int64_t, int32_t, int32_t, int64_t, int64_t);
constexpr CopyRows kCopyRows[8] = {CopyRowsAvx2<1>, CopyRowsAvx2<2>, CopyRowsAvx2<3>, CopyRowsAvx2<4>,
                                   CopyRowsAvx2<5>, CopyRowsAvx2<6>, CopyRowsAvx2<7>, CopyRowsAvx2<8>};

// The rectangle [c0, c1] x [r0, r1] of the source turned on its side, as
// TurnOnSide makes it, rows of t tw pixels apart (at least r1 - r0 + 1), in
// blocks of 8 columns by 16 rows: rows y.. y + 7 in the low lanes and the
// next eight in the high ones, so that each column of the block leaves as
// one store of 16 pixels. Bands of 32 columns go down the source one block
// row after the other, reading whole lines of it, and the 32 rows of t they
// fill grow on in lines that stay cached. Blocks at the edges go through a
// buffer.
VARNOSK_AVX2 void TurnOnSideAvx2(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                                 uint16_t* t, int64_t tw) {
  const int64_t ss = src.stride;
  // A whole block from s (its first row's first column) to out, by
  // pointers that step by whole rows: no multiply per row, and the eight
  // vectors stay in registers.
  const auto whole = [ss, tw](const uint16_t* s, uint16_t* out) VARNOSK_AVX2 __attribute__((always_inline)) {
    __m256i r[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) r[i] = TwoLanes(s + i * ss, s + (8 + i) * ss);
    Transpose8x8(r);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j * tw), r[j]);
  };
  const auto edge = [&](int32_t x, int32_t y, int32_t cols, int32_t rows) VARNOSK_AVX2 {
    alignas(32) uint16_t buf[16][8] = {};
    for (int i = 0; i < rows; ++i) std::memcpy(buf[i], src.Row(y + i) + x, static_cast<size_t>(cols) * 2);
    __m256i r[8];
    for (int i = 0; i < 8; ++i) r[i] = TwoLanes(buf[i], buf[8 + i]);
    Transpose8x8(r);
    uint16_t* out = t + (x - c0) * tw + (y - r0);
    for (int j = 0; j < cols; ++j) std::memcpy(out + j * tw, &r[j], static_cast<size_t>(rows) * 2);
  };
  for (int32_t band = c0; band <= c1; band += 32) {
    const int32_t bandEnd = std::min(c1, band + 31);
    for (int32_t y = r0; y <= r1; y += 16) {
      const int32_t rows = std::min(r1 - y + 1, 16);
      const uint16_t* s = src.Row(y);
      for (int32_t x = band; x <= bandEnd; x += 8) {
        const int32_t cols = std::min(c1 - x + 1, 8);
        if (cols == 8 && rows == 16) whole(s + x, t + (x - c0) * tw + (y - r0));
        else edge(x, y, cols, rows);
      }
    }
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

enum class Rule { kPlain, kTile, kZoom, kZoomTile, kRowZoom };

struct RowZoomArgs {
  float zoomX, zoomXStep, zoomY, zoomYStep;
  float tintR, tintG, tintB;
};

inline float ClampTint(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
inline bool UsableZoom(float z) { return std::isfinite(z) && z > 0.0f; }

// What the one-zoom rules make of q (or p) on one axis: the source column
// (row), or -1 where nothing is drawn.
int32_t AxisValue(Rule rule, float zoom, int64_t q, int64_t size, int64_t first, int32_t surfaceSize) {
  const auto zoomed = [](int64_t x, float z) -> int64_t { return varnosk::SaturateToInt(x / z); };
  int64_t u;
  switch (rule) {
    case Rule::kPlain: u = q; break;
    case Rule::kTile: u = std::llabs(q) % size; break;
    case Rule::kZoom: u = zoomed(q, zoom); break;
    default: u = std::llabs(zoomed(q, zoom)) % size; break;
  }
  const bool tiles = rule == Rule::kTile || rule == Rule::kZoomTile;
  if (!tiles && (u < 0 || u >= size)) return -1;
  const int64_t sx = first + u;
  return sx < 0 || sx >= surfaceSize ? -1 : static_cast<int32_t>(sx);
}

// One axis's values over a range of q, kept from draw to draw: a picture
// drawn again and again at changing angles (a turning backdrop) meets the
// same rule, source rectangle and sizes every time, and the range only
// grows to what the angles reach.
struct AxisLookup {
  Rule rule = Rule::kPlain;
  float zoom = 0.0f;
  int64_t size = 0, first = 0;
  int32_t surfaceSize = -1, stride = 0;
  int64_t lo = 0, hi = -1;        // the q held: [lo, hi]
  std::vector<int32_t> index;     // AxisValue of each
  std::vector<int32_t> offset;    // index * stride (-1 where nothing is drawn)
  std::vector<int16_t> words;     // index in words
  int64_t runLo = 0, runHi = -1;  // the drawn q, where they form one run
  // index less shift (-1 stays -1), and in words, once asked for.
  int32_t shift = 0;
  bool shifted = false;
  std::vector<int32_t> less;
  uint64_t version = 0;  // counts the changes of index and less, for the tables made from them
  std::vector<int16_t> lessWords;

  // Holds [from, to] from now on.
  void Cover(Rule r, float z, int64_t sz, int64_t f, int32_t surface, int32_t st, int64_t from, int64_t to) {
    const bool same = r == rule && z == zoom && sz == size && f == first && surface == surfaceSize && st == stride;
    if (same && lo <= from && to <= hi) return;
    // Grown to take in what it held, unless the two lie far apart (then
    // only what is asked).
    if (same && lo <= hi && std::max(to, hi) - std::min(from, lo) <= 2 * (to - from) + 4096)
      from = std::min(from, lo), to = std::max(to, hi);
    rule = r, zoom = z, size = sz, first = f, surfaceSize = surface, stride = st, lo = from, hi = to;
    const size_t n = static_cast<size_t>(to - from + 1);
    index.resize(n), offset.resize(n), words.resize(n);
    runLo = 0, runHi = -1;
    for (size_t i = 0; i < n; ++i) {
      const int64_t q = from + static_cast<int64_t>(i);
      const int32_t v = AxisValue(r, z, q, sz, f, surface);
      index[i] = v;
      offset[i] = v < 0 ? -1 : v * st;
      words[i] = static_cast<int16_t>(v);  // read only where the sizes fit
      if (v >= 0) {
        if (runHi < runLo) runLo = q;
        runHi = q;
      }
    }
    shifted = false;
    ++version;
  }
  // index less by, in both forms.
  void Shift(int32_t by) {
    if (shifted && shift == by) return;
    less.resize(index.size()), lessWords.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) {
      less[i] = index[i] < 0 ? -1 : index[i] - by;
      lessWords[i] = static_cast<int16_t>(less[i]);
    }
    shift = by, shifted = true;
    ++version;
  }
};

// The drawn part of a picture turned on its side for the steep draws, kept
// while the picture stays as it was: its surface, and the stamp the surface
// had after the draw that last used it (0: none).
struct TurnedCopy {
  const plat::Surface* surface = nullptr;
  uint64_t stamp = 0;
  int32_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;  // the source columns and rows it holds
  std::vector<uint16_t> pixels;               // t[(x - c0) * (r1 - r0 + 1) + y - r0] = source (x, y)
};

#if defined(VARNOSK_X86_VECTORS)
// One axis's tables for the AVX2 lanes (LaneAxis): start and words are
// kept while the index table they come from stays as it is.
struct LaneAxisTables {
  const void* of = nullptr;  // the index table's storage, its version, the limit and scale they were made for
  uint64_t version = 0;
  int32_t limit = -1, scale = 0;
  bool columns = false;
  std::vector<LaneRecord> windows;
  int32_t first = 0, last = -1;  // the drawn run of the table
  int32_t most = 0;              // the most a drawn entry rises on the one before
  LaneKinds kinds;
  int32_t patternStep = INT32_MIN;
  int32_t span = 0;  // the most a lane's indices spread, for patternStep
};

int32_t FloorDiv360(int32_t x) { return x >= 0 ? x / 360 : -((-x + 359) / 360); }

// The kinds of rest for a step (LaneAxis): as the rest grows, each of the
// 32 columns' offsets rises by one at one rest.
void MakeLanePatterns(LaneAxisTables& t, int32_t step) {
  if (t.patternStep == step) return;
  int32_t off[32];
  std::pair<int32_t, int> rises[32];
  for (int c = 0; c < 32; ++c) {
    off[c] = FloorDiv360(c * step);
    const int32_t m = c * step - 360 * off[c];
    rises[c] = {m == 0 ? 360 : 360 - m, c};
  }
  std::sort(rises, rises + 32);
  int kinds = 0;
  int32_t span = 0;
  const auto make = [&] {
    uint8_t* pattern = t.kinds.kind[kinds].pattern;
    for (int lane = 0; lane < 4; ++lane) {
      const int32_t* o = off + 8 * lane;
      const int32_t lo = *std::min_element(o, o + 8), hi = *std::max_element(o, o + 8);
      t.kinds.kind[kinds].least[lane] = lo * static_cast<int32_t>(sizeof(LaneRecord));
      span = std::max(span, hi - lo);
      for (int c = 0; c < 8; ++c) {
        const int k = o[c] - lo;
        pattern[16 * lane + 2 * c] = static_cast<uint8_t>(2 * k);
        pattern[16 * lane + 2 * c + 1] = static_cast<uint8_t>(2 * k + 1);
      }
    }
    ++kinds;
  };
  make();
  for (int32_t r = 0, e = 0; r < 360; ++r) {
    bool changed = false;
    for (; e < 32 && rises[e].first == r; ++e) ++off[rises[e].second], changed = true;
    if (changed) make();
    t.kinds.kindOf[r] = static_cast<uint8_t>(kinds - 1);
  }
  t.patternStep = step, t.span = span;
}

// The windows of an index table (pic columns: limit is pic's width; rows:
// its height): from each index, the first pic column (row) read and the
// eight entries from there as the lane takes them. The drawn entries form
// one run and rise along it.
void MakeLaneWords(LaneAxisTables& t, const std::vector<int32_t>& table, uint64_t version, bool columns,
                   int32_t limit, int32_t scale) {
  if (t.of == table.data() && t.version == version && t.columns == columns && t.limit == limit && t.scale == scale)
    return;
  const int32_t n = static_cast<int32_t>(table.size());
  t.first = 0, t.last = -1, t.most = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (table[i] < 0) continue;
    if (t.last < t.first) t.first = i;
    else t.most = std::max(t.most, table[i] - table[t.last]);
    t.last = i;
  }
  t.windows.resize(static_cast<size_t>(n));
  if (t.last >= t.first) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t clamped = table[std::clamp(i, t.first, t.last)];
      const int32_t start = columns ? std::min(clamped, limit - 8) : clamped;
      t.windows[static_cast<size_t>(i)].start = start * scale;
      uint16_t* w = t.windows[static_cast<size_t>(i)].words;
      for (int32_t j = 0; j < 8; ++j) {
        const int32_t v = i + j < n ? table[static_cast<size_t>(i + j)] : -1;
        if (columns) w[j] = v < 0 ? 0x8080 : static_cast<uint16_t>(2 * (v - start) | (2 * (v - start) + 1) << 8);
        else w[j] = v < 0 ? 0xFFFF : static_cast<uint16_t>(v - start);
      }
    }
  }
  t.of = table.data(), t.version = version, t.columns = columns, t.limit = limit, t.scale = scale;
}
#endif

#if defined(VARNOSK_X86_VECTORS)
// What a padded copy (CopyWalk) is made of: the picture, the rule and the
// sizes its tables were made by, their drawn runs of q and p, and whether it
// is turned on its side (steep draws).
struct CopyKey {
  const plat::Surface* surface = nullptr;
  Rule rule = Rule::kPlain;
  float zoom = 0.0f;
  int64_t sw = 0, sh = 0, sl = 0, st = 0;
  int32_t width = 0, height = 0;
  int64_t qLo = 0, qHi = -1, pLo = 0, pHi = -1;
  bool turned = false;
  bool operator==(const CopyKey&) const = default;
};

// Storage that starts on a 64-byte line. A padded copy's rows are whole
// multiples of 32 bytes apart and its drawn part starts 32 bytes into one,
// so the blocks turned on their side are stored aligned: a third less time
// for the turn than at the 16 bytes the C library's allocations keep.
template <class T>
struct LineAligned {
  using value_type = T;
  LineAligned() = default;
  template <class U>
  explicit LineAligned(const LineAligned<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
  bool operator==(const LineAligned&) const = default;
};

// A padded copy kept while its picture stays as it was. The copy of both
// whole runs is made on the second of two draws in a row that would read
// it, from a picture unchanged between them (a picture drawn once never
// pays for it); where the runs take the source's columns and rows one by
// one, a draw that finds no copy copies the part it visits instead
// (PlanCopy). The stamps are the picture's after the draw that saw or used
// the copy (0: none).
struct PaddedCopy {
  CopyKey key, seenKey;
  uint64_t stamp = 0, seenStamp = 0;
  int64_t stride = 0;  // pixels per row
  std::vector<uint16_t, LineAligned<uint16_t>> pixels;
  bool solid = false;            // no pixel inside the padding is 0 (looked for in copies kept from draw to draw)
  CopyKinds kinds;               // for the steps below
  int32_t lanesStep[2] = {INT32_MIN, INT32_MIN};
  int64_t lanesScale[2] = {0, 0};
};
// The most pixels a padded copy holds.
constexpr int64_t kCopyMost = int64_t{1} << 22;
#endif

// What RotateDraw keeps between draws, for pictures drawn again and again:
// the one-zoom tables of either axis and the turned copy.
struct RotateDrawCaches {
  AxisLookup columns, rows;
  TurnedCopy turned;
#if defined(VARNOSK_X86_VECTORS)
  // By the turn: a picture turning through every angle meets both kinds
  // of walk, and each keeps its tables and its padded copy.
  LaneAxisTables alongLanes[2], acrossLanes[2];
  PaddedCopy copies[2];
#endif
};
RotateDrawCaches RotateCaches;

// A draw's walk over the destination: at destination column c of visited
// row r (from startRow), U = U0 - r * sn + c * cs and V = V0 + r * cs + c * sn,
// and q = U / 360 - offX, p = V / 360 - offY pick the source pixel by the
// rule. Columns [startCol, cw) and rows [startRow, ch) of the destination
// rectangle at (dl, dt) are visited.
struct RotateWalk {
  Rule rule;
  float zoom;
  int64_t sw, sh;  // the source rectangle's size, from (sl, st)
  int64_t sl, st;
  int64_t sn, cs;
  int64_t offX, offY;
  int64_t U0, V0;
  int64_t dl, dt, startCol, cw, startRow, ch;
  bool tiles;
};

// The one-zoom draw's tables and the kernel its rows take: cx[U / 360 -
// qBase] is the source column, ry[V / 360 - pBase] the source row's offset
// (either negative where nothing is drawn).
struct OneZoomPlan {
  const int32_t* cx;
  const int32_t* ry;
  int64_t qBase, pBase;
  bool vectors;  // eight pixels at a time (AVX2), or the wide steps (AVX-512)
  bool wide;     // the wide steps (AVX-512)
  bool lanes;    // the AVX2 lanes, reading pic's rows whole
  WideWalk walk;
#if defined(VARNOSK_X86_VECTORS)
  LaneWalk laneWalk;
  int32_t laneRows;  // the most pic rows a lane reads
  bool copyLanes;    // the AVX2 lanes over a padded copy
  bool copySteep;    // turned on its side
  CopyWalk copyWalk;
  int32_t copyRows;  // the most copy rows a lane reads
#endif
};

#if defined(VARNOSK_X86_VECTORS)
// The q (or p) an axis's drawn run can reach at most, for the rules without
// tiles: [*lo, *hi], or false when the copy would be too large to keep.
bool FullRun(const RotateWalk& w, bool columns, int64_t* lo, int64_t* hi) {
  const int64_t size = columns ? w.sw : w.sh;
  if (size <= 0 || size > kCopyMost) return false;
  const double reach = w.rule == Rule::kZoom ? std::ceil(static_cast<double>(size) * w.zoom) : static_cast<double>(size);
  if (!(reach < static_cast<double>(kCopyMost))) return false;
  const int64_t slack = w.rule == Rule::kZoom ? static_cast<int64_t>(std::ceil(w.zoom)) + 2 : 2;
  *lo = -slack, *hi = static_cast<int64_t>(reach) + slack;
  return true;
}

// Zeroes the padding of a copy of rows rows whose drawn part is inner
// entries wide.
void ZeroCopyBorders(PaddedCopy& pc, int64_t rows, int64_t inner) {
  uint16_t* p = pc.pixels.data();
  const int64_t stride = pc.stride;
  std::memset(p, 0, static_cast<size_t>(kCopyPad * stride) * 2);
  std::memset(p + (rows - kCopyPad) * stride, 0, static_cast<size_t>(kCopyPad * stride) * 2);
  for (int64_t k = kCopyPad; k < rows - kCopyPad; ++k) {
    std::memset(p + k * stride, 0, kCopyPad * 2);
    std::memset(p + k * stride + kCopyPad + inner, 0, static_cast<size_t>(stride - kCopyPad - inner) * 2);
  }
}

// Whether the runs of q and p that key names (not empty) take the source's
// columns and rows one by one (no zoom): their copy is then a plain copy of
// a rectangle, or the rectangle turned on its side.
bool OneByOne(const CopyKey& key, const AxisLookup& columns, const AxisLookup& rowsOf) {
  const auto cx = [&](int64_t q) { return columns.index[static_cast<size_t>(q - columns.lo)]; };
  const auto ry = [&](int64_t pv) { return rowsOf.index[static_cast<size_t>(pv - rowsOf.lo)]; };
  return cx(key.qHi) - cx(key.qLo) == key.qHi - key.qLo && ry(key.pHi) - ry(key.pLo) == key.pHi - key.pLo;
}

// Whether any of the n pixels from p on is 0.
VARNOSK_AVX2 bool AnyZeroAvx2(const uint16_t* p, int64_t n) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i found = zero;
  int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    found = _mm256_or_si256(found, _mm256_cmpeq_epi16(v, zero));
  }
  bool any = !_mm256_testz_si256(found, found);
  for (; i < n; ++i) any |= p[i] == 0;
  return any;
}

// Makes pc the copy of what key names (its runs of q and p); keep: the copy
// is to serve later draws, and is looked through for pixels that are 0.
void MakeCopy(PaddedCopy& pc, const CopyKey& key, const AxisLookup& columns, const AxisLookup& rowsOf,
              const fx::PixelView& src, bool keep) {
  const int64_t nq = key.qHi - key.qLo + 1, np = key.pHi - key.pLo + 1;
  // Row k, column j of the copy: p (q turned) = pLo - pad + k, q (p) =
  // qLo - pad + j.
  const int64_t rows = (key.turned ? nq : np) + 2 * kCopyPad, inner = key.turned ? np : nq;
  pc.stride = (inner + 2 * kCopyPad + 15) & ~int64_t{15};
  pc.pixels.resize(static_cast<size_t>(rows * pc.stride));
  ZeroCopyBorders(pc, rows, inner);
  const auto cx = [&](int64_t q) { return columns.index[static_cast<size_t>(q - columns.lo)]; };
  const auto ry = [&](int64_t pv) { return rowsOf.index[static_cast<size_t>(pv - rowsOf.lo)]; };
  uint16_t* origin = pc.pixels.data() + kCopyPad * pc.stride + kCopyPad;
  if (OneByOne(key, columns, rowsOf)) {
    if (key.turned) {
      TurnOnSideAvx2(src, cx(key.qLo), cx(key.qHi), ry(key.pLo), ry(key.pHi), origin, pc.stride);
    } else {
      for (int64_t k = 0; k < np; ++k)
        std::memcpy(origin + k * pc.stride, src.Row(ry(key.pLo + k)) + cx(key.qLo), static_cast<size_t>(nq) * 2);
    }
  } else {
    std::vector<int32_t> sx(static_cast<size_t>(nq));
    for (int64_t q = key.qLo; q <= key.qHi; ++q) sx[static_cast<size_t>(q - key.qLo)] = cx(q);
    for (int64_t k = 0; k < np; ++k) {
      const uint16_t* row = src.Row(ry(key.pLo + k));
      if (key.turned) {
        for (size_t j = 0; j < sx.size(); ++j) origin[static_cast<int64_t>(j) * pc.stride + k] = row[sx[j]];
      } else {
        uint16_t* out = origin + k * pc.stride;
        for (size_t j = 0; j < sx.size(); ++j) out[j] = row[sx[j]];
      }
    }
  }
  pc.solid = keep;
  for (int64_t k = 0; pc.solid && k < rows - 2 * kCopyPad; ++k)
    pc.solid = !AnyZeroAvx2(origin + k * pc.stride, inner);
  pc.key = key;
}

// Sets plan up for the lanes over a padded copy (CopyWalk) and returns
// true, when a copy is kept for this draw or is made now: the whole of both
// drawn runs for a picture drawn again unchanged, or only the part this
// draw visits (q in [qLo, qHi], p in [pLo, pHi]) where the runs take the
// source's columns and rows one by one, which costs what turning the part
// on its side would for a steep draw.
bool PlanCopy(OneZoomPlan& plan, const RotateWalk& w, plat::Surface* source, const fx::PixelView& src,
              bool unlockedBefore, RotateDrawCaches& caches, int64_t qLo, int64_t qHi, int64_t pLo, int64_t pHi) {
  const AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  if (!unlockedBefore || columns.runLo > columns.runHi || rowsOf.runLo > rowsOf.runHi) return false;
  const bool steep = std::llabs(w.sn) > std::llabs(w.cs);
  const int32_t sn = static_cast<int32_t>(w.sn), cs = static_cast<int32_t>(w.cs);
  LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
  MakeLanePatterns(x, steep ? sn : cs);
  MakeLanePatterns(y, steep ? cs : sn);
  if (y.span + 1 > 8) return false;
  const CopyKey key{source,         w.rule, w.rule == Rule::kZoom ? w.zoom : 0.0f, w.sw, w.sh, w.sl, w.st,
                    src.width,      src.height, columns.runLo, columns.runHi, rowsOf.runLo, rowsOf.runHi, steep};
  const auto size = [](const CopyKey& k) {
    return (k.qHi - k.qLo + 1 + 2 * kCopyPad) * (k.pHi - k.pLo + 1 + 2 * kCopyPad);
  };
  PaddedCopy& pc = caches.copies[steep ? 1 : 0];
  if (!(pc.stamp == source->stamp && pc.key == key)) {
    const bool again = pc.seenStamp == source->stamp && pc.seenKey == key;
    CopyKey part = key;
    part.qLo = std::max(key.qLo, qLo), part.qHi = std::min(key.qHi, qHi);
    part.pLo = std::max(key.pLo, pLo), part.pHi = std::min(key.pHi, pHi);
    pc.seenKey = key, pc.seenStamp = source->stamp;
    if (again && size(key) <= kCopyMost) MakeCopy(pc, key, columns, rowsOf, src, true);
    else if (!pc.pixels.empty() && pc.key == part && pc.stamp == source->stamp) {}
    else if (part.qLo <= part.qHi && part.pLo <= part.pHi && OneByOne(part, columns, rowsOf) && size(part) <= kCopyMost)
      MakeCopy(pc, part, columns, rowsOf, src, false);
    else return false;
  }
  pc.stamp = source->stamp;
  // The kinds' records, the lanes' offsets in bytes of the copy.
  const int64_t scales[2] = {kCopyAlongScale, 2 * pc.stride};
  const LaneAxisTables* tables[2] = {&x, &y};
  for (int axis = 0; axis < 2; ++axis) {
    if (pc.lanesStep[axis] == tables[axis]->patternStep && pc.lanesScale[axis] == scales[axis]) continue;
    const LaneKinds& from = tables[axis]->kinds;
    CopyKind* kinds = axis == 0 ? pc.kinds.along : pc.kinds.across;
    uint16_t* at = axis == 0 ? pc.kinds.alongAt : pc.kinds.acrossAt;
    for (int kind = 0; kind < 33; ++kind) {
      std::memcpy(kinds[kind].pattern, from.kind[kind].pattern, sizeof kinds[kind].pattern);
      for (int lane = 0; lane < 4; ++lane)
        kinds[kind].lanes[lane] = from.kind[kind].least[lane] / static_cast<int32_t>(sizeof(LaneRecord)) * scales[axis];
    }
    for (int rest = 0; rest < 360; ++rest)
      at[rest] = static_cast<uint16_t>(reinterpret_cast<const char*>(&kinds[from.kindOf[rest]]) -
                                       reinterpret_cast<const char*>(&pc.kinds));
    pc.lanesStep[axis] = tables[axis]->patternStep, pc.lanesScale[axis] = scales[axis];
  }
  // An axis's index base and the values whose index is drawn, from the
  // offset and the run of its q (or p) the copy holds.
  const auto axis = [&](int64_t off, int64_t runLo, int64_t runHi, int32_t step, int which) {
    const int64_t a = runLo + off, b = runHi + off;
    const int64_t vLo = a > 0 ? 360 * a : 360 * a - 359, vHi = b >= 0 ? 360 * b + 359 : 360 * b;
    CopyAxis made{step,
                  static_cast<int32_t>(a - kCopyPad),
                  static_cast<int32_t>(std::clamp<int64_t>(vLo, INT32_MIN, INT32_MAX)),
                  static_cast<int32_t>(std::clamp<int64_t>(vHi, INT32_MIN, INT32_MAX)),
                  step == 0 ? 0.0 : 1.0 / step,
                  scales[which],
                  0,
                  0};
    SetCopySteps(&made);
    return made;
  };
  const CopyKey& held = pc.key;
  CopyWalk& cw = plan.copyWalk;
  cw.kinds = &pc.kinds;
  cw.pic = reinterpret_cast<const char*>(pc.pixels.data());
  cw.solid = pc.solid;
  if (steep) {
    cw.along = axis(w.offY, held.pLo, held.pHi, sn, 0);
    cw.across = axis(w.offX, held.qLo, held.qHi, cs, 1);
    cw.alongRow = cs, cw.acrossRow = -sn;
  } else {
    cw.along = axis(w.offX, held.qLo, held.qHi, cs, 0);
    cw.across = axis(w.offY, held.pLo, held.pHi, sn, 1);
    cw.alongRow = -sn, cw.acrossRow = cs;
  }
  plan.copyRows = y.span + 1;
  plan.copySteep = steep;
  plan.copyLanes = true;
  return true;
}
#endif

// One zoom for the whole draw: each source column depends on q alone and
// each source row on p alone, so both are looked up in tables over the
// values q and p take in this draw, made by the very same rule. q and p are
// monotonic in U and V, which are affine in row and column: their extremes
// lie at the corners of the visited rectangle. asLeft: the picture is as
// the turned copy's last draw left it.
OneZoomPlan PlanOneZoom(const RotateWalk& w, plat::Surface* source, const fx::PixelView& src, const fx::PixelView& dst,
                        bool asLeft, bool unlockedBefore, RotateDrawCaches& caches) {
  const int64_t sn = w.sn, cs = w.cs;
  const int64_t rows = w.ch - 1 - w.startRow, colLast = w.cw - 1;
  int64_t uLo = INT64_MAX, uHi = INT64_MIN, vLo = INT64_MAX, vHi = INT64_MIN;
  for (const int64_t r : {int64_t{0}, rows})
    for (const int64_t c : {w.startCol, colLast}) {
      const int64_t u = w.U0 - r * sn + c * cs, v = w.V0 + r * cs + c * sn;
      uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
    }
  const int64_t qLo = uLo / 360 - w.offX, qHi = uHi / 360 - w.offX, pLo = vLo / 360 - w.offY, pHi = vHi / 360 - w.offY;
  // The tables reach kPad entries past either end of what the draw
  // visits, for the wide steps' reads (no drawn column takes its pixel
  // from there).
  constexpr int64_t kPad = 32;
  AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  int64_t coverQLo = qLo - kPad, coverQHi = qHi + kPad, coverPLo = pLo - kPad, coverPHi = pHi + kPad;
#if defined(VARNOSK_X86_VECTORS)
  // The lanes over a padded copy (AVX2) want the whole of both drawn runs,
  // so that one copy serves every angle.
  if (UseAvx2() && !UseAvx512() && (w.rule == Rule::kPlain || w.rule == Rule::kZoom)) {
    int64_t fqLo, fqHi, fpLo, fpHi;
    if (FullRun(w, true, &fqLo, &fqHi) && FullRun(w, false, &fpLo, &fpHi) &&
        (fqHi - fqLo + 1) * (fpHi - fpLo + 1) <= kCopyMost) {
      coverQLo = std::min(coverQLo, fqLo), coverQHi = std::max(coverQHi, fqHi);
      coverPLo = std::min(coverPLo, fpLo), coverPHi = std::max(coverPHi, fpHi);
    }
  }
#endif
  columns.Cover(w.rule, w.zoom, w.sw, w.sl, src.width, 1, coverQLo, coverQHi);
  rowsOf.Cover(w.rule, w.zoom, w.sh, w.st, src.height, src.stride, coverPLo, coverPHi);
  const size_t qAt = static_cast<size_t>(qLo - columns.lo), pAt = static_cast<size_t>(pLo - rowsOf.lo);
  OneZoomPlan plan{};
  plan.cx = columns.index.data() + qAt;
  // Source rows are kept as their offsets into the source's pixels.
  plan.ry = rowsOf.offset.data() + pAt;
  const int32_t* rowIndex = rowsOf.index.data() + pAt;
  // U / 360 - qBase is q - qLo, V / 360 - pBase is p - pLo.
  plan.qBase = w.offX + qLo, plan.pBase = w.offY + pLo;
  // Eight pixels at a time when the walk's values allow it and the source
  // is not the back buffer (whose pixels a row may read after drawing them).
  constexpr int64_t kNear = int64_t{1} << 20;
  const bool twoPixels = (src.height - 1) * int64_t{src.stride} + src.width >= 2;
  plan.vectors = UseAvx2() && src.pixels != dst.pixels && twoPixels && std::max({-uLo, uHi, -vLo, vHi}) <= kNear &&
                 std::llabs(plan.qBase) <= kNear && std::llabs(plan.pBase) <= kNear;
#if defined(VARNOSK_X86_VECTORS)
  TurnedCopy& turned = caches.turned;
  if (turned.surface == source && !asLeft) turned.stamp = 0;
  plan.wide = plan.vectors && UseAvx512();
  if (plan.vectors) {
    WideWalk& wide = plan.walk;
    const int32_t* cx = plan.cx;
    // The part of the axis's drawn run this draw visits, as indices from
    // the visited range's first q.
    const auto drawnRun = [](const AxisLookup& a, int64_t from, int64_t to, int32_t* lo, int32_t* hi) {
      *lo = static_cast<int32_t>(std::max(a.runLo, from) - from);
      *hi = static_cast<int32_t>(std::min(a.runHi, to) - from);
      return a.runLo <= a.runHi && *lo <= *hi;
    };
    wide.src = src.pixels;
    wide.cx = {cx, static_cast<int32_t>(plan.qBase), static_cast<int32_t>(cs), 0, 0, nullptr};
    wide.ry = {plan.ry, static_cast<int32_t>(plan.pBase), static_cast<int32_t>(sn), 0, 0, nullptr};
    // Whole source rows are read for the rules without tiles, whose drawn
    // q and p each form one run; the words the steps work in hold the
    // picture's sizes.
    wide.runs = !w.tiles && drawnRun(columns, qLo, qHi, &wide.cx.lo, &wide.cx.hi) &&
                drawnRun(rowsOf, pLo, pHi, &wide.ry.lo, &wide.ry.hi) && src.width < 32768 && src.height < 32768;
    // The AVX2 lanes over a padded copy, where one serves: no tables of
    // their own nor a turned copy to make.
    if (!plan.wide && wide.runs && PlanCopy(plan, w, source, src, unlockedBefore, caches, qLo, qHi, pLo, pHi)) {
      if (asLeft) turned.stamp = source->stamp;
      return plan;
    }
    if (wide.runs && std::llabs(sn) <= std::llabs(cs)) {
      wide.pic = src.pixels, wide.picStride = src.stride, wide.picWidth = src.width;
      wide.along = wide.cx;
      wide.along.words = columns.words.data() + qAt;
      wide.across = {rowIndex, wide.ry.base, wide.ry.step, wide.ry.lo, wide.ry.hi, rowsOf.words.data() + pAt};
    } else if (wide.runs) {
      // Steep: the walk's row runs down the picture, so the drawn part is
      // turned on its side, its columns becoming rows. A picture drawn
      // again unchanged has the whole of its source rectangle turned, for
      // every later angle.
      const int32_t c0 = cx[wide.cx.lo], c1 = cx[wide.cx.hi];
      const int32_t r0 = rowIndex[wide.ry.lo], r1 = rowIndex[wide.ry.hi];
      if (!asLeft || c0 < turned.c0 || c1 > turned.c1 || r0 < turned.r0 || r1 > turned.r1) {
        if (asLeft) {
          turned.c0 = static_cast<int32_t>(std::max<int64_t>(w.sl, 0));
          turned.c1 = static_cast<int32_t>(std::min<int64_t>(w.sl + w.sw, src.width) - 1);
          turned.r0 = static_cast<int32_t>(std::max<int64_t>(w.st, 0));
          turned.r1 = static_cast<int32_t>(std::min<int64_t>(w.st + w.sh, src.height) - 1);
        } else {
          turned.c0 = c0, turned.c1 = c1, turned.r0 = r0, turned.r1 = r1;
        }
        // Only grown: growing a vector clears what it adds, and the size
        // changes with the angle from one draw to the next.
        const size_t size =
            static_cast<size_t>(turned.r1 - turned.r0 + 1) * static_cast<size_t>(turned.c1 - turned.c0 + 1);
        if (turned.pixels.size() < size) turned.pixels.resize(size);
        if (UseAvx512()) TurnOnSide(src, turned.c0, turned.c1, turned.r0, turned.r1, turned.pixels.data());
        else TurnOnSideAvx2(src, turned.c0, turned.c1, turned.r0, turned.r1, turned.pixels.data(), turned.r1 - turned.r0 + 1);
        turned.surface = source;
      }
      turned.stamp = unlockedBefore ? source->stamp : 0;
      wide.turned = true;
      wide.picWidth = wide.picStride = turned.r1 - turned.r0 + 1;
      wide.pic = turned.pixels.data();
      rowsOf.Shift(turned.r0);
      columns.Shift(turned.c0);
      wide.along = {rowsOf.less.data() + pAt, wide.ry.base, wide.ry.step, wide.ry.lo, wide.ry.hi,
                    rowsOf.lessWords.data() + pAt};
      wide.across = {columns.less.data() + qAt, wide.cx.base, wide.cx.step, wide.cx.lo, wide.cx.hi,
                     columns.lessWords.data() + qAt};
    }
    // Drawing from the picture leaves it as it was.
    if (asLeft) turned.stamp = source->stamp;
    if (!plan.wide && wide.runs) {
      // The lanes' tables over the whole of each index table (the walk's
      // point into it at the same place).
      const bool steep = wide.turned;
      const std::vector<int32_t>& alongTable = steep ? rowsOf.less : columns.index;
      const std::vector<int32_t>& acrossTable = steep ? columns.less : rowsOf.index;
      const size_t alongAt = steep ? pAt : qAt, acrossAt = steep ? qAt : pAt;
      const int32_t picHeight = steep ? turned.c1 - turned.c0 + 1 : src.height;
      LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
      MakeLaneWords(x, alongTable, (steep ? rowsOf : columns).version, true, wide.picWidth, 1);
      MakeLaneWords(y, acrossTable, (steep ? columns : rowsOf).version, false, picHeight, wide.picStride);
      MakeLanePatterns(x, wide.along.step);
      MakeLanePatterns(y, wide.across.step);
      // The rows a lane reads: the most its across indices' span lets the
      // drawn entries rise.
      int32_t rows = 1;
      for (int32_t i = std::max(y.first - y.span, 0); i <= y.last; ++i)
        rows = std::max(rows, acrossTable[static_cast<size_t>(std::min(i + y.span, y.last))] -
                                  acrossTable[static_cast<size_t>(std::max(i, y.first))] + 1);
      plan.lanes = x.last >= x.first && y.last >= y.first && x.most <= 1 && wide.picWidth >= 8 && rows <= 8 &&
                   rows <= picHeight;
      if (plan.lanes) {
        const auto axis = [](const LaneAxisTables& t, const std::vector<int32_t>& table, size_t at, const WideAxis& a) {
          return LaneAxis{t.windows.data() + at, &t.kinds, a.base, a.step, table.data() + at};
        };
        plan.laneWalk = {wide.pic,
                         wide.picStride,
                         axis(x, alongTable, alongAt, wide.along),
                         axis(y, acrossTable, acrossAt, wide.across),
                         static_cast<int32_t>(steep ? cs : -sn),
                         static_cast<int32_t>(steep ? -sn : cs),
                         (picHeight - rows) * wide.picStride};
        plan.laneRows = rows;
      }
    }
  }
#else
  (void)source, (void)asLeft, (void)unlockedBefore;
#endif
  return plan;
}

// The one-zoom draw's rows by the plan's kernel.
void OneZoomRows(const OneZoomPlan& plan, const RotateWalk& w, const fx::PixelView& src, const fx::PixelView& dst) {
  const int64_t sn = w.sn, cs = w.cs;
#if defined(VARNOSK_X86_VECTORS)
  if (plan.wide) {
    (plan.walk.turned ? OneZoomRowsAvx512<true> : OneZoomRowsAvx512<false>)(
        plan.walk, dst.Row(static_cast<int>(w.dt + w.startRow)) + w.dl, dst.stride, w.ch - w.startRow,
        static_cast<int32_t>(w.U0 + w.startCol * cs), static_cast<int32_t>(w.V0 + w.startCol * sn), w.startCol, w.cw);
    return;
  }
  if (plan.copyLanes) {
    const int32_t u = static_cast<int32_t>(w.U0 + w.startCol * cs), v = static_cast<int32_t>(w.V0 + w.startCol * sn);
    kCopyRows[plan.copyRows - 1](plan.copyWalk, dst.Row(static_cast<int>(w.dt + w.startRow)) + w.dl, dst.stride,
                                 w.ch - w.startRow, plan.copySteep ? v : u, plan.copySteep ? u : v, w.startCol,
                                 w.cw);
    return;
  }
  if (plan.lanes) {
    const int32_t u = static_cast<int32_t>(w.U0 + w.startCol * cs), v = static_cast<int32_t>(w.V0 + w.startCol * sn);
    kLaneRows[plan.laneRows - 1](plan.laneWalk, dst.Row(static_cast<int>(w.dt + w.startRow)) + w.dl,
                                 dst.stride, w.ch - w.startRow, plan.walk.turned ? v : u, plan.walk.turned ? u : v,
                                 w.startCol, w.cw);
    return;
  }
#endif
  const int32_t *cx = plan.cx, *ry = plan.ry;
  const int64_t qBase = plan.qBase, pBase = plan.pBase;
  int64_t U0 = w.U0, V0 = w.V0;
  for (int64_t row = w.startRow; row < w.ch; ++row, U0 -= sn, V0 += cs) {
    int64_t U = U0 + w.startCol * cs, V = V0 + w.startCol * sn, col = w.startCol;
    uint16_t* d = dst.Row(static_cast<int>(w.dt + row)) + w.dl;
#if defined(VARNOSK_X86_VECTORS)
    if (plan.vectors) {
      col = OneZoomRowAvx2(d, src.pixels, static_cast<int32_t>(U), static_cast<int32_t>(V), static_cast<int32_t>(cs),
                           static_cast<int32_t>(sn), col, w.cw, cx, ry, static_cast<int32_t>(qBase),
                           static_cast<int32_t>(pBase));
      U += (col - w.startCol) * cs, V += (col - w.startCol) * sn;
    }
#endif
    for (; col < w.cw; ++col, U += cs, V += sn) {
      const int32_t sx = cx[U / 360 - qBase], so = ry[V / 360 - pBase];
      if ((sx | so) < 0) continue;
      const uint16_t s = src.pixels[so + sx];
      if (s != 0) d[col] = s;
    }
  }
}

// Any rule pixel by pixel; with rz, the row zoom (the zooms stepping from
// row to row from what they are at startRow) and its tint.
void RuleRows(const RotateWalk& w, const RowZoomArgs* rz, float zx, float zy, const fx::PixelView& src,
              const fx::PixelView& dst) {
  const auto zoomed = [](int64_t q, float z) -> int64_t { return varnosk::SaturateToInt(q / z); };
  RowZoomArgs tint{};
  if (rz != nullptr) {
    tint = *rz;
    tint.tintR = ClampTint(tint.tintR);
    tint.tintG = ClampTint(tint.tintG);
    tint.tintB = ClampTint(tint.tintB);
  }
  const int64_t sn = w.sn, cs = w.cs, sw = w.sw, sh = w.sh;
  const float zoom = w.zoom;
  int64_t U0 = w.U0, V0 = w.V0;
  for (int64_t row = w.startRow; row < w.ch; ++row) {
    int64_t U = U0 + w.startCol * cs, V = V0 + w.startCol * sn;
    uint16_t* d = dst.Row(static_cast<int>(w.dt + row));
    // A row whose zoom has run to nothing (or past it) shows nothing.
    const bool rowOk = rz == nullptr || (UsableZoom(zx) && UsableZoom(zy));
    for (int64_t col = w.startCol; rowOk && col < w.cw; ++col, U += cs, V += sn) {
      const int64_t q = U / 360 - w.offX, p = V / 360 - w.offY;
      int64_t u, v;
      switch (w.rule) {
        case Rule::kPlain: u = q; v = p; break;
        case Rule::kTile: u = std::llabs(q) % sw; v = std::llabs(p) % sh; break;
        case Rule::kZoom: u = zoomed(q, zoom); v = zoomed(p, zoom); break;
        case Rule::kZoomTile: u = std::llabs(zoomed(q, zoom)) % sw; v = std::llabs(zoomed(p, zoom)) % sh; break;
        default: u = std::llabs(zoomed(q, zx)) % sw; v = std::llabs(zoomed(p, zy)) % sh; break;
      }
      if (!w.tiles && (u < 0 || u >= sw || v < 0 || v >= sh)) continue;
      const int64_t sx = w.sl + u, sy = w.st + v;
      if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;  // beyond the surface
      const uint16_t s = src.At(static_cast<int>(sx), static_cast<int>(sy));
      if (s == 0) continue;
      if (rz != nullptr) {
        const PixelRgb& c = fx::Rgb5(s);
        d[w.dl + col] = fx::Place5(static_cast<uint32_t>(c.red * tint.tintR),
                                   static_cast<uint32_t>(c.green * tint.tintG),
                                   static_cast<uint32_t>(c.blue * tint.tintB));
      } else {
        d[w.dl + col] = s;
      }
    }
    U0 -= sn;
    V0 += cs;
    if (rz != nullptr) {
      zx += rz->zoomXStep;
      zy += rz->zoomYStep;
    }
  }
}

int RotateDraw(Rule rule, int dl, int dt, int dr, int db, int angle, float zoom, const RowZoomArgs* rz, int object,
               int sl, int st, int sr, int sb) {
  RotateWalk w{};
  w.rule = rule, w.zoom = zoom, w.sl = sl, w.st = st, w.dl = dl, w.dt = dt;
  w.sw = int64_t{sr} - sl, w.sh = int64_t{sb} - st;
  w.tiles = rule == Rule::kTile || rule == Rule::kZoomTile || rule == Rule::kRowZoom;
  // Tiling takes remainders by the source size; zooms divide by the zoom.
  if (w.tiles && (w.sw <= 0 || w.sh <= 0)) return 0;
  if ((rule == Rule::kZoom || rule == Rule::kZoomTile) && !UsableZoom(zoom)) return 0;
  plat::Surface* source = ObjectSurface(object);
  if (source == nullptr) return 0;

  const RectI clip = fx::DrawableClip();
  const int64_t W = int64_t{dr} - dl, H = int64_t{db} - dt;
  w.cw = W, w.ch = H;
  if (dl + W > clip.right) w.cw = int64_t{clip.right} - dl;
  if (dl < clip.left) w.startCol = int64_t{clip.left} - dl;
  if (dt + H > clip.bottom) w.ch = int64_t{clip.bottom} - dt;
  if (dt < clip.top) w.startRow = int64_t{clip.top} - dt;
  if (w.cw < w.startCol || w.ch < w.startRow) return 1;

  // Whether the source is left as it was since an earlier draw: its stamp
  // before this draw's lock, and no other lock on it.
  const uint64_t stampBefore = source->stamp;
  const bool unlockedBefore = source->lockCount == 0;
  fx::Locks locks;
  fx::PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBuffer(), &dst)) return 0;
#if defined(VARNOSK_X86_VECTORS)
  // A padded copy (or the sight of one) current before this draw stays so
  // through it when nothing else holds the picture and the draw does not
  // write it: its stamp follows the lock's.
  const bool carried = unlockedBefore && source != BackBuffer();
  for (PaddedCopy& pc : RotateCaches.copies) {
    if (pc.key.surface == source) pc.stamp = carried && pc.stamp == stampBefore ? source->stamp : 0;
    if (pc.seenKey.surface == source) pc.seenStamp = carried && pc.seenStamp == stampBefore ? source->stamp : 0;
  }
#endif

  const int a = static_cast<int>(((angle % 360) + 360) % 360);
  w.sn = SineTable[a], w.cs = SineTable[a + 90];
  const int64_t hw = W >> 1, hh = H >> 1;
  w.offX = (W - w.sw) >> 1, w.offY = (H - w.sh) >> 1;
  // Only the visible part of the walk is visited; the start values of a row
  // and column follow from the per-row and per-column steps directly.
  w.U0 = 360 * hw - w.cs * hw + w.sn * hh - w.startRow * w.sn;
  w.V0 = 360 * hh - w.sn * hw - w.cs * hh + w.startRow * w.cs;

  if (rz == nullptr) {
    if (w.cw == w.startCol || w.ch == w.startRow) return 1;
    // The picture is as the turned copy's last draw left it when nothing
    // has stamped it since (nor held a lock over that draw or this one).
    const TurnedCopy& turned = RotateCaches.turned;
    const bool asLeft = unlockedBefore && turned.surface == source && turned.stamp == stampBefore;
    const OneZoomPlan plan = PlanOneZoom(w, source, src, dst, asLeft, unlockedBefore, RotateCaches);
    OneZoomRows(plan, w, src, dst);
    return 1;
  }
  float zx = rz->zoomX, zy = rz->zoomY;
  for (int64_t r = 0; r < w.startRow; ++r) {
    zx += rz->zoomXStep;
    zy += rz->zoomYStep;
  }
  RuleRows(w, rz, zx, zy, src, dst);
  return 1;
}

}  // namespace

int BltObjectRotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb) {
  return RotateDraw(Rule::kPlain, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr,
                        int sb) {
  return RotateDraw(Rule::kTile, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st,
                        int sr, int sb) {
  return RotateDraw(Rule::kZoom, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl,
                            int st, int sr, int sb) {
  return RotateDraw(Rule::kZoomTile, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRowZoom(int dl, int dt, int dr, int db, int angle, float zoomX, float zoomXStep, float zoomY,
                     float zoomYStep, float tintR, float tintG, float tintB, int object, int sl, int st,
                     int sr, int sb) {
  const RowZoomArgs rz{zoomX, zoomXStep, zoomY, zoomYStep, tintR, tintG, tintB};
  return RotateDraw(Rule::kRowZoom, dl, dt, dr, db, angle, 1.0f, &rz, object, sl, st, sr, sb);
}
