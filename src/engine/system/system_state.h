// SystemState: the engine's state record, one global for the whole run.
#pragma once
#include <cstdint>

struct SystemStateRecord {
  intptr_t MainWindow = 0;  // platform window handle; 0 = none
  int32_t MouseX = 0, MouseY = 0;
  int32_t PrevMouseX = 0, PrevMouseY = 0;
  int32_t MouseDX = 0, MouseDY = 0;
  int32_t LeftButton = 0, RightButton = 0;
  int32_t LeftPressLatch = 0, RightPressLatch = 0;
  int32_t LeftClick = 0, RightClick = 0;
  int32_t LeftDoubleClick = 0, RightDoubleClick = 0;
  int32_t TextClick = 0;
  int32_t ButtonHeld = 0;
  int32_t LastButton = 0;
  int32_t LastKey = 0;
  int32_t KeyLatch = 0;
  int32_t ViewerKey = 0;
  int32_t TextKey = 0;
  int32_t ShiftToggle = 0;
  float FrameDelta = 0.0f;
  int32_t Blink = 1;
  intptr_t InstanceMutex = 0;
  int32_t Active = 0;
  int32_t SceneId = 0;
  int32_t NextSceneId = 0;
  int32_t PrevSceneId = 0;
  int32_t SceneEntered = 0;
  int32_t WatchedKey = 0, WatchedKeyReleases = 0;
  int32_t FullScreen = 1;
  int32_t CloseState = 0;  // 0 running, 1 close received, 2 shut down
  int32_t CursorShown = 1;
  int32_t MessageBoxUp = 0;
  int32_t CursorClipped = 0;
  char DataFolder[256] = {};
};

extern SystemStateRecord SystemState;
// SystemState back to its start values (a new run in the same process).
void ResetSystemState();
