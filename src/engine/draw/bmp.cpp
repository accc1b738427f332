// BMP decoding. Every read is bounds-checked against the file held in
// memory; sizes are worked out in 64 bits so no product can wrap.
#include "engine/draw/bmp.h"

#include <cstring>
#include <new>

#include "platform/files.h"

namespace {

// These are the compression codes read from the info header: 0 is plain rows, 1 and 2 are
// run-length coded 8- and 4-bit rows, and 3 and 6 take channel masks. Codes 3 and 6 decode the
// same way here, and any other code is refused.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

struct Reader {
  const uint8_t* data;
  size_t size;
  // Written as a subtraction so that offset plus count can never wrap: offset 10 with count 8 in a
  // 16-byte file fails, because 8 is more than 16 - 10.
  bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  // Reads a little-endian 16-bit field. The caller must have checked both bytes with Has first.
  uint32_t U16(size_t o) const { return data[o] | (data[o + 1] << 8); }
  uint32_t U32(size_t o) const {
    return static_cast<uint32_t>(data[o]) | (static_cast<uint32_t>(data[o + 1]) << 8) |
           (static_cast<uint32_t>(data[o + 2]) << 16) | (static_cast<uint32_t>(data[o + 3]) << 24);
  }
};

// One channel of a bit-field pixel widened to 8 bits by repeating its bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit of the mask and counts the run of ones above it. Mask 0x03E0 gives
  // shift 5 and bits 5. Only that lowest run is counted, and a zero mask leaves the channel
  // reading as 0.
  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    bits = 0;
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    uint32_t v = m >> shift;
    while (v & 1u) {
      ++bits;
      v >>= 1;
    }
  }
  // Fewer than 8 bits are repeated downward to fill the byte. With 5 bits and v = 22 (10110), top
  // is 176 and 176 >> 5 adds 5, giving 181. One bit becomes 0 or 255. Eight or more bits keep only
  // the top eight.
  uint32_t Get(uint32_t px) const {
    if (bits == 0) return 0;
    uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    const uint32_t top = v << (8 - bits);
    uint32_t out = top;
    for (int s = bits; s < 8; s += bits) out |= top >> s;
    return out & 0xFF;
  }
};

// Builds the 0x00RRGGBB value that Bitmap stores.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// RLE4 and RLE8: runs, end of line, end of bitmap, delta and absolute runs.
// Any command that would write past a row or the last row refuses the file.
bool DecodeRle(const Reader& in, size_t pos, size_t end, int bpp, int32_t width, int32_t height,
               const uint32_t* palette, Bitmap* out) {
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  // Row y counted from the bottom lands in output row height - 1 - y. Callers must check x and y
  // before each put.
  const auto put = [&](uint32_t index) { out->rgb[static_cast<size_t>(height - 1 - y) * width + x] = palette[index]; };
  while (true) {
    if (pos + 2 > end) return false;
    const uint32_t count = in.data[pos], value = in.data[pos + 1];
    pos += 2;
    if (count > 0) {
      // A repeated run must fit in the current row and below the top row, otherwise the file is
      // refused before anything is written.
      if (y >= height || x + count > width) return false;
      // In 4-bit runs the two nibbles of value alternate, high nibble first.
      for (uint32_t i = 0; i < count; ++i, ++x) put(bpp == 8 ? value : ((i & 1) ? (value & 0x0F) : (value >> 4)));
      continue;
    }
    // An escape byte of 0 ends the line: x returns to 0 and y moves up one row.
    if (value == 0) {
      x = 0;
      ++y;
      continue;
    }
    if (value == 1) return true;
    // A delta moves right and up by two unsigned bytes. It may land exactly on width or height,
    // and the next write command then refuses the file.
    if (value == 2) {
      if (pos + 2 > end) return false;
      x += in.data[pos];
      y += in.data[pos + 1];
      pos += 2;
      if (x > width || y > height) return false;
      continue;
    }
    // Escape values 3 to 255 are absolute runs of n indices, stored in whole 16-bit words. For
    // example, five 4-bit indices use 3 bytes, padded to 4.
    const uint32_t n = value;
    const size_t bytes = bpp == 8 ? n : (n + 1) / 2;
    const size_t padded = (bytes + 1) & ~size_t{1};
    // Both the padded source bytes and the destination span are checked before any pixel is
    // copied.
    if (pos + padded > end) return false;
    if (y >= height || x + n > width) return false;
    for (uint32_t i = 0; i < n; ++i, ++x) {
      const uint8_t b = in.data[pos + (bpp == 8 ? i : i / 2)];
      put(bpp == 8 ? b : ((i & 1) ? (b & 0x0F) : (b >> 4)));
    }
    pos += padded;
  }
}

// DecodeBmp without the guard against running out of memory.
bool DecodeBmpImage(const uint8_t* data, size_t size, Bitmap* out) {
  const Reader in{data, size};
  // 18 bytes cover the 14-byte file header and the 4-byte size of the info header that follows it.
  if (!in.Has(0, 18) || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t dataOffset = in.U32(10);
  const uint32_t headerSize = in.U32(14);
  const size_t h0 = 14;
  int64_t width = 0, height = 0;
  uint32_t bpp = 0, compression = kRgb, colours = 0;
  size_t paletteEntrySize = 4;
  // A 12-byte core header holds 16-bit sizes, a signed height, no compression field and 3-byte
  // palette entries.
  if (headerSize == 12) {
    if (!in.Has(h0, 12)) return false;
    width = in.U16(h0 + 4);
    height = static_cast<int16_t>(in.U16(h0 + 6));
    bpp = in.U16(h0 + 10);
    paletteEntrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 124) {
    // Headers from 40 to 124 bytes share the first 40 bytes of layout, and all headerSize bytes
    // must be present.
    if (!in.Has(h0, headerSize)) return false;
    width = static_cast<int32_t>(in.U32(h0 + 4));
    height = static_cast<int32_t>(in.U32(h0 + 8));
    bpp = in.U16(h0 + 14);
    compression = in.U32(h0 + 16);
    colours = in.U32(h0 + 32);
  } else {
    return false;
  }
  const bool topDown = height < 0;
  // A negative height marks rows stored top first. It is negated in 64 bits, so the most negative
  // 32-bit value cannot overflow.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return false;
  // Before anything is allocated: a few RLE bytes may claim a gigapixel.
  if (width * height > kMaxBitmapPixels) return false;

  // Channel masks: the v2+ headers carry them, a 40-byte header has them after it.
  Channel red, green, blue;
  // The palette follows the header directly, unless bit-field masks sit between them.
  size_t paletteOffset = h0 + headerSize;
  switch (compression) {
    case kRgb:
      if (bpp == 16) {
        red.Set(0x7C00), green.Set(0x03E0), blue.Set(0x001F);
      } else if (bpp == 32) {
        red.Set(0xFF0000), green.Set(0xFF00), blue.Set(0xFF);
      } else if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) {
        return false;
      }
      break;
    case kRle8:
      // Run-length data is only accepted stored bottom up, which is how DecodeRle walks y.
      if (bpp != 8 || topDown) return false;
      break;
    case kRle4:
      if (bpp != 4 || topDown) return false;
      break;
    case kBitFields:
    case kAlphaBitFields: {
      if (bpp != 16 && bpp != 32) return false;
      // The three masks sit 40 bytes into the info header. A header of at least 52 bytes holds
      // them itself, and a 40-byte header has them after it, 16 bytes when an alpha mask is
      // included. Any alpha mask is skipped.
      size_t maskAt = h0 + 40;
      if (headerSize == 40) {
        const size_t maskBytes = compression == kAlphaBitFields ? 16 : 12;
        if (!in.Has(maskAt, maskBytes)) return false;
        paletteOffset += maskBytes;
      } else if (headerSize < 52) {
        return false;
      }
      red.Set(in.U32(maskAt)), green.Set(in.U32(maskAt + 4)), blue.Set(in.U32(maskAt + 8));
      break;
    }
    default: return false;
  }

  // The palette is zeroed, so any index past the stored colours decodes as black.
  uint32_t palette[256] = {};
  if (bpp <= 8) {
    const uint32_t most = 1u << bpp;
    if (colours == 0) {
      // No count given: as many as the room before the pixels holds, at most 2^bpp.
      const uint64_t room = dataOffset > paletteOffset ? (dataOffset - paletteOffset) / paletteEntrySize : 0;
      colours = static_cast<uint32_t>(room < most ? room : most);
    }
    if (colours > most) return false;
    if (!in.Has(paletteOffset, static_cast<size_t>(colours) * paletteEntrySize)) return false;
    for (uint32_t i = 0; i < colours; ++i) {
      // Palette entries are stored blue, green, red, so e[2] is red.
      const uint8_t* e = data + paletteOffset + i * paletteEntrySize;
      palette[i] = Pack(e[2], e[1], e[0]);
    }
  }

  // The pixel data must start inside the file, which also keeps size - dataOffset from wrapping.
  if (dataOffset >= size) return false;
  // Rows are padded to whole 32-bit words. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes,
  // and width 5 at 1 bit gives 4 bytes.
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  const bool rle = compression == kRle8 || compression == kRle4;
  // Uncompressed rows must all be present. Run-length data is checked command by command instead.
  if (!rle && rowBytes * static_cast<uint64_t>(height) > size - dataOffset) return false;

  out->width = static_cast<int32_t>(width);
  out->height = static_cast<int32_t>(height);
  // Run-length output starts filled with palette entry 0, which pixels skipped by deltas or early
  // line ends keep.
  out->rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), rle ? palette[0] : 0);
  if (rle) {
    // A refused run-length stream leaves out empty rather than half drawn.
    if (!DecodeRle(in, dataOffset, size, static_cast<int>(bpp), out->width, out->height, palette, out)) {
      out->rgb.clear();
      out->width = out->height = 0;
      return false;
    }
    return true;
  }

  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + dataOffset + static_cast<size_t>(row * rowBytes);
    // Bottom-up files store the last picture row first.
    const int64_t outRow = topDown ? row : height - 1 - row;
    uint32_t* dst = out->rgb.data() + static_cast<size_t>(outRow * width);
    switch (bpp) {
      case 1:
        // One-bit rows hold the leftmost pixel in the most significant bit.
        for (int64_t x = 0; x < width; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int64_t x = 0; x < width; ++x) dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
        break;
      case 8:
        for (int64_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
        break;
      case 16:
        for (int64_t x = 0; x < width; ++x) {
          // Sixteen-bit pixels are little-endian, as are the 32-bit pixels below.
          const uint32_t px = src[2 * x] | (src[2 * x + 1] << 8);
          dst[x] = Pack(red.Get(px), green.Get(px), blue.Get(px));
        }
        break;
      case 24:
        // 24-bit pixels are stored blue, green, red.
        for (int64_t x = 0; x < width; ++x) dst[x] = Pack(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 32:
        for (int64_t x = 0; x < width; ++x) {
          const uint32_t px = static_cast<uint32_t>(src[4 * x]) | (static_cast<uint32_t>(src[4 * x + 1]) << 8) |
                              (static_cast<uint32_t>(src[4 * x + 2]) << 16) |
                              (static_cast<uint32_t>(src[4 * x + 3]) << 24);
          dst[x] = Pack(red.Get(px), green.Get(px), blue.Get(px));
        }
        break;
    }
  }
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out) {
  // The decoder itself runs through plat::ReadWithinMemory. On any failure, out is emptied below.
  if (data == nullptr || out == nullptr) return false;
  if (plat::ReadWithinMemory([&] { return DecodeBmpImage(data, size, out); })) return true;
  // Swapping with an empty vector gives up the storage, which clear would keep.
  std::vector<uint32_t>().swap(out->rgb);
  out->width = out->height = 0;
  return false;
}

bool ReadBmpFile(const std::string& path, Bitmap* out) {
  // One buffer, kept between reads: the start-up reads ninety-odd pictures
  // in a row and should not pay for growing and faulting in a new one each.
  static thread_local std::vector<uint8_t> bytes;
  // The file is only decoded once the read has succeeded. The decoded pixels go into out->rgb, so
  // the shared buffer can be reused on the next read.
  return plat::ReadFile(path, plat::FileKind::kPicture, &bytes) && DecodeBmp(bytes.data(), bytes.size(), out);
}
