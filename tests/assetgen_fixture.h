// Reading the generated files back in the tests: whole files and the
// little-endian fields of their headers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace assetgen_test {

// The whole file, or nothing when it cannot be opened.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return {};
  std::vector<uint8_t> d(size_t(f.tellg()));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(d.data()), std::streamsize(d.size()));
  return d;
}

// The n-byte little-endian value at d[at].
inline uint32_t Le(const std::vector<uint8_t>& d, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | d[at + i];
  return v;
}

}  // namespace assetgen_test
