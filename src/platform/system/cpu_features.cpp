#include "platform/cpu_features.h"

namespace plat {
namespace {

CpuFeatures Probe() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  // The first caller may run before the run-time's own start-up has probed
  // the CPU (a static initialiser of another file).
  __builtin_cpu_init();
  f.avx2 = __builtin_cpu_supports("avx2");
#endif
  return f;
}

}  // namespace

const CpuFeatures& CpuVectorFeatures() {
  static const CpuFeatures features = Probe();
  return features;
}

}  // namespace plat
