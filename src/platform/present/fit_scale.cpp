// The screen-filling scale on the CPU: the public functions, the scalar
// rule (the rule's integers, a pixel at a time: each source row expanded
// and scaled across, then each output row packed from one scaled row or
// mixed down from two; the plain tier runs it too) and the pick of the
// tier's kernels. The AVX2 tier's (fit_scale_avx2.cpp) compute the same
// integers. Held to the rule by tests/platform/present/fit_scale_test.cpp at both.
#include "platform/present/fit_scale.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu_features.h"
#include "platform/present/fit_scale_internal.h"
#include "platform/tier_rows.h"

namespace plat {
namespace {

using fit_scale_detail::ScaleKernels;
using fit_scale_detail::ScaleWork;

// The plain path works on two 32-bit lanes of a 64-bit integer (blue low,
// red high) and green alone, and blends as a * (32768 - w) + b * w, which is
// the same integer as a + MulRound(b - a, w) (the AVX2 path's, held to this
// one by FitScaler.VectorPathAgreesWithPlainPath) and cannot carry from one
// lane into the other (16320 * 32768 + 16384 < 2^32).
constexpr uint64_t kLaneLow = 0xFFFF'FFFFu;
constexpr uint64_t kLaneMask = 0x0000'FFFF'0000'FFFFu;
constexpr uint64_t kLaneHalf = 0x0000'4000'0000'4000u;

void ExpandWide(const uint16_t* src, int count, bool green6, uint64_t* e) {
  for (int x = 0; x < count; ++x) {
    int16_t lanes[4];
    fit_scale_detail::ExpandLanes(src + x, 0, 1, green6, lanes);
    e[2 * x] = static_cast<uint64_t>(lanes[0]) | static_cast<uint64_t>(lanes[2]) << 32;
    e[2 * x + 1] = static_cast<uint64_t>(lanes[1]);
  }
  e[2 * count] = e[2 * count - 2];
  e[2 * count + 1] = e[2 * count - 1];
}

inline uint64_t MixWide(uint64_t a, uint64_t b, uint64_t w) {
  return ((a * (32768 - w) + b * w + kLaneHalf) >> 15) & kLaneMask;
}

void AcrossWide(const uint64_t* e, const int32_t* first, const int16_t* weight, int count, uint64_t* h) {
  for (int x = 0; x < count; ++x) {
    const uint64_t* a = e + 2 * first[x];
    const uint64_t w = static_cast<uint64_t>(weight[x]);
    h[2 * x] = MixWide(a[0], a[2], w);
    h[2 * x + 1] = MixWide(a[1], a[3], w);
  }
}

inline uint32_t PackWide(uint64_t br, uint64_t g) {
  const uint64_t t = ((br + (kLaneHalf >> 9)) >> fit_scale_detail::kWorkShift) & 0x0000'00FF'0000'00FFu;
  return static_cast<uint32_t>((t & kLaneLow) | (t >> 16) | fit_scale_detail::ToByte(static_cast<int>(g)) << 8);
}

void PackRowWide(const uint64_t* a, int count, uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = PackWide(a[2 * x], a[2 * x + 1]);
}

void BlendRowWide(const uint64_t* a, const uint64_t* b, int w, int count, uint32_t* out) {
  const uint64_t wide = static_cast<uint64_t>(w);
  for (int x = 0; x < count; ++x)
    out[x] = PackWide(MixWide(a[2 * x], b[2 * x], wide), MixWide(a[2 * x + 1], b[2 * x + 1], wide));
}

// The plain path's rows of a scale.
void AcrossRow(const ScaleWork& w, const uint16_t* src, int slot) {
  ExpandWide(src, w.frameWidth, w.green6, w.wideExpanded);
  AcrossWide(w.wideExpanded, w.first, w.weight, w.outWidth, w.wideRows[slot]);
}

void PackRow(const ScaleWork& w, int slot, uint32_t* out) { PackRowWide(w.wideRows[slot], w.outWidth, out); }

void BlendRow(const ScaleWork& w, int a, int b, int weight, uint32_t* out) {
  BlendRowWide(w.wideRows[a], w.wideRows[b], weight, w.outWidth, out);
}

constexpr ScaleKernels kFitScaleKernelsScalar = {AcrossRow, PackRow, BlendRow};

}  // namespace

// Output pixel i's centre lies at u = (i + 1/2) * S / len - 1/2 on the whole
// multiple (S = k * n pixels), between its pixels floor(u) and floor(u) + 1,
// which are source pixels floor(u) / k and (floor(u) + 1) / k. Worked in
// integers: u = num / den.
FitAxis MakeFitAxis(int sourceLength, int outputLength, int wholeScale) {
  FitAxis axis;
  if (sourceLength <= 0 || outputLength <= 0 || wholeScale <= 0) return axis;
  axis.first.resize(static_cast<size_t>(outputLength));
  axis.weight.resize(static_cast<size_t>(outputLength));
  const int64_t big = int64_t{sourceLength} * wholeScale, den = 2 * int64_t{outputLength};
  for (int i = 0; i < outputLength; ++i) {
    const int64_t num = (2 * int64_t{i} + 1) * big - outputLength;
    int64_t at = num >= 0 ? num / den : -((-num + den - 1) / den);
    int64_t remainder = num - at * den;
    if (at < 0) at = 0, remainder = 0;  // before the first pixel's centre: the edge pixel alone
    if (at >= big - 1) at = big - 1, remainder = 0;
    const int64_t a = at / wholeScale, b = (at + 1) / wholeScale;
    int64_t w = b == a ? 0 : (remainder * 32768 * 2 + den) / (2 * den);
    w = std::min<int64_t>(w, 32767);
    axis.first[i] = static_cast<int32_t>(a);
    axis.weight[i] = static_cast<int16_t>(w);
  }
  return axis;
}

bool FitScaler::Prepare(int frameWidth, int frameHeight, PixelMasks masks, const FitPlacement& fit) {
  outWidth_ = outHeight_ = 0;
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
  expanded_.assign(4 * (static_cast<size_t>(frameWidth) + 1), 0);
  for (auto& r : rows_) r.assign(4 * static_cast<size_t>(fit.width), 0);
  wideExpanded_.assign(2 * (static_cast<size_t>(frameWidth) + 1), 0);
  for (auto& r : wideRows_) r.assign(2 * static_cast<size_t>(fit.width), 0);
  outWidth_ = fit.width;
  outHeight_ = fit.height;
  return true;
}

namespace {

constexpr TierRows<ScaleKernels> kFitScaleRows({
  .scalar = &kFitScaleKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .avx2 = &fit_scale_detail::kFitScaleKernelsAvx2,
#endif
});

// Scales source row `row` across into a slot (not `keep`) unless one holds
// it already (rowOf: the source row in each slot); returns the slot.
int ScaledRow(const ScaleKernels& kernels, const ScaleWork& work, int (&rowOf)[2], const uint16_t* frame,
              int framePitch, int row, int keep) {
  for (int s = 0; s < 2; ++s)
    if (rowOf[s] == row) return s;
  // Rows are asked for in rising order: the lower slot is the one done with.
  const int slot = keep >= 0 ? 1 - keep : (rowOf[0] <= rowOf[1] ? 0 : 1);
  const uint16_t* src = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(frame) +
                                                          static_cast<ptrdiff_t>(row) * framePitch);
  rowOf[slot] = row;
  kernels.across(work, src, slot);
  return slot;
}

}  // namespace

bool FitScaleRunsAvx2(VectorTier tier) {
#if defined(VARNOSK_X86_VECTORS)
  return &kFitScaleRows.At(std::min(tier, CpuVectorTier())) == &fit_scale_detail::kFitScaleKernelsAvx2;
#else
  return false;
#endif
}

void FitScaler::Scale(const uint16_t* frame, int framePitch, uint32_t* out, int outPitch, VectorTier tier) {
  if (!Prepared() || frame == nullptr || out == nullptr) return;
  const ScaleKernels& kernels = kFitScaleRows.At(std::min(tier, CpuVectorTier()));
  const ScaleWork work{frameWidth_,
                       outWidth_,
                       green6_,
                       across_.first.data(),
                       across_.weight.data(),
                       acrossWeights_.data(),
                       expanded_.data(),
                       {rows_[0].data(), rows_[1].data()},
                       wideExpanded_.data(),
                       {wideRows_[0].data(), wideRows_[1].data()}};
  int rowOf[2] = {-1, -1};
  for (int y = 0; y < outHeight_; ++y) {
    uint32_t* o = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
    const int row = down_.first[y], w = down_.weight[y];
    const int slotA = ScaledRow(kernels, work, rowOf, frame, framePitch, row, -1);
    if (w == 0) {
      kernels.pack(work, slotA, o);
    } else {
      const int slotB = ScaledRow(kernels, work, rowOf, frame, framePitch, row + 1, slotA);
      kernels.blend(work, slotA, slotB, w, o);
    }
  }
}

}  // namespace plat
