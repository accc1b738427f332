/*
 * Builds the 16-bit pixel layout record from three channel masks and turns a pixel back into a
 * packed RGB colour. MakePixelFormatInfo splits each mask into a shift and a maximum, then derives
 * the other fields from those. PixelToColour reads each channel with the same shift and maximum
 * and widens it to 0..255 before packing. The global PixelFormatInfo starts with the header's
 * defaults; this file never assigns it.
 */
#include "engine/draw/pixel_format.h"

PixelFormatInfoRecord PixelFormatInfo;

namespace {

// Counts the shift up to the channel's lowest bit; what remains is its maximum.
void SplitMask(uint32_t mask, uint16_t* shift, uint32_t* max) {
  uint16_t s = 0;
  if (mask != 0) {
    // The loop runs only for a nonzero mask, since a zero mask would never reach a set bit.
    while ((mask & 1u) == 0) {
      mask >>= 1;
      ++s;
    }
  }
  *shift = s;
  *max = mask;
}

uint32_t Widen(uint32_t v, uint32_t max) {
  if (max == 0) return 0;
  // A zero maximum (a 0-bit channel) gives 0 rather than dividing by zero. Otherwise it scales to
  // 0..255, e.g. 31 -> 255 and 16 -> 16*255/31 = 131.
  return v * 255 / max;
}

}  // namespace

PixelFormatInfoRecord MakePixelFormatInfo(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  PixelFormatInfoRecord f;
  f.redMask = redMask;
  f.greenMask = greenMask;
  f.blueMask = blueMask;
  SplitMask(redMask, &f.redShift, &f.redMax);
  SplitMask(greenMask, &f.greenShift, &f.greenMax);
  SplitMask(blueMask, &f.blueShift, &f.blueMax);
  // A 6-bit channel (max 63) gets one more shift, so a 5-bit value placed there fills its top five
  // bits; e.g. green mask 0x07E0 gives shift 5, max 63, shift5 6.
  f.redShift5 = static_cast<uint16_t>(f.redShift + (f.redMax == 63 ? 1 : 0));
  f.greenShift5 = static_cast<uint16_t>(f.greenShift + (f.greenMax == 63 ? 1 : 0));
  f.blueShift5 = static_cast<uint16_t>(f.blueShift + (f.blueMax == 63 ? 1 : 0));
  // Each channel's maximum halved at its place, i.e. its top bit cleared; for 565 it is 0x7800 |
  // 0x03E0 | 0x000F = 0x7BEF.
  f.halfMask =
      ((f.redMax >> 1) << f.redShift) | ((f.greenMax >> 1) << f.greenShift) | ((f.blueMax >> 1) << f.blueShift);
  f.halfMask2 = (f.halfMask << 16) | f.halfMask;
  f.whitePixel = (f.redMax << f.redShift) | (f.greenMax << f.greenShift) | (f.blueMax << f.blueShift);
  return f;
}

int32_t PixelToColour(const PixelFormatInfoRecord& f, uint16_t pixel) {
  const uint32_t r = Widen((pixel >> f.redShift) & f.redMax, f.redMax);
  const uint32_t g = Widen((pixel >> f.greenShift) & f.greenMax, f.greenMax);
  const uint32_t b = Widen((pixel >> f.blueShift) & f.blueMax, f.blueMax);
  return MakeRgb(r, g, b);
}
