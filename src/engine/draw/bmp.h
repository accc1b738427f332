// Our BMP reader: 1/4/8-bit palettised (also RLE4/RLE8), 16-bit (5-5-5 and
// bit fields), 24- and 32-bit; bottom-up and top-down; core, info, v4 and v5
// headers. Malformed input is refused, never read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: one 0x00RRGGBB value per pixel, top row first.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> rgb;
};

inline constexpr int32_t kMaxBitmapSide = 16384;
// The most pixels a picture may have: 16 M, a 32 MiB surface at 16 bits.
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;

// Decodes a whole BMP file held in memory; false when it is malformed.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out);
// Reads and decodes a file; false when it cannot be read or is malformed.
bool ReadBmpFile(const std::string& path, Bitmap* out);
