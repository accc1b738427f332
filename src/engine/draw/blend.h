// Blended object draws: the software draws that mix an object's pixels into
// the back buffer (50%, additive, alpha, cross-fade, shadow). A source pixel
// of value 0 is transparent. Each returns 1 when it ran (also when clipping
// left nothing), 0 when a lock failed.
#pragma once

int BltObjectHalf(int x, int y, int object, int left, int top, int right, int bottom);
int BltObjectAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom);
int BltObjectAlphaRgb(int x, int y, float alphaR, float alphaG, float alphaB, int object, int left, int top,
                      int right, int bottom);
int BltObjectFade(int x, int y, int level, int object, int left, int top, int right, int bottom);
int BltObjectFadeRgb(int x, int y, int levelR, int levelG, int levelB, int object, int left, int top, int right,
                     int bottom);
int BltObjectAlphaRamp(int x, int y, float alphaR, float alphaG, float alphaB, int vertical, int start, int step,
                       int object, int left, int top, int right, int bottom);
int BltObjectFadeRamp(int x, int y, int levelR, int levelG, int levelB, int vertical, int start, int step,
                      int object, int left, int top, int right, int bottom);
int BltObjectAdd(int x, int y, int object, int left, int top, int right, int bottom);
int BltObjectAddLevel(int x, int y, float strength, int object, int left, int top, int right, int bottom);
int BltObjectShadow(int x, int y, int object, int left, int top, int right, int bottom);
int FillRectHalf(int left, int top, int right, int bottom, int colour);
