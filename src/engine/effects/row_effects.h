// Row effects: an object drawn one row (or one tile) at a time through
// BltObject / BltObjectOpaque, each row shifted, repeated, skipped or moved.
// They move whole rows only, so they work at any pixel depth, clipped to
// ClipRect like every object draw. The animated ones keep one state each.
#pragma once

void WaveRows(int x, int y, int amplitude, int rowsPerDegree, float speed, int n, int srcLeft, int srcTop, int srcRight,
              int srcBottom, int alternate);
void ScrollTiles(float speedX, float speedY, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void WaveScrollRows(int x, int y, int amplitude, int rowsPerDegree, float waveSpeed, float scrollSpeed, int n,
                    int srcLeft, int srcTop, int srcRight, int srcBottom);
void WaveTileRows(int top, int bottom, int amplitude, int rowsPerDegree, float waveSpeed, float scrollSpeed, int n,
                  int srcLeft, int srcTop, int srcRight, int srcBottom);
void RepeatRows(int x, int y, int step, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void SkipRows(int x, int y, int gap, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void JitterRows(int x, int y, int amount, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void RollRows(int x, int y, int direction, float speed, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);

// The effects' animation state, exposed so tests can start from a known phase.
struct RowEffectState {
  float wavePhase = 0.0f;
  int waveSign = 1;
  float tileOffsetX = 0.0f, tileOffsetY = 0.0f;
  float waveScrollPhase = 0.0f, waveScrollScroll = 0.0f;
  float waveTilePhase = 0.0f, waveTileScroll = 0.0f;
  float rollPhase = 0.0f;
};
extern RowEffectState RowEffects;
