// The clip wipe: reveals or conceals the play field by moving ClipRect.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"

extern int32_t WipeState;  // 1 revealing, 2 concealing, 0 idle, -1 hidden
extern int32_t WipeMode;   // 0 reveal, else conceal
extern int32_t WipeType;   // 1..9
extern float WipeSpeed;    // pixels per second
extern int32_t WipeGap;    // centre strip of types 8 and 9
extern RectI FullRect;     // ClipRect as it stood when the wipe started

int StartClipWipe(int mode, int type, float speed, int gap);
int StepClipWipe();
void HideClip();
