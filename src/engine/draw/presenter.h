// PresentFrame and the scene transitions.
#pragma once
#include <cstdint>

struct TransitionState {
  int32_t Type = 0;
  int32_t Counter = 0;
  int32_t Direction = 0;  // +1 covering, -1 revealing, 0 none
  int32_t Length = 0;
};
extern TransitionState Transition;

void PresentFrame();
void SetWaitVBlank(int flag);
void CaptureScreen(int object, int left, int top, int right, int bottom);
