// Screen effects on 16-bit surfaces: software effects that rework a
// rectangle of the back buffer in place after the scene has drawn it
// (rising blur, four-neighbour blur, pixel zooms, circular mosaic, noise).
// Each returns 1 when it ran (also when nothing of the rectangle lies on the
// screen), 0 when a surface could not be locked or the arguments were refused.
#pragma once
#include <cstdint>

int RisingBlur(int x, int y, int w, int h);
int RisingBlurFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h);
int Blur4(int x, int y, int w, int h);
int Blur4Fade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h);
int Zoom2x(int x, int y, int w, int h, int sparse);
int Zoom4x(int x, int y, int w, int h, int sparse);
int CircleMosaic(int cx, int cy, int radius, int cell);
int Noise(int shift, int x, int y, int w, int h);
int ChannelNoise(int addRed, int addGreen, int addBlue, int shift, int x, int y, int w, int h);

// Each effect's own place in RandomTable (and the rising blurs' run
// counters); exposed so tests can start from a known state.
struct ScreenEffectCursors {
  int risingCursor = 0, risingRun = 0;
  int risingFadeCursor = 0, risingFadeRun = 0;
  int noiseCursor = 0;
  int channelNoiseCursor = 0;
};
extern ScreenEffectCursors ScreenEffects16;
