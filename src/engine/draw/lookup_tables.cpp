/*
 * Fills the effect tables once the pixel format is known. BuildSineTable depends on nothing, while
 * BuildPixelTables reads the format's shifts and maximums. Each blend table stores its result
 * already shifted into the channel's 5-bit place. Filling RandomTable draws 10000 values from
 * varnosk::RandomNext, which advances that generator.
 */
#include "engine/draw/lookup_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/random.h"

int32_t SineTable[450];
PixelRgb PixelRgbTable[65536];
uint16_t CrossfadeTable[3][32][32][32];
uint16_t AddBlendTable[3][32][32][32];
uint16_t SubBlendTable[3][32][32];
uint16_t GreyTable[94];
uint8_t RandomTable[10000];

void BuildSineTable() {
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 450; ++i) SineTable[i] = static_cast<int32_t>(std::sin(i * 2.0 * pi / 360.0) * 360.0);
}

void BuildPixelTables(const PixelFormatInfoRecord& f) {
  // Entries a layout does not write (5-5-5 pixels with the top bit set) stay 0.
  std::memset(PixelRgbTable, 0, sizeof PixelRgbTable);
  // A 6-bit channel (maximum 63) is halved to 5 bits, so green 63 becomes 31.
  const uint32_t rHalf = f.redMax == 63 ? 1 : 0, gHalf = f.greenMax == 63 ? 1 : 0, bHalf = f.blueMax == 63 ? 1 : 0;
  for (uint32_t r = 0; r <= f.redMax; ++r)
    for (uint32_t g = 0; g <= f.greenMax; ++g)
      for (uint32_t b = 0; b <= f.blueMax; ++b) {
        // The blue channel is taken to sit at bit 0, as every 16-bit mode has it.
        const uint32_t index = ((r << f.redShift) + (g << f.greenShift) + b) & 0xFFFF;
        PixelRgbTable[index] = {static_cast<uint8_t>(r >> rHalf), static_cast<uint8_t>(g >> gHalf),
                                static_cast<uint8_t>(b >> bHalf)};
      }
  const uint16_t s[3] = {f.redShift5, f.greenShift5, f.blueShift5};
  for (int ch = 0; ch < 3; ++ch)
    for (int level = 0; level < 32; ++level)
      for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) {
          // Fading a out as b fades in never passes 31. For example, level 10, a 20 and b 25 give
          // 10 + 4 = 14.
          const int fade = std::max(a - level, 0) + std::max(b - (31 - level), 0);
          // The sum saturates at 31, so level 0 with a 20 and b 20 gives 31.
          const int add = std::min(std::max(a - level, 0) + b, 31);
          CrossfadeTable[ch][level][a][b] = static_cast<uint16_t>(fade << s[ch]);
          AddBlendTable[ch][level][a][b] = static_cast<uint16_t>(add << s[ch]);
        }
  for (int ch = 0; ch < 3; ++ch)
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) SubBlendTable[ch][a][b] = static_cast<uint16_t>(std::max(a - b, 0) << s[ch]);
  // 94 entries cover every sum up to 31 * 3 = 93, whose entry is 31.
  for (int sum = 0; sum < 94; ++sum) GreyTable[sum] = static_cast<uint16_t>(sum / 3);
  // Each entry is 0, 1 or 2.
  for (int i = 0; i < 10000; ++i) RandomTable[i] = static_cast<uint8_t>(varnosk::RandomNext() % 3);
}
