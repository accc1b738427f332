// Prints the vector tiers this CPU runs, lowest first, one a line, from the
// platform's own CPU probe (the one the draw code's tier reads): the draw
// tests are registered once per tier, and a test compares that list with the
// tiers of the CPU the tests run on.
#include <cstdio>

// The probe itself, built in: the configure runs this file alone.
#include "platform/system/cpu_features.cpp"

int main() {
  const plat::CpuFeatures& cpu = plat::CpuVectorFeatures();
  std::printf("plain\n");
  if (cpu.avx2) std::printf("avx2\n");
  if (cpu.avx512) std::printf("avx512\n");
  return 0;
}
