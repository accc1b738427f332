// How a module picks its row of kernels for the vector tier: it names the
// row each tier has of its own, at least the scalar one; a tier without a
// row of its own runs the row of the nearest tier below it. The rows are
// resolved when the table is made, so a draw's pick is one load.
//
//   constexpr TierRows<BlitKernels> kBlitRows({.scalar = &kBlitScalar, .plain = &kBlitPlain,
//                                              .avx2 = &kBlitAvx2});
//   const BlitKernels& k = kBlitRows.InUse();
#pragma once

#include "platform/vector_tier.h"

namespace plat {

template <class Row>
class TierRows {
 public:
  // The rows the module has, by tier; nullptr where a tier has none.
  struct Own {
    const Row* scalar;
    const Row* plain = nullptr;
    const Row* avx2 = nullptr;
  };

  constexpr explicit TierRows(const Own& own) : rows_{own.scalar, own.plain, own.avx2} {
    for (int t = 1; t < kVectorTiers; ++t)
      if (rows_[t] == nullptr) rows_[t] = rows_[t - 1];
  }

  constexpr const Row& At(VectorTier tier) const { return *rows_[static_cast<int>(tier)]; }
  const Row& InUse() const { return At(VectorTierInUse); }

 private:
  const Row* rows_[kVectorTiers];
};

}  // namespace plat
