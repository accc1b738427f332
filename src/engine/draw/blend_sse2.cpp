// The half and additive row kernels at the plain tier: the 50% mix and the
// additive mix at level 0 of engine/draw/blend.cpp by SSE2, eight 16-bit
// pixels a vector, a row's whole vectors from its start; the remainder goes
// to the scalar rule. A source pixel of 0 keeps the destination pixel (a
// mask from the compare with 0, then and / andnot). Held to the scalar rule
// at every tier by tests/engine/draw/blend_test.cpp.
#include "engine/draw/blend_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace blend_detail {
namespace {

void HalfRowSse2(uint16_t* d, const uint16_t* s, int w, uint16_t hm) {
  const __m128i mask = _mm_set1_epi16(static_cast<short>(hm));
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i mix =
        _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(sv, 1), mask), _mm_and_si128(_mm_srli_epi16(dv, 1), mask));
    const __m128i clear = _mm_cmpeq_epi16(sv, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, mix)));
  }
  if (i < w) kBlendKernelsScalar.halfRow(d + i, s + i, w - i, hm);
}

void AddRowSse2(uint16_t* d, const uint16_t* s, int w, const AddLayout& layout) {
  const __m128i c31 = _mm_set1_epi16(31);
  const __m128i zero = _mm_setzero_si128();
  const __m128i off = _mm_set1_epi16(static_cast<short>(layout.outside));
  const __m128i nr = _mm_cvtsi32_si128(layout.redShift5), ng = _mm_cvtsi32_si128(layout.greenShift5),
                nb = _mm_cvtsi32_si128(layout.blueShift5);
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const auto view = [&](__m128i v) { return _mm_and_si128(v, _mm_cmpeq_epi16(_mm_and_si128(v, off), zero)); };
    const __m128i sc = view(sv), dc = view(dv);
    const auto chan = [&](__m128i n) {
      const __m128i a = _mm_and_si128(_mm_srl_epi16(sc, n), c31);
      const __m128i b = _mm_and_si128(_mm_srl_epi16(dc, n), c31);
      return _mm_sll_epi16(_mm_min_epi16(_mm_add_epi16(a, b), c31), n);
    };
    const __m128i sum = _mm_or_si128(_mm_or_si128(chan(nr), chan(ng)), chan(nb));
    const __m128i clear = _mm_cmpeq_epi16(sv, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, sum)));
  }
  if (i < w) kBlendKernelsScalar.addRow(d + i, s + i, w - i, layout);
}

}  // namespace

extern const BlendKernels kBlendKernelsPlain{HalfRowSse2, AddRowSse2};

}  // namespace blend_detail

#endif
