// GDI-style drawing on the back buffer: the one-line debug text, the
// frame-rate overlay, and lines, rectangles, hatched polygons, Bezier
// curves, pixels and inverted rectangles. Each call takes the back buffer's
// context and gives it back before it returns; nothing here is clipped to
// ClipRect, only to the back buffer.
#pragma once
#include <cstdint>

#include "platform/video.h"

// Colours are RGB values, red in the low byte.
struct GdiPoint {
  int32_t x = 0, y = 0;
};

// The back buffer's context, shared by GetBackBufferDC and ReleaseBackBufferDC.
struct BackBufferContext {
  plat::Surface* surface = nullptr;  // none while not held
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;  // bytes
};
extern BackBufferContext BackBufferDC;

// The frame-rate overlay's counters.
extern int32_t FpsFrames;
extern float Fps;
extern float FpsMax;
extern float FpsMin;
extern uint32_t FpsDeadline;

void DrawDebugText(int x, int y, const char* text);
void DrawDebugTextF(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void DrawFps();
void DrawLine(int x1, int y1, int x2, int y2, int32_t colour, int width);
void DrawRectangle(int left, int top, int right, int bottom, int32_t fillColour, int32_t penColour, int penWidth);
void DrawPolygon(const GdiPoint* points, int count, int32_t colour, int32_t backColour, int penWidth, int fillMode);
void DrawBezier(const GdiPoint* points, int count, int32_t colour, int width);
void SetPixelAt(int x, int y, int32_t colour);
void InvertRectangle(int left, int top, int right, int bottom);
void GetPixelRgb(int x, int y, int* red, int* green, int* blue);
// True when the context could be had (a back buffer that can be locked).
bool GetBackBufferDC();
void ReleaseBackBufferDC();
