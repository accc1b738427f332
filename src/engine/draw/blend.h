// The blended object draws the game calls: the software draws that mix an
// object's pixels into the back buffer at 50% and additively. A source pixel
// of value 0 is transparent. Each returns 1 when it ran (also when clipping
// left nothing), 0 when a lock failed. The other blends (alpha, cross-fade,
// shadow, ...) are effects: engine/effects/alpha_blend.h.
#pragma once

int BltObjectHalf(int x, int y, int object, int left, int top, int right, int bottom);
int BltObjectAdd(int x, int y, int object, int left, int top, int right, int bottom);
