// The screen-filling scale on the CPU: the 16-bit frame (5-6-5 or 5-5-5) to
// the fit rectangle of FitFrame as 32-bit 0x00RRGGBB pixels, by the rule the
// GPU presentation follows (nearest-neighbour to the whole multiple, then
// linear down), folded into one two-tap filter per axis.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/display_rules.h"
#include "platform/vector_tier.h"
#include "platform/video.h"

namespace plat {

// The scale has the scalar rule's kernels and the AVX2 tier's (the plain
// tier runs the scalar ones). True when a scale at `tier` runs the AVX2 ones.
bool FitScaleRunsAvx2(VectorTier tier = VectorTierInUse);

// One axis of the fit: output position i takes source pixel first[i] and,
// by weight[i] / 32768, the one after it (weight 0: first[i] alone).
struct FitAxis {
  std::vector<int32_t> first;
  std::vector<int16_t> weight;
};
FitAxis MakeFitAxis(int sourceLength, int outputLength, int wholeScale);

class FitScaler {
 public:
  // For frames of frameWidth x frameHeight in the layout `masks` (5-6-5 or
  // 5-5-5) into fit.width x fit.height; false for a size out of range or
  // another layout.
  bool Prepare(int frameWidth, int frameHeight, PixelMasks masks, const FitPlacement& fit);
  bool Prepared() const { return outWidth_ > 0; }
  int OutWidth() const { return outWidth_; }
  int OutHeight() const { return outHeight_; }

  // Writes the scaled frame to out (OutWidth x OutHeight pixels, rows
  // outPitch bytes apart) by the kernels of `tier`, never above the CPU's.
  // framePitch is in bytes.
  void Scale(const uint16_t* frame, int framePitch, uint32_t* out, int outPitch, VectorTier tier);
  void Scale(const uint16_t* frame, int framePitch, uint32_t* out, int outPitch) {
    Scale(frame, framePitch, out, outPitch, VectorTierInUse);
  }

 private:
  int frameWidth_ = 0, frameHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  bool green6_ = true;
  FitAxis across_, down_;
  std::vector<int16_t> acrossWeights_;  // weight per output column, for each of its four lanes
  // Rows in the filter's working form, values of 1/64 of an 8-bit step.
  // AVX2: per pixel blue, green, red, 0 as 16-bit lanes. Scalar: per pixel
  // blue and red as the 32-bit halves of one 64-bit integer, green in the
  // next.
  std::vector<int16_t> expanded_;  // one source row, its last pixel repeated once
  std::vector<int16_t> rows_[2];   // source rows scaled across
  std::vector<uint64_t> wideExpanded_;
  std::vector<uint64_t> wideRows_[2];
};

}  // namespace plat
