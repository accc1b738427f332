// Distortions and glow: a picture plotted as a rippling surface, a picture
// stretched out from one column or row, the back buffer displaced by a map
// picture, and pixels throwing fading beams of light. Each returns 1 when it
// ran or was clipped away, 0 when a lock failed or its arguments were refused.
#pragma once

int BltObjectRipple(int x, int y, int amplitude, int frequency, int step, float scale, float slant, int object,
                    int left, int top, int right, int bottom);
int BltObjectExtend(int x, int y, int mode, int k, int object, int left, int top, int right, int bottom);
int DisplaceByObject(int x, int y, float strength, int object, int left, int top, int right, int bottom);
int BltObjectGlow(int x, int y, int shiftR, int shiftG, int shiftB, int beams, int drawSource, int object, int left,
                  int top, int right, int bottom);

// BltObjectGlow's place in RandomTable, kept between calls.
extern int GlowNoiseCursor;
