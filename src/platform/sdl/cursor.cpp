// The SDL backend's cursor and input method: the cursor shown or hidden (by
// the program and over the window), confined, moved; text input on or off.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {
bool g_cursorShown = true;
bool g_windowCursor = true;

void ApplyCursor() {
  if (sdl::VideoUp()) SDL_ShowCursor(g_cursorShown && g_windowCursor ? SDL_ENABLE : SDL_DISABLE);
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
  SDL_Rect r{left, top, right - left, bottom - top};
  SDL_SetWindowMouseRect(sdl::MainSdlWindow(), &r);
  SDL_SetWindowMouseGrab(sdl::MainSdlWindow(), SDL_TRUE);
  return true;
}

bool ReleaseCursorClip() {
  if (sdl::MainSdlWindow() == nullptr) return true;
  SDL_SetWindowMouseRect(sdl::MainSdlWindow(), nullptr);
  SDL_SetWindowMouseGrab(sdl::MainSdlWindow(), SDL_FALSE);
  return true;
}

bool SetCursorPos(int x, int y) {
  if (sdl::MainSdlWindow() == nullptr) return false;
  SDL_WarpMouseInWindow(sdl::MainSdlWindow(), x, y);
  return true;
}

void SetImeEnabled(bool enabled) {
  if (!sdl::VideoUp()) return;
  if (enabled) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace plat
