// Wrapped, smoothed and revealed text: Shift-JIS text broken into lines with
// Japanese line-break rules, drawn into internal object 2 (directly, or at
// double size in object 3 and shrunk 2:1 against the back buffer), the
// rectangle of every character in the CharRectTable, and the typewriter
// reveal that shows them one after another.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"
#include "engine/draw/pixel_format.h"

inline constexpr int kCharRectCapacity = 3200;
// Entry 0 is the bounding box of the text; entries 1..count-1 the characters drawn.
extern RectI CharRectTable[kCharRectCapacity];
extern int32_t CharRectCount;
extern int32_t RevealPosition;
extern float RevealTimer;

// The characters that may hang past the right edge (Shift-JIS).
inline constexpr int kKinsokuCount = 15;
extern const char* const KinsokuTable[kKinsokuCount];
bool IsKinsokuChar(const char* text, int length);

// Flags of the wrapped texts: bits 0-7 extra line spacing; a shadow; a
// second drawing one pixel to the right; one pixel lower.
inline constexpr int kWrapSpacingMask = 0xFF;
inline constexpr int kWrapShadow = 0x100;
inline constexpr int kWrapThickRight = 0x200;
inline constexpr int kWrapThickDown = 0x400;

void WrapText(int left, int top, int right, int bottom, const char* text, int flags);
void WrapTextHidden(int left, int top, int right, int bottom, const char* text, int flags);
void BeginSmoothText(int face, int height);
void BeginSmoothTextFace(const char* faceName, int height);
void EndSmoothText();
void SmoothWrapText(int left, int top, int right, int bottom, const char* text, int flags);
void SmoothWrapTextHidden(int left, int top, int right, int bottom, const char* text, int flags);
int ReduceTextLine(int dx, int dy, int srcLeft, int srcTop, int srcRight, int srcBottom);
int RevealText(float secondsPerChar);

// The 2:1 reduction on raw pixel memory, for one pixel layout: 16 bits
// (5-bit channels through the format's 5-bit shifts), 32 bits (8-bit
// channels through its shifts) or 24 bits (three bytes in memory order).
// The output rectangle (dx, dy, w, h) and the source area (sl, st, 2w, 2h)
// must lie inside their buffers.
struct ReduceBuffers {
  const uint8_t* source;  // the double-size text
  int32_t sourcePitch;
  uint8_t* dest;  // the text surface
  int32_t destPitch;
  const uint8_t* back;  // what the screen shows there
  int32_t backPitch;
};
void ReduceKernel(int bitsPerPixel, const PixelFormatInfoRecord& format, const ReduceBuffers& buffers, int dx, int dy,
                  int sl, int st, int w, int h);
