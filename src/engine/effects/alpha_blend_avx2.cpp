// The alpha row kernels at the AVX2 tier, both computing exactly the alpha
// mix of engine/effects/alpha_blend.cpp (the per-channel rule truncate(s*a +
// d*(1 - a)), capped to the channel) in the integer forms it hands them:
// - the linear row, clamp((s*A + d*B + C) >> k, 0, max) a channel, in lanes
//   of eight 32-bit values, the 16-bit pixels widened on load and packed
//   back on store;
// - the narrow rows, d + floor((s - d)*M / 2^15) a channel by one
//   multiply-high, in lanes of sixteen 16-bit pixels, one per pixel layout
//   with its channels' shifts and widths fixed in the code.
// Each walks a row's whole vectors from its start and leaves the remainder
// to its caller; a source pixel of 0 keeps the destination pixel (a mask
// from the compare with 0, then a blend). Held to the scalar rule at every
// tier by tests/engine/effects/alpha_tables_test.cpp.
#include "engine/effects/alpha_blend_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace alpha_blend_detail {
namespace {

// One channel's integer form in 32-bit lanes.
struct AlphaLanes {
  __m128i shift, k;
  __m256i mask, A, B, C;
};

VARNOSK_AVX2_INLINE AlphaLanes LanesOf(const LinearChannel& c) {
  return {_mm_cvtsi32_si128(static_cast<int>(c.shift)),
          _mm_cvtsi32_si128(c.k),
          _mm256_set1_epi32(static_cast<int>(c.max)),
          _mm256_set1_epi32(c.A),
          _mm256_set1_epi32(c.B),
          _mm256_set1_epi32(c.C)};
}

// One channel of eight pixels, placed at its shift.
VARNOSK_AVX2_INLINE __m256i MixLanes(const AlphaLanes& l, __m256i sv, __m256i dv) {
  const __m256i sc = _mm256_and_si256(_mm256_srl_epi32(sv, l.shift), l.mask);
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi32(dv, l.shift), l.mask);
  const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(sc, l.A), _mm256_mullo_epi32(dc, l.B)), l.C);
  const __m256i f = _mm256_min_epi32(_mm256_max_epi32(_mm256_sra_epi32(sum, l.k), _mm256_setzero_si256()), l.mask);
  return _mm256_sll_epi32(f, l.shift);
}

VARNOSK_AVX2 int LinearRowAvx2(uint16_t* d, const uint16_t* s, int w, const LinearChannel (&channels)[3]) {
  // Locals: the stores cannot change them.
  const AlphaLanes l[3] = {LanesOf(channels[0]), LanesOf(channels[1]), LanesOf(channels[2])};
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    const __m128i s16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i d16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m256i sv = _mm256_cvtepu16_epi32(s16), dv = _mm256_cvtepu16_epi32(d16);
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(MixLanes(l[0], sv, dv), MixLanes(l[1], sv, dv)), MixLanes(l[2], sv, dv));
    const __m128i o16 = _mm_packus_epi32(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
    const __m128i clear = _mm_cmpeq_epi16(s16, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_blendv_epi8(o16, d16, clear));
  }
  return i;
}

// One channel's 16-bit mix, sixteen pixels at a time.
struct NarrowLanes {
  __m256i negM, lower;
};

VARNOSK_AVX2_INLINE NarrowLanes NarrowLanesOf(const NarrowWeight& n) {
  return {_mm256_set1_epi16(static_cast<short>(-n.M)), _mm256_set1_epi16(n.lower ? -1 : 0)};
}

// One channel of sixteen pixels at a place fixed in the code, so a channel
// at the bottom takes no shift and one at the top no mask.
template <int Shift, int Bits>
VARNOSK_AVX2_INLINE __m256i View(__m256i v) {
  if constexpr (Shift != 0) v = _mm256_srli_epi16(v, Shift);
  if constexpr (Shift + Bits < 16) v = _mm256_and_si256(v, _mm256_set1_epi16((1 << Bits) - 1));
  return v;
}

// d + floor((s - d)*M / 2^15) as d + mulhi(2(d - s), -M); with Lower, one
// less where s = d, but not below 0.
template <int Shift, int Bits, bool Lower>
VARNOSK_AVX2_INLINE __m256i MixNarrow(const NarrowLanes& l, __m256i sv, __m256i dv) {
  const __m256i dc = View<Shift, Bits>(dv), ds = _mm256_sub_epi16(dc, View<Shift, Bits>(sv));
  __m256i f = _mm256_add_epi16(dc, _mm256_mulhi_epi16(_mm256_add_epi16(ds, ds), l.negM));
  if constexpr (Lower) {
    const __m256i zero = _mm256_setzero_si256();
    f = _mm256_max_epi16(_mm256_add_epi16(f, _mm256_and_si256(_mm256_cmpeq_epi16(ds, zero), l.lower)), zero);
  }
  if constexpr (Shift != 0) return _mm256_slli_epi16(f, Shift);
  return f;
}

// A row in one layout: red, green and blue at these shifts and widths.
template <int RS, int RB, int GS, int GB, int BS, int BB, bool Lower>
VARNOSK_AVX2 int NarrowRowAvx2(uint16_t* d, const uint16_t* s, int w, const NarrowWeight (&weights)[3]) {
  // Locals: the stores cannot change them.
  const NarrowLanes r = NarrowLanesOf(weights[0]), g = NarrowLanesOf(weights[1]), b = NarrowLanesOf(weights[2]);
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(MixNarrow<RS, RB, Lower>(r, sv, dv), MixNarrow<GS, GB, Lower>(g, sv, dv)),
                        MixNarrow<BS, BB, Lower>(b, sv, dv));
    const __m256i clear = _mm256_cmpeq_epi16(sv, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(out, dv, clear));
  }
  return i;
}

}  // namespace

extern const AlphaBlendKernels kAlphaBlendKernelsAvx2{
    LinearRowAvx2,
    {{NarrowRowAvx2<11, 5, 5, 6, 0, 5, false>, NarrowRowAvx2<11, 5, 5, 6, 0, 5, true>},
     {NarrowRowAvx2<10, 5, 5, 5, 0, 5, false>, NarrowRowAvx2<10, 5, 5, 5, 0, 5, true>}},
};

}  // namespace alpha_blend_detail

#endif
