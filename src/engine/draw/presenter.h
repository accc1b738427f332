// PresentFrame, the scene transitions and the picture-scroll viewer.
#pragma once
#include <cstdint>

struct TransitionState {
  int32_t Type = 0;       // 0 tile fade, 1..12 snapshot wipes, 13 pause
  int32_t Counter = 0;    // 0 = no transition
  int32_t Direction = 0;  // +1 covering, -1 revealing, 0 none
  int32_t Length = 0;
  int32_t PatternObject = 0;
};
extern TransitionState Transition;

struct ScrollViewerState {
  int32_t On = 0;
  int32_t Picture = 0;
  int32_t Tiles = 0;
  int32_t PictureHeight = 0;
  float Scroll = 0.0f;
  float TileX = 0.0f, TileY = 0.0f;
};
extern ScrollViewerState ScrollViewer;

void PresentFrame();
void SetWaitVBlank(int flag);
void CaptureScreen(int object, int left, int top, int right, int bottom);
void StartTransitionOut();
void StartTransitionIn();
void LoadTransitionPattern(const char* file);
void LoadScrollViewer(const char* pictureFile, const char* tileFile, int pictureHeight);
void ToggleScrollViewer();
