// The lookup tables of the software pixel effects, built once by
// zaRizi::Screen and read-only afterwards. "Placed" entries are already
// shifted to the channel's 5-bit position and can be ORed into a pixel.
#pragma once
#include <cstdint>

#include "engine/draw/pixel_format.h"

struct PixelRgb {
  uint8_t red, green, blue;  // 5-bit channel values (a 6-bit channel halved)
};

extern int32_t SineTable[450];                  // sin(i deg) * 360, truncated
extern PixelRgb PixelRgbTable[65536];           // [pixel]
extern uint16_t CrossfadeTable[3][32][32][32];  // [channel][level][a][b], placed
extern uint16_t AddBlendTable[3][32][32][32];   // [channel][level][a][b], placed
extern uint16_t SubBlendTable[3][32][32];       // [channel][a][b], placed
extern uint16_t GreyTable[94];                  // [r + g + b] = sum / 3
extern uint8_t RandomTable[10000];              // rand() % 3 in index order

// Made by zaRizi::Screen once the pixel format is known: SineTable always,
// the others only at 16 bits.
void BuildSineTable();
void BuildPixelTables(const PixelFormatInfoRecord& format);
