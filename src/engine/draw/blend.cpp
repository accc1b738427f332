// The half and additive object draws. Each locks the object's surface, then
// the back buffer, walks the clipped rectangle and mixes every non-zero
// source pixel into the destination pixel under it: the tier's row kernel
// (engine/draw/blend_avx2.cpp) takes a row's whole vectors, the plain rule
// below (eight pixels at a time by SSE2, then one by one) the remainder.
#include "engine/draw/blend.h"
#include "engine/system/call_record.h"

#include <cstdint>

#include "engine/draw/blend_frame.h"
#include "engine/draw/blend_kernels.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/vector_tier.h"

namespace blend_detail {

namespace {
constexpr BlendKernels kBlendKernelsPlain{nullptr, nullptr};
}  // namespace

const BlendKernels& BlendKernelsInUse() {
#if defined(VARNOSK_X86_VECTORS)
  static constexpr const BlendKernels* kByTier[] = {&kBlendKernelsPlain, &kBlendKernelsAvx2, &kBlendKernelsAvx2};
  return *kByTier[static_cast<int>(DrawVectorTier)];
#else
  return kBlendKernelsPlain;
#endif
}

}  // namespace blend_detail

using blend_detail::BlendKernelsInUse;
using blend_detail::LockedDraw;

int BltObjectHalf(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Half, x, y, object, left, top, right, bottom);
  const uint16_t hm = static_cast<uint16_t>(PixelFormatInfo.halfMask);
  const auto wide = BlendKernelsInUse().halfRow;
  return LockedDraw(x, y, object, left, top, right, bottom, [hm, wide](uint16_t* d, const uint16_t* s, int w, int) {
    int i = wide != nullptr ? wide(d, s, w, hm) : 0;
#if defined(VARNOSK_X86_VECTORS)
    const __m128i mask = _mm_set1_epi16(static_cast<short>(hm));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= w; i += 8) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i mix = _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(sv, 1), mask),
                                        _mm_and_si128(_mm_srli_epi16(dv, 1), mask));
      const __m128i clear = _mm_cmpeq_epi16(sv, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, mix)));
    }
#endif
    for (; i < w; ++i)
      if (s[i] != 0) d[i] = static_cast<uint16_t>(((s[i] >> 1) & hm) + ((d[i] >> 1) & hm));
  });
}

int BltObjectAdd(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Add, x, y, object, left, top, right, bottom);
  // AddBlendTable at level 0 is the 5-bit sum capped at 31, placed at the
  // channel's 5-bit shift; the 5-bit view of a channel is the pixel shifted
  // down by that same shift. So the whole-row form below gives exactly the
  // table's pixels without the five lookups per pixel.
  // A pixel with a bit outside the three channels (bit 15 in 5-5-5) has no
  // entry of its own in PixelRgbTable and so reads as black; the whole-row
  // form clears such pixels first to keep that one rule everywhere in a row.
  const int sr = PixelFormatInfo.redShift5, sg = PixelFormatInfo.greenShift5, sb = PixelFormatInfo.blueShift5;
  const uint16_t outside = static_cast<uint16_t>(
      ~(PixelFormatInfo.redMask | PixelFormatInfo.greenMask | PixelFormatInfo.blueMask) & 0xFFFFu);
  const auto wide = BlendKernelsInUse().addRow;
  return LockedDraw(x, y, object, left, top, right, bottom, [=](uint16_t* d, const uint16_t* s, int w, int) {
    int i = wide != nullptr ? wide(d, s, w, sr, sg, sb, outside) : 0;
#if defined(VARNOSK_X86_VECTORS)
    const __m128i c31 = _mm_set1_epi16(31);
    const __m128i zero = _mm_setzero_si128();
    const __m128i off = _mm_set1_epi16(static_cast<short>(outside));
    const __m128i nr = _mm_cvtsi32_si128(sr), ng = _mm_cvtsi32_si128(sg), nb = _mm_cvtsi32_si128(sb);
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
#endif
    for (; i < w; ++i) {
      const uint16_t sp = s[i];
      if (sp == 0) continue;
      const PixelRgb& a = PixelRgbTable[sp];
      const PixelRgb& b = PixelRgbTable[d[i]];
      d[i] = static_cast<uint16_t>(AddBlendTable[0][0][a.red][b.red] | AddBlendTable[1][0][a.green][b.green] |
                                   AddBlendTable[2][0][a.blue][b.blue]);
    }
  });
}

