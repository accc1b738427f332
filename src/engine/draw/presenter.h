// PresentFrame, the scene transitions and the picture-scroll viewer.
#pragma once
#include <cstdint>

// The transitions by Type, numbered as the scenes write them. A wipe reveals
// the new scene from under the snapshot of the old one over Length steps; the
// tile fade covers the screen in ten.
enum TransitionType : int32_t {
  kTileFade = 0,
  kWipeThinningRows = 1,    // the snapshot's rows, every k-th row gone
  kWipeNarrowingBands = 2,  // a band every Length rows, k + 1 rows high
  kWipeShakingRows = 3,     // the thinning rows, each shifted at random
  kWipeShakingBands = 4,    // the narrowing bands, each shifted at random
  kWipeSlideUp = 5,         // the whole snapshot slides out at the top
  kWipeSlideDown = 6,
  kWipeSlideLeft = 7,
  kWipeSlideRight = 8,
  kWipeHalvesUpDown = 9,      // the top half slides up, the bottom half down
  kWipeHalvesLeftRight = 10,  // the left half slides left, the right half right
  kWipeShrinkToLeft = 11,     // the snapshot's right edge moves left
  kWipeShrinkToRight = 12,    // the snapshot's left edge moves right
  kTransitionPause = 13,      // draws nothing
};

struct TransitionState {
  int32_t Type = 0;       // a TransitionType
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
