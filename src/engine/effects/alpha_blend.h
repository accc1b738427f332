// The blended object draws no game path calls: alpha mixes (one alpha or one
// per channel, also ramped along the rows or down the columns), cross-fades
// by level, the additive mix at a strength, the shadow, and the 50% fill. A
// source pixel of value 0 is transparent. Each returns 1 when it ran (also
// when clipping left nothing), 0 when a lock failed.
#pragma once

int BltObjectAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom);
int BltObjectAlphaRgb(int x, int y, float alphaR, float alphaG, float alphaB, int object, int left, int top, int right,
                      int bottom);
int BltObjectFade(int x, int y, int level, int object, int left, int top, int right, int bottom);
int BltObjectFadeRgb(int x, int y, int levelR, int levelG, int levelB, int object, int left, int top, int right,
                     int bottom);
int BltObjectAlphaRamp(int x, int y, float alphaR, float alphaG, float alphaB, int vertical, int start, int step,
                       int object, int left, int top, int right, int bottom);
int BltObjectFadeRamp(int x, int y, int levelR, int levelG, int levelB, int vertical, int start, int step, int object,
                      int left, int top, int right, int bottom);
int BltObjectAddLevel(int x, int y, float strength, int object, int left, int top, int right, int bottom);
int BltObjectShadow(int x, int y, int object, int left, int top, int right, int bottom);
int FillRectHalf(int left, int top, int right, int bottom, int colour);
