// The CPU's vector features, asked of the CPU once: the draw code's vector
// tier and the present's fit scale both read this answer, so they can never
// disagree about what the machine runs.
#pragma once

namespace plat {

struct CpuFeatures {
  bool avx2 = false;
};

// The first call probes; later calls return the same answer. Safe to call
// during static initialisation.
const CpuFeatures& CpuVectorFeatures();

}  // namespace plat
