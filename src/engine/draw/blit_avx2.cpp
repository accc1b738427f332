// The blitter's kernels at the AVX2 tier: the keyed copy (a pixel that is
// the source's key keeps the destination pixel) of engine/draw/blit.cpp, for
// a sprite's rows through its row records, for whole rows, and for a wide
// picture's rows span by span. They instantiate the row bodies of
// blit_kernels.h in functions built for AVX2, where the keyed compare and
// blend take lanes of sixteen 16-bit pixels (eight for a rectangle narrower
// than sixteen) and a sprite's runs of 16 to 128 pixels are copied by 32-byte
// moves whose loads all come before their stores. A row's last vector ends
// at the row's end, over the vector before it, so no row leaves a remainder
// but one narrower than eight pixels, which goes pixel by pixel.
// Held to the scalar rule at every tier by
// tests/engine/draw/keyed_spans_test.cpp and tests/engine/draw/blit_test.cpp.
#include "engine/draw/blit_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace blit_detail {
namespace {

// Starts on a 64-byte line: the time of a round sprite of 60 to 90 pixels
// at this tier moved by 3-5% with where this function's loops fell in the
// instruction fetch lines (bench-blit, interleaved runs). A box narrower
// than 16 pixels holds no vector of this tier: the plain tier's row, the
// same walk in lanes of eight, draws it (narrowSpriteRows).
__attribute__((aligned(64))) VARNOSK_AVX2 void SpriteRowsAvx2(const SpriteRows& w, bool cut) {
  SpriteRowsBody<true>(w, cut);
}
VARNOSK_AVX2 void KeyedRowsAvx2(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h,
                                uint16_t key) {
  KeyedRowsBody<true>(d, ds, s, ss, w, h, key);
}
VARNOSK_AVX2 void SpanRowsAvx2(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t, int l,
                               int top, int r, int h) {
  SpanRowsBody<true>(d, ds, src, t, l, top, r, h);
}

}  // namespace

extern const BlitKernels kBlitKernelsAvx2{SpriteRowsAvx2, SpriteRowsPlain, KeyedRowsAvx2, SpanRowsAvx2};

}  // namespace blit_detail

#endif
