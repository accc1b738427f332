// The SDL backend's cursor and input method: the cursor shown or hidden (by
// the program and over the window), confined, moved; text input on or off.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {
bool g_cursorShown = true;
bool g_windowCursor = true;
// The confinement as the game asked for it, and whether a box holds it off.
bool g_clipped = false;
SDL_Rect g_clip{};
bool g_boxUp = false;
bool g_boxHere = false;
bool g_grabHeldOff = false;

void ApplyClip() {
  SDL_Window* window = sdl::MainSdlWindow();
  if (window == nullptr) return;
  const bool grab = g_clipped && !g_boxUp;
  SDL_SetWindowMouseRect(window, grab ? &g_clip : nullptr);
  SDL_SetWindowMouseGrab(window, grab && !g_grabHeldOff ? SDL_TRUE : SDL_FALSE);
}

void ApplyCursor() {
  if (sdl::VideoUp()) SDL_ShowCursor((g_cursorShown && g_windowCursor) || g_boxHere ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

void ShowCursor(bool show) {
  g_cursorShown = show;
  if (show) g_windowCursor = true;
  ApplyCursor();
}

void SetWindowCursorVisible(bool visible) {
  g_windowCursor = visible;
  ApplyCursor();
}

bool ClipCursor(int left, int top, int right, int bottom) {
  if (sdl::MainSdlWindow() == nullptr) return false;
  g_clip = SDL_Rect{left, top, right - left, bottom - top};
  g_clipped = true;
  ApplyClip();
  return true;
}

bool ReleaseCursorClip() {
  g_clipped = false;
  ApplyClip();
  return true;
}

bool SetCursorPos(int x, int y) {
  if (sdl::MainSdlWindow() == nullptr) return false;
  SDL_WarpMouseInWindow(sdl::MainSdlWindow(), x, y);
  return true;
}

namespace sdl {
void SetCursorBoxUp(bool up, bool inThisProcess) {
  g_boxUp = up;
  g_boxHere = up && inThisProcess;
  ApplyClip();
  ApplyCursor();
}

void HoldPointerGrabOff(bool off) {
  if (off == g_grabHeldOff) return;
  g_grabHeldOff = off;
  ApplyClip();
}
}  // namespace sdl

void SetImeEnabled(bool enabled) {
  if (!sdl::VideoUp()) return;
  if (enabled)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace plat
