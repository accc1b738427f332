// Blur4 and Blur4Fade at the AVX2 tier: each inner pixel of the area becomes
// the channel average of its four neighbours, the left and upper ones
// already new, then faded, by the scalar rule of effects_screen.cpp.
// The kernel walks the area in bands of 16 rows as a wavefront: a step
// takes one pixel of each of the band's rows, a 32-bit lane per row; steps
// go in blocks of 8, whose 16-bit pixels are read and written back by an
// 8 x 8 transpose. The blocks at a band's ends and the whole of a band
// under 16 rows work on a padded copy of the rows. Held to the scalar rule
// at every tier by tests/engine/effects/effects_screen_test.cpp
// (Blur4AreasTest.MatchesTheRuleOnRandomPixels).
#include "engine/effects/effects_screen_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

#include <algorithm>
#include <cstring>

#include "engine/effects/transpose.h"

namespace effects_screen_detail {
namespace {

// The AVX2 Blur4. Every pixel waits for its left and upper neighbours, but
// row j+1 at column i waits only for row j at column i, so a band of 16
// rows runs as a wavefront: at step s, row r of the band does column s -
// Lag(r), one column behind the row above it. A pixel is held as its three
// 5-bit channels in bytes 0 (blue), 1 (green) and 2 (red) of a 32-bit lane,
// so the sum of four pixels fits each byte and one shift and mask averages
// all three channels. The lower eight rows trail by one extra column: row 8
// then reads row 7 from two steps back, which keeps the move between the
// register halves out of the step-to-step chain.
//
// A band's old pixels are read a block of 8 steps at a time, at the
// block's start, and transposed so that each step's 16 pixels form one
// vector; the block's results go back the same way. That holds because a
// pixel's right and lower neighbours are both read at steps before the one
// that rewrites them. Blocks that reach past the area (the first three and
// the last ones of a band, and all of a short band) work on a padded copy
// of the rows. Lanes outside the area compute what they like: no lane
// inside it reads them, and only the area's own pixels go back (areas at
// every edge of the screen in Blur4AreasTest).

constexpr int kBandRows = 16;
constexpr int kPadLeft = 16;   // the first block reaches 16 columns left of the area
constexpr int kPadRight = 32;  // and the last up to 24 right of it
constexpr int kBandStride = kPadLeft + kMaxWavefrontWidth + 2 + kPadRight;

// Rows 0..16 of the band (16 is the row below it), then the row above it.
alignas(32) uint16_t g_band[kBandRows + 2][kBandStride];
alignas(32) uint32_t g_above[4 + kBandStride];  // from column -4

constexpr int Lag(int r) { return r < 8 ? r : r + 1; }

template <bool k555>
struct WaveLayout {
  static constexpr int kGreenShift = k555 ? 5 : 6, kRedShift = k555 ? 10 : 11;
};

inline uint32_t Spread(uint16_t p) {
  const PixelRgb& c = fx::Rgb5(p);
  return c.blue | uint32_t{c.green} << 8 | uint32_t{c.red} << 16;
}

// Sixteen pixels split into the low half of their spread form (blue and
// green) and the high half (red). A 5-5-5 pixel with the top bit set reads
// as black, as the scalar rule reads it (PixelRgbTable leaves those entries
// 0; Blur4AreasTest's random pixels set that bit).
template <bool k555>
VARNOSK_AVX2_INLINE void SplitPixels(__m256i p, __m256i* low, __m256i* high) {
  using L = WaveLayout<k555>;
  if constexpr (k555) p = _mm256_andnot_si256(_mm256_srai_epi16(p, 15), p);
  *low = _mm256_or_si256(_mm256_and_si256(p, _mm256_set1_epi16(0x001F)),
                         _mm256_and_si256(_mm256_slli_epi16(p, 8 - L::kGreenShift), _mm256_set1_epi16(0x1F00)));
  *high = _mm256_srli_epi16(p, L::kRedShift);
}

// Eight spread pixels back to pixels, in the low 16 bits of each lane.
template <bool k555>
VARNOSK_AVX2_INLINE __m256i PackPixels(__m256i e) {
  using L = WaveLayout<k555>;
  const __m256i greenUp = _mm256_set1_epi32(1 | (1 << L::kGreenShift) << 8 | 1 << 16);
  const __m256i redUp = _mm256_set1_epi32(1 | (1 << L::kRedShift) << 16);
  return _mm256_madd_epi16(_mm256_maddubs_epi16(e, greenUp), redUp);
}

// Eight pixels from each of two rows, as the low and the high half.
VARNOSK_AVX2_INLINE __m256i LoadRows(const uint16_t* low, const uint16_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Rows 0..16 of a band at the area's left column, in the buffer or on the
// back buffer.
struct BandRows {
  uint16_t* first;
  ptrdiff_t stride;  // pixels
  uint16_t* Row(int r) const { return first + r * stride; }
};

// The wavefront's state between steps. The vectors hold, as the 16-bit
// unpacking leaves them, rows 0-3 and 8-11 ("a") and rows 4-7 and 12-15
// ("b"); bBefore is b one step earlier.
struct WaveState {
  __m256i a, b, bBefore;
};

// The 8 steps from s0. kEdge for the steps where rows reach the area's left
// edge: edgeA and edgeB hold the spread edge pixels in the order of a and b.
template <bool kFade, bool k555, bool kEdge>
VARNOSK_AVX2_INLINE void WaveBlock(WaveState& st, const BandRows& rows, int s0, const uint32_t* above,
                                   __m256i fadeFours, __m256i edgeA, __m256i edgeB) {
  uint16_t* const at = rows.first + s0;
  const ptrdiff_t stride = rows.stride;
  // The old right and lower neighbours of each step's pixels. Row r's lower
  // neighbour is row r+1's right neighbour, but for rows 7 and 15: theirs
  // come from rows 8 and 16 ("tail").
  __m256i right[8];
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) right[r] = LoadRows(at + r * stride - Lag(r) + 1, at + (r + 8) * stride - Lag(r + 8) + 1);
  Transpose8x8(right);
  __m256i tailLow, tailHigh;
  SplitPixels<k555>(LoadRows(at + 8 * stride - Lag(7), at + 16 * stride - Lag(15)), &tailLow, &tailHigh);
  __m256i out[8];
  __m256i a = st.a, b = st.b, bBefore = st.bBefore;
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    __m256i rl, rh;
    SplitPixels<k555>(right[k], &rl, &rh);
    const __m256i dl = _mm256_alignr_epi8(tailLow, rl, 2), dh = _mm256_alignr_epi8(tailHigh, rh, 2);
    tailLow = _mm256_bsrli_epi128(tailLow, 2);
    tailHigh = _mm256_bsrli_epi128(tailHigh, 2);
    const __m256i low = _mm256_add_epi16(rl, dl), high = _mm256_add_epi16(rh, dh);
    const __m256i oldA = _mm256_unpacklo_epi16(low, high), oldB = _mm256_unpackhi_epi16(low, high);
    // Row 0's upper neighbour from the row above the band, row 8's from row
    // 7 two steps back; every other row's from the row above it one step
    // back.
    const int s = s0 + k;
    const __m256i up = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above + s - 3))),
        _mm256_castsi256_si128(bBefore), 1);
    __m256i sumA = _mm256_add_epi32(_mm256_add_epi32(a, oldA), _mm256_alignr_epi8(a, up, 12));
    __m256i sumB = _mm256_add_epi32(_mm256_add_epi32(b, oldB), _mm256_alignr_epi8(b, a, 12));
    if constexpr (kFade) {
      // Four less in a sum, not below 0, is one less in the average, not
      // below 0.
      sumA = _mm256_subs_epu8(sumA, fadeFours);
      sumB = _mm256_subs_epu8(sumB, fadeFours);
    }
    const __m256i channels = _mm256_set1_epi32(0x1F1F1F);
    __m256i nextA = _mm256_and_si256(_mm256_srli_epi32(sumA, 2), channels);
    __m256i nextB = _mm256_and_si256(_mm256_srli_epi32(sumB, 2), channels);
    if constexpr (kEdge) {
      // The row that reaches the area's left edge at this step holds the
      // edge pixel itself.
      const __m256i lagA = _mm256_setr_epi32(Lag(0), Lag(1), Lag(2), Lag(3), Lag(8), Lag(9), Lag(10), Lag(11));
      const __m256i lagB = _mm256_setr_epi32(Lag(4), Lag(5), Lag(6), Lag(7), Lag(12), Lag(13), Lag(14), Lag(15));
      const __m256i now = _mm256_set1_epi32(s);
      nextA = _mm256_blendv_epi8(nextA, edgeA, _mm256_cmpeq_epi32(lagA, now));
      nextB = _mm256_blendv_epi8(nextB, edgeB, _mm256_cmpeq_epi32(lagB, now));
    }
    bBefore = b;
    a = nextA;
    b = nextB;
    out[k] = _mm256_packus_epi32(PackPixels<k555>(a), PackPixels<k555>(b));
  }
  st = {a, b, bBefore};
  Transpose8x8(out);
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + r * stride - Lag(r)), _mm256_castsi256_si128(out[r]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + (r + 8) * stride - Lag(r + 8)),
                     _mm256_extracti128_si256(out[r], 1));
  }
}

// One band of steps 0..steps-1. The blocks of steps from screenFrom up to
// screenTo work on the back buffer, the others on the buffer. edge holds
// the spread left-edge pixels of rows 0..15.
template <bool kFade, bool k555>
VARNOSK_AVX2 void WavefrontBand(const BandRows& buffer, const BandRows& screen, int screenFrom, int screenTo,
                                const uint32_t* above, int steps, const uint32_t edge[kBandRows], uint32_t fadeFours) {
  const __m256i edgeA = _mm256_setr_epi32(edge[0], edge[1], edge[2], edge[3], edge[8], edge[9], edge[10], edge[11]);
  const __m256i edgeB = _mm256_setr_epi32(edge[4], edge[5], edge[6], edge[7], edge[12], edge[13], edge[14], edge[15]);
  const __m256i fours = _mm256_set1_epi32(static_cast<int>(fadeFours));
  WaveState st = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  int s0 = 0;
  for (; s0 <= Lag(kBandRows - 1); s0 += 8)
    WaveBlock<kFade, k555, true>(st, s0 >= screenFrom && s0 < screenTo ? screen : buffer, s0, above, fours, edgeA,
                                 edgeB);
  for (; s0 < steps; s0 += 8)
    WaveBlock<kFade, k555, false>(st, s0 >= screenFrom && s0 < screenTo ? screen : buffer, s0, above, fours, edgeA,
                                  edgeB);
}

// Spread pixels of a buffer row, 16 at a time (reads up to 15 past count).
template <bool k555>
VARNOSK_AVX2 void SpreadRow(const uint16_t* src, uint32_t* dst, int count) {
  for (int i = 0; i < count; i += 16) {
    __m256i low, high;
    SplitPixels<k555>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), &low, &high);
    const __m256i lo = _mm256_unpacklo_epi16(low, high), hi = _mm256_unpackhi_epi16(low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
}

// Copies columns first..end-1 (clipped to 0..last) of rows 0..count-1.
inline void CopyColumns(const BandRows& to, const BandRows& from, int row, int count, int first, int end, int last) {
  first = std::max(first, 0);
  end = std::min(end, last + 1);
  if (end <= first) return;
  for (int r = row; r < row + count; ++r)
    std::memcpy(to.Row(r) + first, from.Row(r) + first, static_cast<size_t>(end - first) * sizeof(uint16_t));
}

// The inner pixels of the area, band by band. The area has at least 3 rows
// and kMinWavefrontWidth..kMaxWavefrontWidth inner columns. A band of 16
// rows on a wide area works on the back buffer itself except for the blocks
// at its ends, which reach past the area; those work on a copy of the ends.
template <bool kFade, bool k555>
void Blur4Wavefront(const fx::PixelView& bb, const Area& a, bool fr, bool fg, bool fb) {
  const int inner = a.right - a.left - 2;
  const int steps = inner + 1 + Lag(kBandRows - 1);
  const uint32_t fours = (fb ? 4 : 0) | (fg ? 4 << 8 : 0) | (fr ? 4 << 16 : 0);
  // Blocks of steps that stay within the area: reads from column s0 - 16,
  // writes from s0 - 16 + 1, up to column s0 + 8 and inner + 1 at most.
  const int screenFrom = 24, screenTo = (inner - 7) / 8 * 8 + 8;
  const BandRows buffer{g_band[0] + kPadLeft, kBandStride};
  uint16_t* aboveRow = g_band[kBandRows + 1] + kPadLeft;
  const int lastRow = a.bottom - 2;
  for (int j = a.top + 1; j <= lastRow; j += kBandRows) {
    const int count = std::min(kBandRows, lastRow - j + 1);
    const BandRows screen{bb.Row(j) + a.left, bb.stride};
    const bool inPlace = count == kBandRows && screenTo > screenFrom + 8;
    // The band's rows and the row below them, as they are before the band:
    // all of them, or the columns the end blocks read.
    if (inPlace) {
      CopyColumns(buffer, screen, 0, count + 1, 0, screenFrom + 1, inner + 1);
      CopyColumns(buffer, screen, 0, count + 1, screenTo - Lag(kBandRows - 1), inner + 2, inner + 1);
    } else {
      CopyColumns(buffer, screen, 0, count + 1, 0, inner + 2, inner + 1);
    }
    std::memcpy(aboveRow, bb.Row(j - 1) + a.left, static_cast<size_t>(inner + 2) * sizeof(uint16_t));
    SpreadRow<k555>(aboveRow, g_above + 4, inner + 2);
    uint32_t edge[kBandRows] = {};
    for (int r = 0; r < count; ++r) edge[r] = Spread(screen.Row(r)[0]);
    if (inPlace) {
      WavefrontBand<kFade, k555>(buffer, screen, screenFrom, screenTo, g_above + 4, steps, edge, fours);
      // Row r's columns before screenFrom - Lag(r) and from screenTo - Lag(r)
      // were done in the buffer.
      for (int r = 0; r < count; ++r) {
        CopyColumns(screen, buffer, r, 1, 1, screenFrom - Lag(r), inner);
        CopyColumns(screen, buffer, r, 1, screenTo - Lag(r), inner + 1, inner);
      }
    } else {
      WavefrontBand<kFade, k555>(buffer, buffer, 0, 0, g_above + 4, steps, edge, fours);
      CopyColumns(screen, buffer, 0, count, 1, inner + 1, inner);
    }
  }
}

}  // namespace

extern constexpr EffectsScreenKernels kEffectsScreenKernelsAvx2 = {
    {{Blur4Wavefront<false, false>, Blur4Wavefront<false, true>},
     {Blur4Wavefront<true, false>, Blur4Wavefront<true, true>}}};

}  // namespace effects_screen_detail

#endif
