// The scan of a picture's drawn spans at the plain tier: eight pixels
// compared with the key at once by SSE2, so that long runs of key or of
// drawn pixels are passed over a vector at a time. The spans are those of
// the scalar rule (engine/draw/key_spans.cpp), held to it at every tier by
// tests/engine/draw/keyed_spans_test.cpp.
#include "engine/draw/key_spans_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace key_spans_detail {
namespace {

inline bool EightAreSse2(const uint16_t* p, uint16_t key, int want) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(key)))) == want;
}

void ScanRowSse2(const uint16_t* row, int w, uint16_t key, std::vector<KeySpan>* out) {
  ScanRowWith<EightAreSse2>(row, w, key, out);
}

}  // namespace

extern const KeySpansKernels kKeySpansKernelsPlain{ScanRowSse2};

}  // namespace key_spans_detail

#endif
