// The SDL window of the main window, for the SDL video backend: it creates
// its renderer and texture on this window. SDL's video, events and joystick
// subsystems are started by the window's creation; other subsystems (audio)
// are started by their own backends with SDL_InitSubSystem.
#pragma once
#include <SDL.h>

namespace plat::sdl {

// nullptr before CreateMainWindow and after the window is destroyed.
SDL_Window* MainSdlWindow();
// Called just before the SDL window is destroyed, so that the renderer made
// on it can be released first.
void SetWindowDestroyHook(void (*hook)());

}  // namespace plat::sdl
