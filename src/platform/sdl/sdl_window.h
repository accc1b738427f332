// What the SDL backend's services share: the main SDL window (the video
// backend creates its renderer and texture on it), the start of SDL's video,
// events and joystick subsystems (other subsystems, audio, are started by
// their own backends with SDL_InitSubSystem), and the hand-overs between the
// window, event, joystick and lock-file services. Not for engine code.
#pragma once
#include <SDL.h>

#include <string>

namespace plat::sdl {

// nullptr before CreateMainWindow and after the window is destroyed.
SDL_Window* MainSdlWindow();
// Called just before the SDL window is destroyed, so that the renderer made
// on it can be released first.
void SetWindowDestroyHook(void (*hook)());

// ---- Clock service (clock.cpp) -------------------------------------------------
// A present paced by the display's vertical sync stands for this frame's tick.
void NoteFramePaced();

// ---- Window service (window.cpp) -----------------------------------------------
// Starts SDL's video once; false (with the reason kept for WindowFailureReason)
// when no display can be opened.
bool StartVideo();
bool VideoUp();
// Brings the main window to the front (a second start asked for it).
void RaiseMainWindow();

// ---- Event service (events.cpp) ----------------------------------------------------
// The event type registered to wake a waiting main thread.
void SetWakeEventType(Uint32 type);
// One SDL event into window messages.
void HandleEvent(const SDL_Event& e);
// The activation state the focus events are compared against.
void MarkActive(bool active);

// ---- Lock file service (lock_file.cpp) -------------------------------------------
// True once per raise request that a second start sent.
bool TakeRaiseRequest();

// ---- Joystick service (joystick.cpp) ------------------------------------------------
void CloseJoysticks();

}  // namespace plat::sdl
