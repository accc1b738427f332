/*
 * Scales a frame of 16-bit pixels (5-5-5 or 5-6-5) to 32-bit 0x00RRGGBB pixels by two-tap
 * filtering along each axis. Prepare builds one axis table per direction with MakeFitAxis and
 * sizes the working rows, and it must succeed before Scale does anything. Scale walks the output
 * rows and gets each row's one or two source rows through ScaledRow, which widens a source row to
 * working values and filters it across into one of two cached slots. It then packs one slot, or
 * blends the two slots down. The AVX2 path and the plain 64-bit path compute the same integer
 * formulas.
 */
#include "platform/fit_scale.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only on x86, so the vector code and the AVX2 branches in ScaledRow and Scale exist only
// there; everywhere else every call takes the plain path.
#define VARNOSK_FIT_AVX2 1
#endif

namespace plat {
namespace {

// Working values are 1/64 of an 8-bit step: 255 is 16320, and the
// difference of two values still fits a signed 16-bit lane, as the AVX2
// rounding multiply (and its plain twin MulRound) needs.
constexpr int kWorkShift = 6;

// A 5- or 6-bit channel as a working value, v * 255 / max truncated; the
// AVX2 path computes the very same with its unsigned high multiply.
constexpr int kExpand5 = 16846;  // 255 * 64 / 31 * 32
constexpr int kExpand6 = 16579;  // 255 * 64 / 63 * 64
// The field is shifted to the top of 16 bits so that the product's high 16 bits are the scaled
// value; the unsigned product stays below 2^32 (63488 * 16846 is about 1.07e9).
inline int16_t Expand5(unsigned v) { return static_cast<int16_t>(((v << 11) * kExpand5) >> 16); }
inline int16_t Expand6(unsigned v) { return static_cast<int16_t>(((v << 10) * kExpand6) >> 16); }

// (d * w) / 32768 rounded, as _mm256_mulhrs_epi16 computes it.
inline int MulRound(int d, int w) { return (d * w + 0x4000) >> 15; }

// Rounds to the nearest byte: 16320 gives (16320 + 32) >> 6 = 255, and 0 stays 0.
inline uint32_t ToByte(int v) { return static_cast<uint32_t>((v + (1 << (kWorkShift - 1))) >> kWorkShift); }

// Lane 0 (blue) goes to the low byte and lane 2 (red) to bits 16-23, giving 0x00RRGGBB.
inline uint32_t PackPixel(const int16_t* v) { return ToByte(v[0]) | ToByte(v[1]) << 8 | ToByte(v[2]) << 16; }

// Fills the lane form, four int16 per pixel (blue, green, red, 0), for pixels from to count - 1.
// The vector expander uses it for the pixels its 16-wide steps leave over. With green6 the red
// field starts at bit 11; otherwise it starts at bit 10 and the mask drops bit 15.
void ExpandLanes(const uint16_t* src, int from, int count, bool green6, int16_t* e) {
  for (int x = from; x < count; ++x) {
    const unsigned p = src[x];
    int16_t* o = e + 4 * x;
    o[0] = Expand5(p & 31);
    if (green6) {
      o[1] = Expand6((p >> 5) & 63);
      o[2] = Expand5(p >> 11);
    } else {
      o[1] = Expand5((p >> 5) & 31);
      o[2] = Expand5((p >> 10) & 31);
    }
    o[3] = 0;
  }
}

// The plain path works on two 32-bit lanes in a 64-bit word (blue low, red
// high) and green alone, and blends as a * (32768 - w) + b * w, which is
// the same integer as a + MulRound(b - a, w) and cannot carry from one lane
// into the other (16320 * 32768 + 16384 < 2^32).
constexpr uint64_t kLaneLow = 0xFFFF'FFFFu;
// After the shift by 15, the high lane's fraction bits land in bits 17-31 of the low lane; this
// mask keeps only each lane's 16-bit result.
constexpr uint64_t kLaneMask = 0x0000'FFFF'0000'FFFFu;
// 0x4000 in each lane: the rounding half of the shift by 15, added to both lanes at once.
constexpr uint64_t kLaneHalf = 0x0000'4000'0000'4000u;

// Builds one word of blue and red and one word of green per pixel. It then copies the last pixel
// into an extra slot at index count, because AcrossWide always reads the pixel after the first
// tap, even at weight 0. count must be at least 1, which Prepare ensures.
void ExpandWide(const uint16_t* src, int count, bool green6, uint64_t* e) {
  for (int x = 0; x < count; ++x) {
    int16_t lanes[4];
    ExpandLanes(src + x, 0, 1, green6, lanes);
    e[2 * x] = static_cast<uint64_t>(lanes[0]) | static_cast<uint64_t>(lanes[2]) << 32;
    e[2 * x + 1] = static_cast<uint64_t>(lanes[1]);
  }
  e[2 * count] = e[2 * count - 2];
  e[2 * count + 1] = e[2 * count - 1];
}

// w runs from 0 to 32767 because MakeFitAxis clamps it. Example: for w = 16384 with a lane a = 0
// and b = 16320, the result is (16320 * 16384 + 16384) >> 15 = 8160.
inline uint64_t MixWide(uint64_t a, uint64_t b, uint64_t w) {
  return ((a * (32768 - w) + b * w + kLaneHalf) >> 15) & kLaneMask;
}

// Output pixel x mixes expanded pixels first[x] and first[x] + 1, two words each, by weight[x].
void AcrossWide(const uint64_t* e, const int32_t* first, const int16_t* weight, int count, uint64_t* h) {
  for (int x = 0; x < count; ++x) {
    const uint64_t* a = e + 2 * first[x];
    const uint64_t w = static_cast<uint64_t>(weight[x]);
    h[2 * x] = MixWide(a[0], a[2], w);
    h[2 * x + 1] = MixWide(a[1], a[3], w);
  }
}

// kLaneHalf >> 9 is 32 in each lane, the rounding half of the shift by kWorkShift, so blue and red
// round as ToByte does. Red moves from bit 32 to bit 16 and green goes to bit 8.
inline uint32_t PackWide(uint64_t br, uint64_t g) {
  const uint64_t t = ((br + (kLaneHalf >> 9)) >> kWorkShift) & 0x0000'00FF'0000'00FFu;
  return static_cast<uint32_t>((t & kLaneLow) | (t >> 16) | ToByte(static_cast<int>(g)) << 8);
}

// For an output row taken from one source row alone (down weight 0).
void PackRowWide(const uint64_t* a, int count, uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = PackWide(a[2 * x], a[2 * x + 1]);
}

// w is the single down weight of this output row and is applied to all three channels with the
// same formula as MixWide.
void BlendRowWide(const uint64_t* a, const uint64_t* b, int w, int count, uint32_t* out) {
  const uint64_t wide = static_cast<uint64_t>(w);
  for (int x = 0; x < count; ++x)
    out[x] = PackWide(MixWide(a[2 * x], b[2 * x], wide), MixWide(a[2 * x + 1], b[2 * x + 1], wide));
}

#ifdef VARNOSK_FIT_AVX2
// Lets these functions use AVX2 in a build whose base target lacks it; Scale only reaches them
// after Avx2ScaleAvailable has returned true.
#define VARNOSK_FIT_TARGET __attribute__((target("avx2")))

// The vector loops' last few pixels, one at a time in their lane form.
void AcrossTail(const int16_t* e, const int32_t* first, const int16_t* weight, int from, int count, int16_t* h) {
  for (int x = from; x < count; ++x) {
    // Lanes 4-6 are the pixel after first[x], the second tap, as in the vector loop's paired load.
    const int16_t* a = e + 4 * first[x];
    const int w = weight[x];
    int16_t* o = h + 4 * x;
    // The fourth lane stays 0, as the row was made.
    o[0] = static_cast<int16_t>(a[0] + MulRound(a[4] - a[0], w));
    o[1] = static_cast<int16_t>(a[1] + MulRound(a[5] - a[1], w));
    o[2] = static_cast<int16_t>(a[2] + MulRound(a[6] - a[2], w));
  }
}

void PackTail(const int16_t* a, int from, int count, uint32_t* out) {
  for (int x = from; x < count; ++x) out[x] = PackPixel(a + 4 * x);
}

void BlendTail(const int16_t* a, const int16_t* b, int w, int from, int count, uint32_t* out) {
  for (int x = from; x < count; ++x) {
    const int16_t* p = a + 4 * x;
    const int16_t* q = b + 4 * x;
    out[x] = ToByte(p[0] + MulRound(q[0] - p[0], w)) | ToByte(p[1] + MulRound(q[1] - p[1], w)) << 8 |
             ToByte(p[2] + MulRound(q[2] - p[2], w)) << 16;
  }
}


// 16 pixels a step: the channels are cut out and widened in place, then
// interleaved to blue, green, red, 0 per pixel.
VARNOSK_FIT_TARGET void ExpandAvx2(const uint16_t* src, int count, bool green6, int16_t* e) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i k5 = _mm256_set1_epi16(kExpand5), k6 = _mm256_set1_epi16(kExpand6);
  const __m256i zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    // Each field is shifted to the top of its 16-bit lane before the unsigned high multiply, the
    // vector form of Expand5 and Expand6.
    const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(p, m5), 11), k5);
    __m256i g, r;
    if (green6) {
      g = _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), m6), 10), k6);
      // In 5-6-5 the red field fills bits 11-15, so the shift alone cuts it out; the 5-5-5 case
      // below needs the mask to drop bit 15.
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
    // 0x20 joins the low 128-bit halves of two registers and 0x31 joins their high halves, so the
    // four stores hold pixels 0-3, 4-7, 8-11 and 12-15 in order.
    _mm256_storeu_si256(o + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
  }
  // The last count % 16 pixels go through the scalar expander.
  ExpandLanes(src, x, count, green6, e);
}

// Four output pixels a step. A pixel and the one after it are adjacent in
// the expanded row, so one 16-byte load fetches both taps.
VARNOSK_FIT_TARGET void AcrossAvx2(const int16_t* e, const int32_t* first, const int16_t* weights4,
                                   const int16_t* weight, int count, int16_t* h) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    // Each load reads 8 int16, the pixel first[x] and the one after it, which is why the expanded
    // row carries a padding pixel at frameWidth.
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x]));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 1]));
    const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 2]));
    const __m128i t3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 4 * first[x + 3]));
    const __m256i p02 = _mm256_inserti128_si256(_mm256_castsi128_si256(t0), t2, 1);
    const __m256i p13 = _mm256_inserti128_si256(_mm256_castsi128_si256(t1), t3, 1);
    const __m256i near = _mm256_unpacklo_epi64(p02, p13);  // pixels x..x+3, first taps
    const __m256i next = _mm256_unpackhi_epi64(p02, p13);  // their second taps
    // acrossWeights_ holds each pixel's weight in its three colour lanes and 0 in the fourth, so
    // 16 values cover these four pixels.
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights4 + 4 * x));
    const __m256i v = _mm256_add_epi16(near, _mm256_mulhrs_epi16(_mm256_sub_epi16(next, near), w));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4 * x), v);
  }
  // Any remaining count % 4 pixels are done one at a time.
  AcrossTail(e, first, weight, x, count, h);
}

VARNOSK_FIT_TARGET inline __m256i PackEight(__m256i low, __m256i high) {
  // Working values stay within 0 to 16320 (an 8-bit step times 64), so adding 32 still fits an
  // unsigned 16-bit lane, and the logical shift leaves 0 to 255 for packus.
  const __m256i round = _mm256_set1_epi16(1 << (kWorkShift - 1));
  low = _mm256_srli_epi16(_mm256_add_epi16(low, round), kWorkShift);
  high = _mm256_srli_epi16(_mm256_add_epi16(high, round), kWorkShift);
  // packus interleaves the halves (pixels 0,1,4,5,2,3,6,7); the permute
  // puts them back in order.
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

VARNOSK_FIT_TARGET void PackAvx2(const int16_t* a, int count, uint32_t* out) {
  int x = 0;
  // Eight pixels (32 int16) per step: two 256-bit loads become one store of eight 32-bit pixels.
  for (; x + 8 <= count; x += 8) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * x + 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), PackEight(lo, hi));
  }
  PackTail(a, x, count, out);
}

VARNOSK_FIT_TARGET void BlendAvx2(const int16_t* a, const int16_t* b, int w, int count, uint32_t* out) {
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
  BlendTail(a, b, w, x, count, out);
}
#endif

}  // namespace

// True only when the AVX2 code is compiled in and the CPU also reports AVX2.
bool Avx2ScaleAvailable() {
#ifdef VARNOSK_FIT_AVX2
  return CpuVectorFeatures().avx2;
#else
  return false;
#endif
}

namespace {
// The highest path allowed; BestScalePath still falls back to plain when the CPU lacks AVX2.
ScalePath g_highestPath = ScalePath::kAvx2;
}  // namespace

void LimitScalePath(ScalePath highest) { g_highestPath = highest; }

ScalePath BestScalePath() {
  return (g_highestPath == ScalePath::kAvx2 && Avx2ScaleAvailable()) ? ScalePath::kAvx2 : ScalePath::kPlain;
}

// Output pixel i's centre lies at u = (i + 1/2) * S / len - 1/2 on the whole
// multiple (S = k * n pixels), between its pixels floor(u) and floor(u) + 1,
// which are source pixels floor(u) / k and (floor(u) + 1) / k. Worked in
// integers: u = num / den.
FitAxis MakeFitAxis(int sourceLength, int outputLength, int wholeScale) {
  // Any length or scale below 1 gives an empty axis; Prepare refuses such inputs before calling
  // this.
  FitAxis axis;
  if (sourceLength <= 0 || outputLength <= 0 || wholeScale <= 0) return axis;
  axis.first.resize(static_cast<size_t>(outputLength));
  axis.weight.resize(static_cast<size_t>(outputLength));
  const int64_t big = int64_t{sourceLength} * wholeScale, den = 2 * int64_t{outputLength};
  for (int i = 0; i < outputLength; ++i) {
    const int64_t num = (2 * int64_t{i} + 1) * big - outputLength;
    // Floor division that also works for negative num. For i = 0, num is big - outputLength, which
    // is negative when the output is longer than S pixels.
    int64_t at = num >= 0 ? num / den : -((-num + den - 1) / den);
    int64_t rest = num - at * den;
    if (at < 0) at = 0, rest = 0;  // before the first pixel's centre: the edge pixel alone
    // Past the last pixel's centre, at is clamped there with rest 0, so b (one past the last
    // source pixel) gets weight 0 and is never blended in.
    if (at >= big - 1) at = big - 1, rest = 0;
    const int64_t a = at / wholeScale, b = (at + 1) / wholeScale;
    // The weight of the second source pixel is rest / den in 1/32768 steps, rounded. It is 0 when
    // both taps fall in the same source pixel, so blending happens only across source pixel
    // borders. Example: source 2, scale 2, output 3 give big 4 and den 6. For i = 1: num 9, at 1,
    // rest 3, a 0, b 1, w 16384. For i = 0 and i = 2, a equals b and the weight is 0.
    int64_t w = b == a ? 0 : (rest * 32768 * 2 + den) / (2 * den);
    // 32768 fits neither int16 nor the signed rounding multiply, whose weight must stay below it.
    w = std::min<int64_t>(w, 32767);
    axis.first[i] = static_cast<int32_t>(a);
    axis.weight[i] = static_cast<int16_t>(w);
  }
  return axis;
}

bool FitScaler::Prepare(int frameWidth, int frameHeight, PixelMasks masks, const FitPlacement& fit) {
  // Zeroed first so that a refused call keeps no output size from an earlier successful one.
  outWidth_ = outHeight_ = 0;
  // Only the exact 5-6-5 and 5-5-5 masks are handled; any other layout is refused.
  const bool is565 = masks.red == kMasks565.red && masks.green == kMasks565.green && masks.blue == kMasks565.blue;
  const bool is555 = masks.red == kMasks555.red && masks.green == kMasks555.green && masks.blue == kMasks555.blue;
  if (!is565 && !is555) return false;
  auto inRange = [](int v) { return v >= 1 && v <= kMaxSurfaceSide; };
  if (!inRange(frameWidth) || !inRange(frameHeight) || !inRange(fit.width) || !inRange(fit.height) ||
      fit.wholeScale < 1 || fit.wholeScale > kMaxSurfaceSide)
    return false;
  green6_ = is565;
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  across_ = MakeFitAxis(frameWidth, fit.width, fit.wholeScale);
  down_ = MakeFitAxis(frameHeight, fit.height, fit.wholeScale);
  acrossWeights_.assign(4 * static_cast<size_t>(fit.width), 0);
  for (int x = 0; x < fit.width; ++x)
    for (int c = 0; c < 3; ++c) acrossWeights_[4 * x + c] = across_.weight[x];
  // One pixel more than the frame, for the copy of the last pixel that the second tap reads.
  expanded_.assign(4 * (static_cast<size_t>(frameWidth) + 1), 0);
  // The buffers of both paths are sized, because the path is chosen anew on each Scale call.
  for (auto& r : rows_) r.assign(4 * static_cast<size_t>(fit.width), 0);
  wideExpanded_.assign(2 * (static_cast<size_t>(frameWidth) + 1), 0);
  for (auto& r : wideRows_) r.assign(2 * static_cast<size_t>(fit.width), 0);
  outWidth_ = fit.width;
  outHeight_ = fit.height;
  return true;
}

// Returns the slot that holds source row row filtered across, and builds it only when neither slot
// already has it. keep is the slot the caller still needs (its first row while it fetches the
// second), so the other slot is overwritten.
int FitScaler::ScaledRow(const uint16_t* frame, int framePitch, int row, int keep, ScalePath path) {
  for (int s = 0; s < 2; ++s)
    if (rowOf_[s] == row) return s;
  // Rows are asked for in rising order: the lower slot is the one done with.
  const int slot = keep >= 0 ? 1 - keep : (rowOf_[0] <= rowOf_[1] ? 0 : 1);
  const uint16_t* src = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(frame) +
                                                          static_cast<ptrdiff_t>(row) * framePitch);
  rowOf_[slot] = row;
#ifdef VARNOSK_FIT_AVX2
  if (path == ScalePath::kAvx2) {
    int16_t* e = expanded_.data();
    ExpandAvx2(src, frameWidth_, green6_, e);
    // Padding pixel for the second tap at the row's end; ExpandWide does the same for the plain
    // buffer.
    std::memcpy(e + 4 * frameWidth_, e + 4 * (frameWidth_ - 1), 4 * sizeof(int16_t));
    AcrossAvx2(e, across_.first.data(), acrossWeights_.data(), across_.weight.data(), outWidth_,
               rows_[slot].data());
    return slot;
  }
#endif
  (void)path;
  ExpandWide(src, frameWidth_, green6_, wideExpanded_.data());
  AcrossWide(wideExpanded_.data(), across_.first.data(), across_.weight.data(), outWidth_, wideRows_[slot].data());
  return slot;
}

void FitScaler::Scale(const uint16_t* frame, int framePitch, uint32_t* out, int outPitch, ScalePath path) {
  if (!Prepared() || frame == nullptr || out == nullptr) return;
  if (path == ScalePath::kAvx2 && !Avx2ScaleAvailable()) path = ScalePath::kPlain;
  // Rows cached in the slots belong to an earlier frame, so both are marked empty. A cached row is
  // reused only within this call, which also keeps the AVX2 and plain buffers from mixing.
  rowOf_[0] = rowOf_[1] = -1;
  for (int y = 0; y < outHeight_; ++y) {
    // outPitch and framePitch are counted in bytes.
    uint32_t* o = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
    // A down weight of 0 copies one source row, so row + 1 is not fetched. MakeFitAxis gives
    // weight 0 whenever row is the last source row, so row + 1 never passes the frame.
    const int row = down_.first[y], w = down_.weight[y];
    const int slotA = ScaledRow(frame, framePitch, row, -1, path);
    const int slotB = w != 0 ? ScaledRow(frame, framePitch, row + 1, slotA, path) : -1;
#ifdef VARNOSK_FIT_AVX2
    if (path == ScalePath::kAvx2) {
      if (slotB < 0)
        PackAvx2(rows_[slotA].data(), outWidth_, o);
      else
        BlendAvx2(rows_[slotA].data(), rows_[slotB].data(), w, outWidth_, o);
      continue;
    }
#endif
    if (slotB < 0)
      PackRowWide(wideRows_[slotA].data(), outWidth_, o);
    else
      BlendRowWide(wideRows_[slotA].data(), wideRows_[slotB].data(), w, outWidth_, o);
  }
}

}  // namespace plat
