// Prints the vector tiers this CPU runs, lowest first, one a line, from the
// platform's own CPU probe (the one the tier in use is chosen by): the draw
// tests are registered once per tier, and a test compares that list with the
// tiers of the CPU the tests run on.
#include <cstdio>

// The probe itself, built in: the configure runs this file alone.
#include "platform/system/cpu_features.cpp"

int main() {
  const plat::CpuFeatures& cpu = plat::CpuVectorFeatures();
  std::printf("scalar\n");
#if defined(__x86_64__)
  std::printf("plain\n");
#endif
  if (cpu.avx2) std::printf("avx2\n");
  return 0;
}
