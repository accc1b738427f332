// Recoloured and filtered object draws: an object put onto the back buffer
// mirrored, reduced to some channels, brightened, darkened, grey, blurred or
// with its outline softened. A source pixel of value 0 is transparent. Each
// returns 1 when it ran or was clipped away, 0 when a lock failed or its
// arguments were refused.
#pragma once

int BltObjectMirror(int x, int y, int mode, int object, int left, int top, int right, int bottom);
int BltObjectChannels(int x, int y, int keepR, int keepG, int keepB, int object, int left, int top, int right,
                      int bottom);
int BltObjectBright(int x, int y, float factor, int object, int left, int top, int right, int bottom);
int BltObjectBrightRgb(int x, int y, float factorR, float factorG, float factorB, int object, int left, int top,
                       int right, int bottom);
int BltObjectDarken(int x, int y, int level, int object, int left, int top, int right, int bottom);
int BltObjectDarkenRgb(int x, int y, int levelR, int levelG, int levelB, int object, int left, int top, int right,
                       int bottom);
int BltObjectGrey(int x, int y, int object, int left, int top, int right, int bottom);
int BltObjectSmooth(int x, int y, int object, int left, int top, int right, int bottom);
int BltObjectBlur(int x, int y, int k, int object, int left, int top, int right, int bottom);
