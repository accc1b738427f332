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

// The target decodes small pictures only: a large one (the reader takes up
// to 16 M pixels, and a few RLE bytes may claim that many) costs its pixels'
// time and tells the fuzzer nothing a small one does not.
bool TooLargeToTry(const uint8_t* data, size_t size) {
  if (size < 26 || Le32(data + 14) < 40) return false;
  const int64_t w = static_cast<int32_t>(Le32(data + 18)), h = static_cast<int32_t>(Le32(data + 22));
  return (w < 0 ? -w : w) * (h < 0 ? -h : h) > (int64_t{1} << 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (data != nullptr && TooLargeToTry(data, size)) return 0;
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
