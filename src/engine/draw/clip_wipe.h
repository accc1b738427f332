// The clip wipe: reveals or conceals the play field by moving ClipRect.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"

extern int32_t WipeState;  // >0 running, 0 idle, -1 hidden
extern RectI FullRect;     // ClipRect as it stood when the wipe started
