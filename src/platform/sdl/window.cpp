// The SDL backend's main window: SDL's video start, the one full-screen
// window, its showing, destruction and raising, the screen size, and the
// backend's release at exit.
#include <SDL.h>
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/present/display_rules.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"
#include "platform/system/timing_trace.h"

namespace plat {
namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  WindowHandle handle = 0;
  std::string failure;
  bool videoUp = false;
  bool unseen = false;  // the display cannot be drawn on: the game is to end
  void (*destroyHook)() = nullptr;
};

WindowState& W() {
  static WindowState state;
  return state;
}

// SDL tries each display driver in turn and keeps no reason of the system's
// when they fail. The one that makes every one of them fail while the
// display itself is fine is a process out of descriptors: a display
// connection takes a few (the X11 driver two connections, more for its
// extensions). The errno when fewer than that are free, else 0. Asked with
// SDL still up, as it was when its drivers were tried.
int DescriptorShortage() {
  constexpr int kDisplayNeeds = 4;
  int held[kDisplayNeeds];
  int n = 0, error = 0;
  for (; n < kDisplayNeeds; ++n) {
    held[n] = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (held[n] < 0) {
      error = errno;
      break;
    }
  }
  for (int i = 0; i < n; ++i) ::close(held[i]);
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM ? error : 0;
}

}  // namespace

namespace sdl {

SDL_Window* MainSdlWindow() { return W().window; }
void SetWindowDestroyHook(void (*hook)()) { W().destroyHook = hook; }
bool VideoUp() { return W().videoUp; }

bool StartVideo() {
  if (W().videoUp) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((driver == nullptr || *driver == 0) && (x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
    W().failure = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
    const int shortage = DescriptorShortage();
    W().failure = std::string("cannot open the display: ") + SDL_GetError() +
                  (shortage != 0 ? std::string(": ") + std::strerror(shortage) : std::string());
    return false;
  }
  // When the display named in DISPLAY or WAYLAND_DISPLAY cannot be opened SDL
  // may fall back to a driver that shows nothing: the game would run unseen.
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!VideoDriverAccepted(chosen != nullptr ? chosen : "", driver)) {
    const std::string named = std::string("cannot open the display (") +
                              (x11 != nullptr ? "DISPLAY=" + std::string(x11) : "") +
                              (x11 != nullptr && wayland != nullptr ? ", " : "") +
                              (wayland != nullptr ? "WAYLAND_DISPLAY=" + std::string(wayland) : "") + "): ";
    const std::string offered = std::string("SDL offers only its \"") + (chosen != nullptr ? chosen : "") +
                                "\" video driver, which shows no window";
    if (const int shortage = DescriptorShortage(); shortage != 0)
      W().failure = named + std::strerror(shortage) + " (" + offered + ")";
    else
      W().failure = named + offered + " (SDL_VIDEODRIVER names a driver to use one anyway)";
    SDL_Quit();
    return false;
  }
  SetWakeEventType(SDL_RegisterEvents(1));
  W().videoUp = true;
  NoteStartupPhase("video started", chosen);
  return true;
}

bool DriverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

void NoteDisplayUnusable(const std::string& reason) {
  W().failure = "cannot draw on the display: " + reason;
  W().unseen = true;
}

void QuitIfUnseen() {
  if (!W().unseen) return;
  W().unseen = false;
  PostQuitMessage(1);
}

void KeepFullScreen() {
  SDL_Window* window = W().window;
  if (window == nullptr) return;
  HoldPointerGrabOff(false);
  if (DriverIs("x11")) {
    if (FullScreenTaken(window)) AskFullScreen(window);
  } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    // SDL's other drivers take the compositor's word for the state.
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

bool BoxInGameWindow() {
  if (DriverIs("wayland")) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return DriverIs("x11") && wayland != nullptr && *wayland != 0;
}

void TakeFocusBack() {
  if (W().window == nullptr) return;
  if (!WindowManagerRuns(W().window)) {
    SDL_SetWindowInputFocus(W().window);
  } else if ((SDL_GetWindowFlags(W().window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
    KeepFullScreen();  // the focus came back while the box was still up
  }
}

void RaiseMainWindow() {
  if (W().window == nullptr) return;
  SDL_RestoreWindow(W().window);
  SDL_ShowWindow(W().window);
  SDL_RaiseWindow(W().window);
  RaiseBox();
}

}  // namespace sdl

WindowHandle CreateMainWindow(const char* title, WindowProc proc) {
  if (!sdl::StartVideo()) return 0;
  SDL_DisplayMode mode;
  int w = 640, h = 480;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    w = mode.w;
    h = mode.h;
  }
  // Resizable: a window of one size (SDL gives it the same least and most
  // size) is floated by a tiling window manager (i3), not made a tile.
  W().window =
      SDL_CreateWindow(title, 0, 0, w, h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (W().window == nullptr) {
    W().failure = std::string("cannot create the window: ") + SDL_GetError();
    return 0;
  }
  sdl::WatchFullScreenTaken([] { sdl::HoldPointerGrabOff(true); });
  W().handle = 1;
  internal::SetMainWindow(W().handle, proc);
  NoteStartupPhase("window made");
  return W().handle;
}

const char* WindowFailureReason() { return W().failure.empty() ? nullptr : W().failure.c_str(); }

void ShowMainWindow(WindowHandle window, int) {
  if (W().window == nullptr || window != W().handle) return;
  SDL_ShowWindow(W().window);
  SDL_RaiseWindow(W().window);
  // SDL's show waits up to 100 ms for the window manager to make the
  // window full-screen: all of it where none answers (a bare X server).
  NoteStartupPhase("window shown");
  // A newly shown window is the active one; the activation is delivered now.
  sdl::MarkActive(true);
  SendMessage(window, kMsgActivateApp, 1, 0);
  // The window now lies under the cursor: it is asked for its cursor shape.
  SendMessage(window, kMsgSetCursor, static_cast<uintptr_t>(window), MakeLParam(1, static_cast<int>(kMsgMouseMove)));
}

void DestroyMainWindow(WindowHandle window) {
  if (W().window == nullptr || window != W().handle) return;
  SendMessage(window, kMsgDestroy, 0, 0);
  if (W().destroyHook) W().destroyHook();
  SDL_DestroyWindow(W().window);
  W().window = nullptr;
  W().handle = 0;
  internal::ClearMainWindow();
}

void MinimizeMainWindow(WindowHandle window) {
  if (W().window != nullptr && window == W().handle) SDL_MinimizeWindow(W().window);
}

bool IsMainWindowAlive() { return W().window != nullptr; }

int ScreenWidth() {
  SDL_DisplayMode mode;
  return W().videoUp && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 640;
}

int ScreenHeight() {
  SDL_DisplayMode mode;
  return W().videoUp && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 480;
}

void ClosePlatform() {
  sdl::CloseJoysticks();
  if (W().window) {
    if (W().destroyHook) W().destroyHook();
    SDL_DestroyWindow(W().window);
    W().window = nullptr;
  }
  if (W().videoUp) SDL_Quit();
  W().videoUp = false;
}

}  // namespace plat
