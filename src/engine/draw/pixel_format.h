// The back buffer's 16-bit pixel layout (PixelFormatInfo) and the one rule
// that turns an RGB colour into a pixel: each 8-bit channel truncated to the
// channel's width. Every colour conversion of the engine goes through it.
#pragma once
#include <cstdint>

struct PixelFormatInfoRecord {
  uint32_t redMask = 0xF800, greenMask = 0x07E0, blueMask = 0x001F;
  uint32_t redMax = 31, greenMax = 63, blueMax = 31;
  uint16_t redShift = 11, greenShift = 5, blueShift = 0;
  uint16_t redShift5 = 11, greenShift5 = 6, blueShift5 = 0;
  uint32_t halfMask = 0x7BEF;
  uint32_t halfMask2 = 0x7BEF7BEF;
  uint32_t whitePixel = 0xFFFF;
};
extern PixelFormatInfoRecord PixelFormatInfo;

// Fills a record from three channel masks (a zero mask gives a 0-bit channel).
PixelFormatInfoRecord MakePixelFormatInfo(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// RGB colours are packed as the engine's callers pack them: red in the low
// byte, then green, then blue. -1 is not a colour (it means "top-left pixel").
constexpr int32_t MakeRgb(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr uint32_t RgbRed(int32_t rgb) { return static_cast<uint32_t>(rgb) & 0xFF; }
constexpr uint32_t RgbGreen(int32_t rgb) { return (static_cast<uint32_t>(rgb) >> 8) & 0xFF; }
constexpr uint32_t RgbBlue(int32_t rgb) { return (static_cast<uint32_t>(rgb) >> 16) & 0xFF; }

// Truncation: an 8-bit channel keeps its top bits (255 -> 31 or 63, 7 -> 0).
inline uint16_t RgbToPixel(const PixelFormatInfoRecord& f, uint32_t r, uint32_t g, uint32_t b) {
  const auto chan = [](uint32_t v, uint32_t max, uint16_t shift) -> uint32_t {
    return ((v & 0xFF) * (max + 1) >> 8) << shift;
  };
  return static_cast<uint16_t>(chan(r, f.redMax, f.redShift) | chan(g, f.greenMax, f.greenShift) |
                               chan(b, f.blueMax, f.blueShift));
}
inline uint16_t RgbToPixel(uint32_t r, uint32_t g, uint32_t b) { return RgbToPixel(PixelFormatInfo, r, g, b); }
inline uint16_t ColourToPixel(int32_t rgb) { return RgbToPixel(RgbRed(rgb), RgbGreen(rgb), RgbBlue(rgb)); }

// The reverse, each channel widened by repeating its top bits (31 -> 255).
int32_t PixelToColour(const PixelFormatInfoRecord& f, uint16_t pixel);
inline int32_t PixelToColour(uint16_t pixel) { return PixelToColour(PixelFormatInfo, pixel); }
