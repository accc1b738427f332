// The BMP reader over arbitrary bytes: decoding must end cleanly and never
// read out of bounds; a decoded picture must copy onto a surface.
#include <cstddef>
#include <cstdint>

#include "engine/draw/bmp.h"
#include "engine/draw/objects.h"
#include "platform/video.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Pictures of every size the reader takes (up to 16 M pixels) are decoded,
// at a cost the input's own size bounds: an uncompressed one must hold its
// rows, which the reader checks before it makes a pixel. An RLE one is made
// whole first and may leave most of it unencoded (an end of picture, a long
// jump); one that claims more than 256 pixels for each of its bytes (an RLE
// code draws at most 255 from two) would cost a large picture's time for a
// few bytes, again and again, and is left out.
bool TooCostlyToTry(const uint8_t* data, size_t size) {
  if (size < 34 || Le32(data + 14) < 40) return false;
  const uint32_t compression = Le32(data + 30);
  if (compression != 1 && compression != 2) return false;
  const int64_t w = static_cast<int32_t>(Le32(data + 18)), h = static_cast<int32_t>(Le32(data + 22));
  return (w < 0 ? -w : w) * (h < 0 ? -h : h) > (int64_t{1} << 14) + 256 * static_cast<int64_t>(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (data != nullptr && TooCostlyToTry(data, size)) return 0;
  Bitmap bitmap;
  if (!DecodeBmp(data, size, &bitmap)) return 0;
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgb.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
    __builtin_trap();
  // A smaller surface makes the copy stretch (shrink) the picture.
  plat::Surface* s = plat::CreateSurface((bitmap.width + 1) / 2, bitmap.height);
  if (s != nullptr) {
    CopyBitmapToSurface(s, &bitmap, 0, 0, 0, 0);
    plat::ReleaseSurface(s);
  }
  return 0;
}
