// The main window's procedure: messages into the SystemState input fields,
// ESC and 'S', the close and destroy sequence, the cursor of full-screen
// mode, the MIDI loop point; text-input and Alt-key switches.
#pragma once
#include <cstdint>

#include "platform/system.h"

struct WindowOriginPoint {
  int32_t x = 0, y = 0;
};
extern WindowOriginPoint WindowOrigin;
extern int32_t TextInputMode;  // 0/1
extern int32_t AltKeyMode;     // 0 swallow system keys, 1 handle them, 2 handle all but Alt

// The game's pause flags that 'S' works on; the game points these at its
// GameState fields (Paused, ContinuePrompt). Both must be set: 'S' with one
// unset stops the program (start_hooks.h).
struct PauseLinkRecord {
  int32_t* Paused = nullptr;
  const int32_t* ContinuePrompt = nullptr;
};
extern PauseLinkRecord PauseLink;

intptr_t WndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void OnKeyDown(int key);
void OnAppActivate(int flag);
void BeginTextInput();
void EndTextInput();
void SetAltKeyMode(int mode);
// Text input, Alt-key mode and window origin back to the start of a run.
void ResetWindowProcState();
