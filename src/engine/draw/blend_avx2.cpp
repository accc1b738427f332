// The half and additive row kernels at the AVX2 tier: the 50% mix and the
// additive mix at level 0 of engine/draw/blend.cpp, in lanes of sixteen
// 16-bit pixels, a row's whole vectors from its start; the remainder goes to
// the plain tier's row (blend_sse2.cpp). A source pixel of 0 keeps the
// destination pixel (a mask from the compare with 0, then a blend). Held to
// the scalar rule at every tier by tests/engine/draw/blend_test.cpp.
#include "engine/draw/blend_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace blend_detail {
namespace {

VARNOSK_AVX2 void HalfRowAvx2(uint16_t* d, const uint16_t* s, int w, uint16_t hm) {
  const __m256i mask = _mm256_set1_epi16(static_cast<short>(hm));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i mix = _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(sv, 1), mask),
                                         _mm256_and_si256(_mm256_srli_epi16(dv, 1), mask));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(mix, dv, _mm256_cmpeq_epi16(sv, zero)));
  }
  if (i < w) kBlendKernelsPlain.halfRow(d + i, s + i, w - i, hm);
}

VARNOSK_AVX2 void AddRowAvx2(uint16_t* d, const uint16_t* s, int w, const AddLayout& layout) {
  const __m256i c31 = _mm256_set1_epi16(31);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i off = _mm256_set1_epi16(static_cast<short>(layout.outside));
  const __m128i nr = _mm_cvtsi32_si128(layout.redShift5), ng = _mm_cvtsi32_si128(layout.greenShift5),
                nb = _mm_cvtsi32_si128(layout.blueShift5);
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const auto view = [&](__m256i v) VARNOSK_AVX2 {
      return _mm256_and_si256(v, _mm256_cmpeq_epi16(_mm256_and_si256(v, off), zero));
    };
    const __m256i sc = view(sv), dc = view(dv);
    const auto chan = [&](__m128i n) VARNOSK_AVX2 {
      const __m256i a = _mm256_and_si256(_mm256_srl_epi16(sc, n), c31);
      const __m256i b = _mm256_and_si256(_mm256_srl_epi16(dc, n), c31);
      return _mm256_sll_epi16(_mm256_min_epi16(_mm256_add_epi16(a, b), c31), n);
    };
    const __m256i sum = _mm256_or_si256(_mm256_or_si256(chan(nr), chan(ng)), chan(nb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sum, dv, _mm256_cmpeq_epi16(sv, zero)));
  }
  if (i < w) kBlendKernelsPlain.addRow(d + i, s + i, w - i, layout);
}

}  // namespace

extern const BlendKernels kBlendKernelsAvx2{HalfRowAvx2, AddRowAvx2};

}  // namespace blend_detail

#endif
