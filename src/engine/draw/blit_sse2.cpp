// The blitter's kernels at the plain tier: the row bodies of blit_kernels.h
// in functions built for x86-64's baseline, where the keyed compare and
// blend take lanes of eight 16-bit pixels (SSE2) and plain copies move 32
// bytes as two 16-byte moves. Held to the scalar rule at every tier by
// tests/engine/draw/keyed_spans_test.cpp and tests/engine/draw/blit_test.cpp.
#include "engine/draw/blit_kernels.h"

#if defined(VARNOSK_X86_VECTORS)

namespace blit_detail {
namespace {

// Out of line, so that their callers need not set up the vector types'
// stack.
__attribute__((noinline)) void KeyedRowsPlain(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, int w, int h,
                                              uint16_t key) {
  KeyedRowsBody<false>(d, ds, s, ss, w, h, key);
}
__attribute__((noinline)) void SpanRowsPlain(uint16_t* d, ptrdiff_t ds, const plat::Surface* src, const KeySpanTable& t,
                                             int l, int top, int r, int h) {
  SpanRowsBody<false>(d, ds, src, t, l, top, r, h);
}

}  // namespace

// Starts on a 64-byte line, as the AVX2 tier's: its loops' place in the
// instruction fetch lines moved a small sprite's time at this tier by a few
// percent. The AVX2 tier's narrow sprites take it too.
__attribute__((noinline, aligned(64))) void SpriteRowsPlain(const SpriteRows& w, bool cut) {
  SpriteRowsBody<false>(w, cut);
}

extern const BlitKernels kBlitKernelsPlain{SpriteRowsPlain, SpriteRowsPlain, KeyedRowsPlain, SpanRowsPlain};

}  // namespace blit_detail

#endif
