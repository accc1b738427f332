// The half and additive object draws. Each locks the object's surface, then
// the back buffer, walks the clipped rectangle and mixes every non-zero
// source pixel into the destination pixel under it, a row at a time by the
// tier's row kernel: the scalar rule here, one pixel at a time; the plain
// tier's in blend_sse2.cpp, the AVX2 tier's in blend_avx2.cpp.
#include "engine/draw/blend.h"
#include "engine/system/call_record.h"

#include <cstdint>

#include "engine/draw/blend_frame.h"
#include "engine/draw/blend_kernels.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/pixel_format.h"
#include "platform/tier_rows.h"

namespace blend_detail {

namespace {

void HalfRowScalar(uint16_t* d, const uint16_t* s, int w, uint16_t hm) {
  for (int i = 0; i < w; ++i)
    if (s[i] != 0) d[i] = static_cast<uint16_t>(((s[i] >> 1) & hm) + ((d[i] >> 1) & hm));
}

// AddBlendTable at level 0, through the pixels' channels in PixelRgbTable.
void AddRowScalar(uint16_t* d, const uint16_t* s, int w, const AddLayout&) {
  for (int i = 0; i < w; ++i) {
    const uint16_t sp = s[i];
    if (sp == 0) continue;
    const PixelRgb& a = PixelRgbTable[sp];
    const PixelRgb& b = PixelRgbTable[d[i]];
    d[i] = static_cast<uint16_t>(AddBlendTable[0][0][a.red][b.red] | AddBlendTable[1][0][a.green][b.green] |
                                 AddBlendTable[2][0][a.blue][b.blue]);
  }
}

}  // namespace

extern const BlendKernels kBlendKernelsScalar{HalfRowScalar, AddRowScalar};

}  // namespace blend_detail

namespace {

constexpr plat::TierRows<blend_detail::BlendKernels> kBlendRows({
  .scalar = &blend_detail::kBlendKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .plain = &blend_detail::kBlendKernelsPlain, .avx2 = &blend_detail::kBlendKernelsAvx2,
#endif
});

}  // namespace

using blend_detail::LockedDraw;

int BltObjectHalf(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Half, x, y, object, left, top, right, bottom);
  const uint16_t hm = static_cast<uint16_t>(PixelFormatInfo.halfMask);
  const auto row = kBlendRows.InUse().halfRow;
  return LockedDraw(x, y, object, left, top, right, bottom,
                    [hm, row](uint16_t* d, const uint16_t* s, int w, int) { row(d, s, w, hm); });
}

int BltObjectAdd(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Add, x, y, object, left, top, right, bottom);
  // AddBlendTable at level 0 is the 5-bit sum capped at 31, placed at the
  // channel's 5-bit shift; the 5-bit view of a channel is the pixel shifted
  // down by that same shift. So the vector tiers' whole-row form gives
  // exactly the table's pixels without the five lookups per pixel.
  // A pixel with a bit outside the three channels (bit 15 in 5-5-5) has no
  // entry of its own in PixelRgbTable and so reads as black; the whole-row
  // form clears such pixels first to keep that one rule everywhere in a row.
  const blend_detail::AddLayout layout{
      PixelFormatInfo.redShift5, PixelFormatInfo.greenShift5, PixelFormatInfo.blueShift5,
      static_cast<uint16_t>(~(PixelFormatInfo.redMask | PixelFormatInfo.greenMask | PixelFormatInfo.blueMask) &
                            0xFFFFu)};
  const auto row = kBlendRows.InUse().addRow;
  return LockedDraw(x, y, object, left, top, right, bottom,
                    [&layout, row](uint16_t* d, const uint16_t* s, int w, int) { row(d, s, w, layout); });
}
