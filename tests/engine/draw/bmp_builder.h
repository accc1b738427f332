// Builds BMP files in memory for the tests, the fuzz corpus and the benches.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bmptest {

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

struct Layout {
  uint32_t headerSize = 40;  // 12 core, 40 info, 108 v4, 124 v5
  int32_t width = 1;
  int32_t height = 1;  // negative = top-down
  uint16_t bpp = 24;
  uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t coloursUsed = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  uint32_t masks[3] = {0, 0, 0};  // bit fields (written after a 40-byte header, inside v4/v5)
  bool writeMasks = false;
};

// The file: headers, masks, palette, then `data` as given (rows already padded).
inline std::vector<uint8_t> Assemble(const Layout& l, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> info;
  if (l.headerSize == 12) {
    Put32(info, 12);
    Put16(info, static_cast<uint32_t>(l.width));
    Put16(info, static_cast<uint32_t>(l.height));
    Put16(info, 1);
    Put16(info, l.bpp);
  } else {
    Put32(info, l.headerSize);
    Put32(info, static_cast<uint32_t>(l.width));
    Put32(info, static_cast<uint32_t>(l.height));
    Put16(info, 1);
    Put16(info, l.bpp);
    Put32(info, l.compression);
    Put32(info, static_cast<uint32_t>(data.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, l.coloursUsed);
    Put32(info, 0);
    if (l.headerSize > 40) {
      for (uint32_t m : l.masks) Put32(info, m);
      while (info.size() < l.headerSize) info.push_back(0);
    } else if (l.writeMasks) {
      for (uint32_t m : l.masks) Put32(info, m);
    }
  }
  std::vector<uint8_t> pal;
  for (uint32_t c : l.palette) {
    pal.push_back(static_cast<uint8_t>(c));
    pal.push_back(static_cast<uint8_t>(c >> 8));
    pal.push_back(static_cast<uint8_t>(c >> 16));
    if (l.headerSize != 12) pal.push_back(0);
  }
  std::vector<uint8_t> f = {'B', 'M'};
  const uint32_t offset = static_cast<uint32_t>(14 + info.size() + pal.size());
  Put32(f, static_cast<uint32_t>(offset + data.size()));
  Put32(f, 0);
  Put32(f, offset);
  f.insert(f.end(), info.begin(), info.end());
  f.insert(f.end(), pal.begin(), pal.end());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// Rows of a picture given top row first, packed for bpp and ordered as the
// layout says (bottom-up unless height is negative). For bpp <= 8 the pixels
// are palette indexes; for 16 and 32 raw values; for 24 0x00RRGGBB.
inline std::vector<uint8_t> PackRows(const Layout& l, const std::vector<uint32_t>& pixels) {
  const int w = l.width, h = l.height < 0 ? -l.height : l.height;
  const size_t rowBytes = ((static_cast<size_t>(w) * l.bpp + 31) / 32) * 4;
  std::vector<uint8_t> out(rowBytes * h, 0);
  for (int y = 0; y < h; ++y) {
    const int fileRow = l.height < 0 ? y : h - 1 - y;
    uint8_t* r = out.data() + fileRow * rowBytes;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      switch (l.bpp) {
        case 1: r[x / 8] |= static_cast<uint8_t>((p & 1) << (7 - x % 8)); break;
        case 4: r[x / 2] |= static_cast<uint8_t>((p & 15) << (x % 2 ? 0 : 4)); break;
        case 8: r[x] = static_cast<uint8_t>(p); break;
        case 16: r[2 * x] = static_cast<uint8_t>(p), r[2 * x + 1] = static_cast<uint8_t>(p >> 8); break;
        case 24:
          r[3 * x] = static_cast<uint8_t>(p), r[3 * x + 1] = static_cast<uint8_t>(p >> 8),
                r[3 * x + 2] = static_cast<uint8_t>(p >> 16);
          break;
        case 32:
          for (int b = 0; b < 4; ++b) r[4 * x + b] = static_cast<uint8_t>(p >> (8 * b));
          break;
      }
    }
  }
  return out;
}

// A 24-bit bottom-up BMP of the picture (0x00RRGGBB, top row first).
inline std::vector<uint8_t> Rgb24(int w, int h, const std::vector<uint32_t>& rgb) {
  Layout l;
  l.width = w;
  l.height = h;
  l.bpp = 24;
  return Assemble(l, PackRows(l, rgb));
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace bmptest
