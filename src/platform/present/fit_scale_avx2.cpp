// The fit scale's AVX2 path: the plain path's integers (fit_scale.cpp) in
// 16-bit lanes. A source row is expanded 16 pixels a step to its lane form,
// four 16-bit lanes a pixel (blue, green, red, 0), and scaled across four
// output pixels a step, one 16-byte load fetching a pixel's two taps; rows
// are mixed down and packed to 32-bit pixels 8 a step. Each loop's
// remainder goes one pixel at a time in the lane form. Held to the plain
// path bit for bit by tests/platform/fit_scale_test.cpp
// (FitScaler.VectorPathAgreesWithPlainPath).
#include "platform/present/fit_scale_internal.h"

#if defined(VARNOSK_X86_VECTORS)

#include <cstring>

namespace plat::fit_scale_detail {
namespace {

inline uint32_t PackPixel(const int16_t* v) { return ToByte(v[0]) | ToByte(v[1]) << 8 | ToByte(v[2]) << 16; }

// The remainder of each vector loop, one pixel at a time in the lane form.
void AcrossRemainder(const int16_t* e, const int32_t* first, const int16_t* weight, int from, int count, int16_t* h) {
  for (int x = from; x < count; ++x) {
    const int16_t* a = e + 4 * first[x];
    const int w = weight[x];
    int16_t* o = h + 4 * x;
    // The fourth lane stays 0, as the row was made.
    o[0] = static_cast<int16_t>(a[0] + MulRound(a[4] - a[0], w));
    o[1] = static_cast<int16_t>(a[1] + MulRound(a[5] - a[1], w));
    o[2] = static_cast<int16_t>(a[2] + MulRound(a[6] - a[2], w));
  }
}

void PackRemainder(const int16_t* a, int from, int count, uint32_t* out) {
  for (int x = from; x < count; ++x) out[x] = PackPixel(a + 4 * x);
}

void BlendRemainder(const int16_t* a, const int16_t* b, int w, int from, int count, uint32_t* out) {
  for (int x = from; x < count; ++x) {
    const int16_t* p = a + 4 * x;
    const int16_t* q = b + 4 * x;
    out[x] = ToByte(p[0] + MulRound(q[0] - p[0], w)) | ToByte(p[1] + MulRound(q[1] - p[1], w)) << 8 |
             ToByte(p[2] + MulRound(q[2] - p[2], w)) << 16;
  }
}

// 16 pixels a step: the channels are cut out and widened in place, then
// interleaved to blue, green, red, 0 per pixel.
VARNOSK_AVX2 void ExpandAvx2(const uint16_t* src, int count, bool green6, int16_t* e) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i k5 = _mm256_set1_epi16(kExpand5), k6 = _mm256_set1_epi16(kExpand6);
  const __m256i zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(p, m5), 11), k5);
    __m256i g, r;
    if (green6) {
      g = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), m6), 10), k6);
      r = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_srli_epi16(p, 11), 11), k5);
    } else {
      g = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), m5), 11), k5);
      r = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 10), m5), 11), k5);
    }
    // Per 128-bit half: bgLow holds pixels 0-3 (8-11), bgHigh 4-7 (12-15).
    const __m256i bgLow = _mm256_unpacklo_epi16(b, g), bgHigh = _mm256_unpackhi_epi16(b, g);
    const __m256i rLow = _mm256_unpacklo_epi16(r, zero), rHigh = _mm256_unpackhi_epi16(r, zero);
    const __m256i q0 = _mm256_unpacklo_epi32(bgLow, rLow);    // pixels 0,1 | 8,9
    const __m256i q1 = _mm256_unpackhi_epi32(bgLow, rLow);    // 2,3 | 10,11
    const __m256i q2 = _mm256_unpacklo_epi32(bgHigh, rHigh);  // 4,5 | 12,13
    const __m256i q3 = _mm256_unpackhi_epi32(bgHigh, rHigh);  // 6,7 | 14,15
    __m256i* o = reinterpret_cast<__m256i*>(e + 4 * x);
    _mm256_storeu_si256(o + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
  }
  ExpandLanes(src, x, count, green6, e);
}

// Four output pixels a step. A pixel and the one after it are adjacent in
// the expanded row, so one 16-byte load fetches both taps.
VARNOSK_AVX2 void AcrossAvx2(const int16_t* e, const int32_t* first, const int16_t* weights4, const int16_t* weight,
                             int count, int16_t* h) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x]));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 1]));
    const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 2]));
    const __m128i t3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 3]));
    const __m256i p02 = _mm256_inserti128_si256(_mm256_castsi128_si256(t0), t2, 1);
    const __m256i p13 = _mm256_inserti128_si256(_mm256_castsi128_si256(t1), t3, 1);
    const __m256i near = _mm256_unpacklo_epi64(p02, p13);  // pixels x..x+3, first taps
    const __m256i next = _mm256_unpackhi_epi64(p02, p13);  // their second taps
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights4 + 4 * x));
    const __m256i v = _mm256_add_epi16(near, _mm256_mulhrs_epi16(_mm256_sub_epi16(next, near), w));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4 * x), v);
  }
  AcrossRemainder(e, first, weight, x, count, h);
}

VARNOSK_AVX2 inline __m256i PackEight(__m256i low, __m256i high) {
  const __m256i round = _mm256_set1_epi16(1 << (kWorkShift - 1));
  low = _mm256_srli_epi16(_mm256_add_epi16(low, round), kWorkShift);
  high = _mm256_srli_epi16(_mm256_add_epi16(high, round), kWorkShift);
  // packus interleaves the halves (pixels 0,1,4,5,2,3,6,7); the permute
  // puts them back in order.
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

VARNOSK_AVX2 void PackAvx2(const int16_t* a, int count, uint32_t* out) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x + 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), PackEight(lo, hi));
  }
  PackRemainder(a, x, count, out);
}

VARNOSK_AVX2 void BlendAvx2(const int16_t* a, const int16_t* b, int w, int count, uint32_t* out) {
  const __m256i wv = _mm256_set1_epi16(static_cast<int16_t>(w));
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x));
    const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x + 16));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 4 * x));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 4 * x + 16));
    const __m256i v0 = _mm256_add_epi16(a0, _mm256_mulhrs_epi16(_mm256_sub_epi16(b0, a0), wv));
    const __m256i v1 = _mm256_add_epi16(a1, _mm256_mulhrs_epi16(_mm256_sub_epi16(b1, a1), wv));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), PackEight(v0, v1));
  }
  BlendRemainder(a, b, w, x, count, out);
}

// The rows of a scale: a source row expanded, its last pixel repeated once
// (the second tap of the last columns), then scaled across.
VARNOSK_AVX2 void AcrossRow(const ScaleWork& w, const uint16_t* src, int slot) {
  int16_t* e = w.expanded;
  ExpandAvx2(src, w.frameWidth, w.green6, e);
  std::memcpy(e + 4 * w.frameWidth, e + 4 * (w.frameWidth - 1), 4 * sizeof(int16_t));
  AcrossAvx2(e, w.first, w.weights4, w.weight, w.outWidth, w.rows[slot]);
}

VARNOSK_AVX2 void PackRow(const ScaleWork& w, int slot, uint32_t* out) { PackAvx2(w.rows[slot], w.outWidth, out); }

VARNOSK_AVX2 void BlendRow(const ScaleWork& w, int a, int b, int weight, uint32_t* out) {
  BlendAvx2(w.rows[a], w.rows[b], weight, w.outWidth, out);
}

}  // namespace

extern constexpr ScaleKernels kFitScaleKernelsAvx2 = {AcrossRow, PackRow, BlendRow};

}  // namespace plat::fit_scale_detail

#endif
