// The AVX2 kernels of the rotated and zoomed draws: the one-zoom rules
// without tiles (every other walk takes the scalar rule of rotate_zoom.cpp).
// - The lanes over the picture (LaneRowsAvx2): each row of the walk goes 32
//   columns a step as four lanes of eight. A zoom of 1 or more moves the
//   picture's column by at most one per column of the walk, so a lane's
//   pixels lie in eight columns of pic on a few rows: the lane loads those
//   rows' eight 16-bit pixels whole and picks its pixels by a byte shuffle,
//   row by row. Steep walks read the picture transposed, its columns
//   becoming rows. A row's values pass 0 (where the truncation toward zero
//   changes direction) at most once on each axis, and the row is cut there.
// - The lanes over a padded copy (CopyRowsAvx2): the same steps, a lane's
//   window being the copy's row itself from the lane's least index on: no
//   table lies between a step's values and its loads, and the columns whose
//   values fall outside either drawn run, which draw nothing, are skipped.
// - The transpose in blocks of 8 x 16 that makes the transposed copies.
// Held to the scalar rule at every tier by
// tests/engine/effects/rotate_zoom_test.cpp.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/effects/rotate_zoom_kernels.h"
#include "engine/effects/transpose.h"

#if defined(VARNOSK_X86_VECTORS)
namespace rotate_zoom_detail {
namespace {

// Where a part's steps stand on one axis, moved on from step to step by
// additions (no division per step): the step's first value, biased to
// stay above 0, is 360 * (at + base + kBias / 360) + remainder; at is kept in
// bytes of the windows.
struct LaneCursor {
  const char* at;
  int64_t remainder;
  int64_t dRemainder;  // a step of 32 columns: 32 * step = 360 * k + dRemainder, 0 <= dRemainder < 360
  int64_t dAt;         // k + 1 records: the carry taken, given back where the remainder stays below 360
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
// *remainder + d (both in [0, 360)) brought back below 360; all ones where the
// sum stayed below 360, 0 where it passed. By masks, not tests: a remainder
// passes 360 at steps the branch predictor cannot foresee, and GCC makes
// branches of the tests (7% of the lanes' time).
VARNOSK_ALWAYS_INLINE int64_t AddRemainder(int64_t* remainder, int64_t d) {
  const int64_t r = *remainder + d - 360;
  const int64_t below = r >> 63;
  *remainder = r + (360 & below);
  return below;
}
VARNOSK_ALWAYS_INLINE void NextLanes(LaneCursor* c) {
  c->at += c->dAt - (AddRemainder(&c->remainder, c->dRemainder) & kLaneRecord);
}

// A step's placing on one axis: the pattern and the four lanes' windows.
struct LanePlace {
  const uint8_t* pattern;
  const char* window[4];
};
VARNOSK_ALWAYS_INLINE void PlaceLanes(const LaneKinds* kinds, const LaneCursor& c, LanePlace* p) {
  const LaneKind& kind = kinds->kind[kinds->kindOf[c.remainder]];
  p->pattern = kind.pattern;
  p->window[0] = c.at + kind.least[0], p->window[1] = c.at + kind.least[1];
  p->window[2] = c.at + kind.least[2], p->window[3] = c.at + kind.least[3];
}
VARNOSK_ALWAYS_INLINE int32_t StartOf(const char* window) { return reinterpret_cast<const LaneRecord*>(window)->start; }

VARNOSK_AVX2_INLINE __m256i TwoLanes(const uint16_t* low, const uint16_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// What the columns of lanes 2h and 2h + 1 take of their windows.
VARNOSK_AVX2_INLINE __m256i LaneEntries(const LanePlace& at, int h) {
  const auto values16 = [](const char* window) { return reinterpret_cast<const LaneRecord*>(window)->entries; };
  return _mm256_shuffle_epi8(TwoLanes(values16(at.window[2 * h]), values16(at.window[2 * h + 1])),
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
  const __m256i ctrl0 = LaneEntries(pa, 0), ctrl1 = LaneEntries(pa, 1);
  const __m256i rowOf0 = LaneEntries(pb, 0), rowOf1 = LaneEntries(pb, 1);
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
VARNOSK_AVX2_INLINE int64_t ZeroCrossing(int32_t x, int32_t s, int64_t c0, int64_t end) {
  const auto quotient = [](int32_t n, int32_t by) {
    return static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(by));
  };
  if (s > 0 && x <= 0) return std::min<int64_t>(c0 + quotient(-x, s) + 1, end);
  if (s < 0 && x >= 0) return std::min<int64_t>(c0 + quotient(x, -s) + 1, end);
  return s == 0 ? end : c0;
}

// The first n of 32 columns, as two masks of 16 16-bit lanes.
alignas(64) constexpr uint16_t kFirstColumns[64] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// The pixels px0:px1 (0 where nothing is drawn) of a step of n columns at
// d + c keyed into a row that ends at end. A short step leaves the columns
// past it as they are: by a mask where the 32 columns lie in the row (a
// later part draws them), else a whole half where it fits and the remainder
// pixel by pixel.
VARNOSK_AVX2_INLINE void PutStep(uint16_t* d, int64_t c, int64_t n, int64_t end, __m256i px0, __m256i px1) {
  const __m256i zero = _mm256_setzero_si256(), all = _mm256_cmpeq_epi16(zero, zero);
  const auto put = [zero](uint16_t * at, __m256i v, __m256i in) VARNOSK_AVX2 __attribute__((always_inline)) {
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
  int64_t cuts[4] = {lo, ZeroCrossing(a, sa, lo, hi), ZeroCrossing(b, sb, lo, hi), hi};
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
    RowParts(
        a, b, sa, sb, col, end,
        [&](int64_t from, int64_t to, int32_t x, int32_t y, bool belowX, bool belowY) VARNOSK_AVX2
        __attribute__((always_inline)) {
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

// Where a part's steps stand in the copy, moved on by additions: the bytes
// of the copy to the entry of the step's first indices and both axes'
// remainders, moved on together (fewer values live in the step loop, which has
// more than the registers hold). A step of 32 columns moves the remainders by
// dRemainderA and dRemainderB and the entry by dAt, and by an axis's carry more
// where its remainder passes 360: the along axis's is a pixel of the copy,
// the across axis's carryB (a row).
struct CopySteps {
  int64_t at;
  int64_t remainderA, remainderB;
  int64_t dRemainderA, dRemainderB;
  int64_t dAt, carryB;
};
// The index of value x on axis a, in bytes of the copy, and its remainder.
VARNOSK_ALWAYS_INLINE int64_t CopyIndex(const CopyAxis& a, int32_t x, bool below, int64_t* remainder) {
  const int32_t xa = x + (below ? 359 : 0) + kCopyBias;
  const int32_t q = static_cast<int32_t>(static_cast<uint32_t>(xa) / 360u);
  *remainder = xa - 360 * q;
  return (int64_t{q} - kCopyBias / 360 - a.base) * a.scale;
}
// The steps from the column whose values are x (along) and y (across).
VARNOSK_ALWAYS_INLINE CopySteps StartCopySteps(const CopyWalk& w, int32_t x, bool belowX, int32_t y, bool belowY) {
  CopySteps c;
  c.at = CopyIndex(w.along, x, belowX, &c.remainderA) + CopyIndex(w.across, y, belowY, &c.remainderB);
  c.dRemainderA = w.along.stepRemainder, c.dRemainderB = w.across.stepRemainder;
  // Both carries taken in dAt, and given back where a remainder stays below 360.
  c.dAt = w.along.stepAt + w.across.stepAt + kCopyAlongScale + w.across.scale;
  c.carryB = w.across.scale;
  return c;
}
VARNOSK_ALWAYS_INLINE void NextCopySteps(CopySteps* c) {
  const int64_t belowA = AddRemainder(&c->remainderA, c->dRemainderA);
  const int64_t belowB = AddRemainder(&c->remainderB, c->dRemainderB);
  c->at += c->dAt - (belowA & kCopyAlongScale) - (belowB & c->carryB);
}

// The 32 pixels of a step (0 where nothing is drawn) from the copy, R rows
// a lane; lanes from lanes on read where lane 0 does (a short last step
// has no columns there, and their reads could pass the copy).
template <int R>
VARNOSK_AVX2_INLINE void PickCopyLanes(const CopyWalk& w, const CopySteps& at, int lanes, __m256i* px0, __m256i* px1) {
  const char* kinds = reinterpret_cast<const char*>(w.kinds);
  const CopyKind& ka = *reinterpret_cast<const CopyKind*>(kinds + w.kinds->alongAt[at.remainderA]);
  const CopyKind& kb = *reinterpret_cast<const CopyKind*>(kinds + w.kinds->acrossAt[at.remainderB]);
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
    // The across pattern's 16-bit entries are 2k | (2k + 1) << 8 for a
    // column on the lane's k-th row, and every column lies on one of the R
    // rows: each row after the first blends its own columns over what the
    // rows before left.
    const __m256i rowOf0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kb.pattern));
    const __m256i rowOf1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kb.pattern + 32));
    const int64_t stride = w.across.scale;
#pragma GCC unroll 8
    for (int k = 1; k < R; ++k) {
      const int64_t o = k * stride;
      const __m256i here = _mm256_set1_epi16(static_cast<short>(0x0100 * (2 * k + 1) + 2 * k));
      const auto row = [o](const uint16_t* at) {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(at) + o);
      };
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
    RowParts(
        a0, b0, sa, sb, lo, hi,
        [&](int64_t from, int64_t to, int32_t x, int32_t y, bool belowX, bool belowY) VARNOSK_AVX2
        __attribute__((always_inline)) {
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

// The rectangle [c0, c1] x [r0, r1] of the source transposed into t,
// t[(x - c0) * tw + y - r0] = source (x, y) with tw >= r1 - r0 + 1, in
// blocks of 8 columns by 16 rows: rows y.. y + 7 in the low lanes and the
// next eight in the high ones, so that each column of the block leaves as
// one store of 16 pixels. Bands of 32 columns go down the source one block
// row after the other, reading whole lines of it, and the 32 rows of t they
// fill grow on in lines that stay cached. Blocks at the edges go through a
// buffer.
VARNOSK_AVX2 void TransposeIntoAvx2(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                                    uint16_t* t, int64_t tw) {
  const int64_t ss = src.stride;
  // A whole block from s (its first row's first column) to out, by
  // pointers that step by whole rows: no multiply per row, and the eight
  // vectors stay in registers.
  const auto whole = [ ss, tw ](const uint16_t* s, uint16_t* out) VARNOSK_AVX2 __attribute__((always_inline)) {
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
        if (cols == 8 && rows == 16)
          whole(s + x, t + (x - c0) * tw + (y - r0));
        else
          edge(x, y, cols, rows);
      }
    }
  }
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

VARNOSK_AVX2 void TransposeAvx2(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1, uint16_t* t) {
  TransposeIntoAvx2(src, c0, c1, r0, r1, t, int64_t{r1} - r0 + 1);
}

}  // namespace

extern const RotateZoomKernels kRotateZoomKernelsAvx2 = {
    {LaneRowsAvx2<1>, LaneRowsAvx2<2>, LaneRowsAvx2<3>, LaneRowsAvx2<4>, LaneRowsAvx2<5>, LaneRowsAvx2<6>,
     LaneRowsAvx2<7>, LaneRowsAvx2<8>},
    {CopyRowsAvx2<1>, CopyRowsAvx2<2>, CopyRowsAvx2<3>, CopyRowsAvx2<4>, CopyRowsAvx2<5>, CopyRowsAvx2<6>,
     CopyRowsAvx2<7>, CopyRowsAvx2<8>},
    TransposeAvx2,
    TransposeIntoAvx2,
    AnyZeroAvx2,
};

}  // namespace rotate_zoom_detail
#endif
