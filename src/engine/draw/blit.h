// Blits, fills and stretches onto the back buffer, clipped to ClipRect.
#pragma once
#include "engine/draw/geometry.h"

extern RectI ClipRect;
void SetClipRect(int left, int top, int right, int bottom);
