// The SDL backend's main window: SDL's video start, the one full-screen
// window on the player's output, its showing, destruction and raising, the
// screen size, and the backend's release at exit.
#include <SDL.h>
#include <SDL_syswm.h>
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/present/display_rules.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"
#include "platform/system/timing_trace.h"
#include "platform/visible_text.h"

namespace plat {
namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  WindowHandle handle = 0;
  std::string failure;
  bool videoUp = false;
  bool unseen = false;              // the display cannot be drawn on: the game is to end
  bool unseenEvenWithABox = false;  // nothing can be seen, a box neither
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

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : nullptr;
}

// "DISPLAY=:1, WAYLAND_DISPLAY=wayland-1", as the environment names them.
std::string NamedDisplays() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = Env(name))
      named += (named.empty() ? "" : ", ") + std::string(name) + "=" + VisibleName(value);
  return named;
}

// A wait on the display, bounded by kDisplayAnswerMs; its line where the
// bound runs out says what was waited for.
struct AnswerWait {
  explicit AnswerWait(const std::string& what)
      : wait(what + " has not answered in " + std::to_string(sdl::kDisplayAnswerMs / 1000) + " s",
             sdl::kDisplayAnswerMs) {}
  sdl::DisplayWait wait;
};

// What to do where no display answers, after the reason.
constexpr const char* kDesktopAdvice =
    "start the game from a running desktop, or set DISPLAY (an X server's, as \":0\") or WAYLAND_DISPLAY (a "
    "compositor's socket) to the display of one";

// The runtime folder a login session is given, for the advice where
// XDG_RUNTIME_DIR is missing.
std::string SessionRuntimeFolder() { return "/run/user/" + std::to_string(::getuid()); }

// Why the X display DISPLAY names cannot be reached: it names no display,
// or no server listens at its local socket (abstract or in /tmp/.X11-unix).
// Empty when one listens, or when that cannot be told (a display on another
// host, no descriptor free).
std::string XDisplayTrouble(const char* display) {
  const std::string named = "DISPLAY=" + VisibleName(display);
  const std::string noName =
      named + " names no X display (one is named as \":0\", or as \"host:0\" for another machine's)";
  const char* colon = std::strrchr(display, ':');
  if (colon == nullptr) return noName;
  const std::string host(display, colon - display);
  char* end = nullptr;
  const long number = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || number < 0 || number > 65535 || (*end != 0 && *end != '.')) return noName;
  if (!host.empty() && host != "unix") return "";
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&at), size) == 0;
    ::close(fd);
    if (connected) return "";
  }
  return "nothing answers at " + named + " (no X server runs there)";
}

// A reason and what to do about it, said as "reason: advice".
struct Trouble {
  std::string reason, advice;
  bool Empty() const { return reason.empty(); }
  std::string Said() const { return reason + ": " + advice; }
};

// Where libwayland cannot even look for a compositor's socket: its name is
// one in XDG_RUNTIME_DIR, and that is unset or no full path. Told before any
// connection is tried, which would have libwayland print its own line.
Trouble WaylandSocketUnreachable() {
  const char* wayland = Env("WAYLAND_DISPLAY");
  const char* runtime = Env("XDG_RUNTIME_DIR");
  if ((wayland != nullptr && wayland[0] == '/') || (runtime != nullptr && runtime[0] == '/')) return {};
  const std::string folder = runtime == nullptr ? "XDG_RUNTIME_DIR is not set"
                                                : "XDG_RUNTIME_DIR=" + VisibleName(runtime) + " is no full path";
  const std::string set = "set XDG_RUNTIME_DIR to the session's runtime folder (as " + SessionRuntimeFolder() + ")";
  if (wayland != nullptr)
    return {"WAYLAND_DISPLAY=" + VisibleName(wayland) + " names a socket in XDG_RUNTIME_DIR, but " + folder,
            set + ", or WAYLAND_DISPLAY to the socket's full path"};
  return {std::string(runtime == nullptr ? "neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR is set"
                                         : "WAYLAND_DISPLAY is not set and " + folder) +
              " (a compositor's socket is looked for in that folder)",
          "start the game from a running Wayland desktop, or " + set +
              " and WAYLAND_DISPLAY to the socket of its "
              "compositor"};
}

// Where every display the environment names has nothing that answers: what
// to say of them. Empty where one answers, or where that cannot be told.
std::string NothingAnswers() {
  const char* x11 = Env("DISPLAY");
  const char* wayland = Env("WAYLAND_DISPLAY");
  std::string said;
  if (x11 != nullptr) {
    said = XDisplayTrouble(x11);
    if (said.empty()) return "";
  }
  std::string advice = kDesktopAdvice;
  if (wayland != nullptr) {
    const Trouble unreachable = WaylandSocketUnreachable();
    if (!unreachable.Empty()) {
      said += (said.empty() ? "" : ", and ") + unreachable.reason;
      advice = unreachable.advice + ", or " +
               (x11 != nullptr ? "set DISPLAY to a running X server's display" : kDesktopAdvice);
    } else if (wl_display* display = wl_display_connect(nullptr); display != nullptr) {
      wl_display_disconnect(display);
      return "";
    } else {
      said += (said.empty() ? "" : ", and ") + std::string("nothing answers at WAYLAND_DISPLAY=") +
              VisibleName(wayland) + " (no Wayland compositor runs there)";
    }
  }
  return said.empty() ? "" : said + ": " + advice;
}

// SDL's video drivers, as its list names them: "x11, wayland, ...".
std::string SdlVideoDrivers() {
  std::string list;
  for (int i = 0, n = SDL_GetNumVideoDrivers(); i < n; ++i)
    if (const char* name = SDL_GetVideoDriver(i)) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// Where SDL_VIDEODRIVER (a name, or names between commas) names none of
// SDL's drivers: what to say. Empty where one of its names is SDL's.
std::string UnknownDriver(const char* named) {
  const std::string_view names(named);
  for (size_t from = 0; from <= names.size();) {
    const size_t comma = std::min(names.find(',', from), names.size());
    const std::string one(names.substr(from, comma - from));
    for (int i = 0, n = SDL_GetNumVideoDrivers(); i < n && !one.empty(); ++i)
      if (const char* name = SDL_GetVideoDriver(i); name != nullptr && SDL_strcasecmp(name, one.c_str()) == 0)
        return "";
    from = comma + 1;
  }
  return "SDL_VIDEODRIVER=" + VisibleName(named) + " names no video driver SDL has (it has " + SdlVideoDrivers() +
         "): set SDL_VIDEODRIVER to one of them, or unset it to let SDL choose";
}

// Where SDL's start failed for no reason told above: the driver that did not
// start, SDL's own word, and the drivers there are. named is the driver
// SDL_VIDEODRIVER names; x11Only where the X11 driver was SDL's one choice
// (no compositor's socket can be looked for).
std::string DriverFailed(const char* named, bool x11Only) {
  const std::string sdlSays = std::string(" (SDL: ") + SDL_GetError() + ")";
  const std::string displays = NamedDisplays();
  if (named != nullptr)
    return "SDL's " + VisibleName(named) + " video driver did not start" +
           (displays.empty() ? std::string() : " on " + displays) + sdlSays +
           ": set SDL_VIDEODRIVER to another of SDL's drivers (" + SdlVideoDrivers() +
           "), or unset it to let SDL choose";
  if (x11Only)
    return "SDL's x11 video driver could not open " + displays + sdlSays +
           ": check that the X server there runs and lets this user connect (xhost), or " + kDesktopAdvice;
  const std::string reach =
      ": check that the display's server runs and lets this user connect (xhost, for an X "
      "server), or ";
  return "none of SDL's video drivers (" + SdlVideoDrivers() + ") could open " + displays + sdlSays + reach +
         kDesktopAdvice;
}

// Whether SDL, left to its own choice or named so, starts its Wayland driver.
bool WaylandWanted(const char* driver) {
  if (driver != nullptr) return std::strcmp(driver, "wayland") == 0;
  return Env("WAYLAND_DISPLAY") != nullptr && Env("DISPLAY") == nullptr;
}

// Before SDL's Wayland driver starts: a compositor it cannot start on is
// said as such. No socket it can look for, nothing answering the socket,
// and (SDL 2.26 crashes in its start there) no seat among the compositor's
// globals. Empty when it can.
std::string WaylandUnfit() {
  if (const Trouble unreachable = WaylandSocketUnreachable(); !unreachable.Empty()) return unreachable.Said();
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    const char* wayland = Env("WAYLAND_DISPLAY");
    if (wayland == nullptr)
      return "WAYLAND_DISPLAY is not set, and nothing answers at wayland-0, the socket taken then (no Wayland "
             "compositor runs there): start the game from a running Wayland desktop, or set WAYLAND_DISPLAY to "
             "the socket of one";
    return "nothing answers at WAYLAND_DISPLAY=" + VisibleName(wayland) +
           " (no Wayland compositor runs there): start the game from a running desktop, or set WAYLAND_DISPLAY "
           "to the socket of one";
  }
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  static constexpr wl_registry_listener kListener{
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &kListener, &seat);
  bool answered = false;
  {
    const AnswerWait wait("the compositor at " + NamedDisplays());
    answered = wl_display_roundtrip(display) >= 0;
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered)
    return "the compositor at " + NamedDisplays() +
           " closed the connection: start the game again, or from another desktop (an X display, through DISPLAY)";
  if (!seat)
    return "the compositor at " + NamedDisplays() +
           " offers no seat (no keyboard, no pointer) to play with: start the game on a compositor with a keyboard, "
           "or on an X display (through DISPLAY)";
  return "";
}

// The display the window goes full-screen on where SDL names one (its X11
// driver): the one where the player is (sdl::PlayersPoint).
int PlayersDisplay() {
  SDL_Point at{0, 0};
  if (!sdl::PlayersPoint(&at)) SDL_GetGlobalMouseState(&at.x, &at.y);
  return std::max(sdl::DisplayAt(at), 0);
}

// On SDL's Wayland driver the window asks for full-screen on no output of
// its own choice, once shown: it stays on the output the compositor put it
// on as a new window (the focused one). SDL would name an output (display
// 0's where it knows of no other), and a compositor follows that name; one
// asked before the window is mapped may take its first output (mutter
// does). The xdg_toplevel request set_fullscreen with a null output.
void AskFullScreenWhereTheCompositorPuts(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      info.info.wl.xdg_toplevel == nullptr)
    return;
  constexpr uint32_t kSetFullscreen = 11;  // xdg_toplevel.set_fullscreen, its number in xdg-shell
  wl_proxy_marshal(reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel), kSetFullscreen, nullptr);
  wl_surface_commit(info.info.wl.surface);
  const AnswerWait wait("the compositor at " + NamedDisplays());
  wl_display_roundtrip(info.info.wl.display);
}

}  // namespace

namespace sdl {

SDL_Window* MainSdlWindow() { return W().window; }
void SetWindowDestroyHook(void (*hook)()) { W().destroyHook = hook; }
bool VideoUp() { return W().videoUp; }

bool StartVideo() {
  if (W().videoUp) return true;
  const char* driver = Env("SDL_VIDEODRIVER");
  const char* x11 = Env("DISPLAY");
  const char* wayland = Env("WAYLAND_DISPLAY");
  if (driver == nullptr && x11 == nullptr && wayland == nullptr) {
    W().failure = std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set: ") + kDesktopAdvice;
    return false;
  }
  if (driver != nullptr) {
    std::string named = UnknownDriver(driver);
    if (named.empty() && SDL_strcasecmp(driver, "x11") == 0 && x11 == nullptr)
      named =
          "SDL_VIDEODRIVER=x11 names SDL's X11 driver, but DISPLAY is not set: set DISPLAY to a running X "
          "server's display (as \":0\"), or unset SDL_VIDEODRIVER to let SDL choose";
    if (!named.empty()) {
      W().failure = "cannot open the display: " + named;
      return false;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // The process's own handlers end the game (StartProcess); SDL's would
  // only queue a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A full-screen window needs no decorations: libdecor is not loaded
  // (where it finds no plugin, SDL 2.26 leaves the window with no role, and
  // nothing of it is ever shown). SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=1 still has it.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
  // Where no compositor's socket can be looked for, SDL's probe for one
  // would only have libwayland say so on stderr: the X display is SDL's
  // one choice, and with none named the reason is said here.
  bool x11Only = false;
  if (driver == nullptr) {
    if (const Trouble unreachable = WaylandSocketUnreachable(); !unreachable.Empty()) {
      if (x11 == nullptr) {
        W().failure = "cannot open the display: " + unreachable.Said();
        return false;
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
      x11Only = true;
    }
  }
  if (WaylandWanted(driver)) {
    if (const std::string unfit = WaylandUnfit(); !unfit.empty()) {
      W().failure = "cannot open the display: " + unfit;
      return false;
    }
  }
  int started = 0;
  {
    const AnswerWait wait("the display at " + NamedDisplays());
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
  }
  if (started != 0) {
    const int shortage = DescriptorShortage();
    const std::string nothing = shortage == 0 ? NothingAnswers() : "";
    W().failure =
        std::string("cannot open the display: ") +
        (!nothing.empty() ? nothing
         : shortage != 0  ? std::string("the process has no descriptor free for the display's connection (") +
                               std::strerror(shortage) + "): start the game with more files allowed open (ulimit -n)"
                         : DriverFailed(driver, x11Only));
    SDL_Quit();
    return false;
  }
  // When the display named in DISPLAY or WAYLAND_DISPLAY cannot be opened SDL
  // may fall back to a driver that shows nothing: the game would run unseen.
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!VideoDriverAccepted(chosen != nullptr ? chosen : "", driver)) {
    const std::string named = "cannot open the display (" + NamedDisplays() + "): ";
    const std::string offered = std::string("SDL offers only its \"") + (chosen != nullptr ? chosen : "") +
                                "\" video driver, which shows no window";
    if (const int shortage = DescriptorShortage(); shortage != 0)
      W().failure = named + std::strerror(shortage) + " (" + offered +
                    "): start the game with more files allowed open (ulimit -n)";
    else if (const std::string nothing = NothingAnswers(); !nothing.empty())
      W().failure = "cannot open the display: " + nothing;
    else
      W().failure = named + offered + ": check that the display's server runs and lets this user connect (xhost), or " +
                    kDesktopAdvice + " (SDL_VIDEODRIVER names a driver to use one anyway)";
    SDL_Quit();
    return false;
  }
  SetWakeEventType(SDL_RegisterEvents(1));
  W().videoUp = true;
  NoteStartupPhase("video started", chosen);
  return true;
}

int DisplayAt(SDL_Point at) {
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&at, &bounds)) return i;
  }
  return -1;
}

bool DriverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

void NoteDisplayUnusable(const std::string& reason, bool evenWithABox) {
  W().failure = "cannot draw on the display: " + reason;
  W().unseen = true;
  W().unseenEvenWithABox = evenWithABox;
}

void QuitIfUnseen(bool boxUp) {
  if (!W().unseen || (boxUp && !W().unseenEvenWithABox)) return;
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
    if (DriverIs("wayland")) {
      AskFullScreenWhereTheCompositorPuts(window);
    } else {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  }
}

bool BoxInGameWindow() {
  if (DriverIs("wayland")) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return DriverIs("x11") && wayland != nullptr && *wayland != 0;
}

// How long a window manager is given to hand the focus back once a box has gone.
constexpr int kFocusBackMs = 600;

void TakeFocusBack() {
  if (W().window == nullptr) return;
  if (!WindowManagerRuns(W().window)) {
    SDL_SetWindowInputFocus(W().window);
  } else if ((SDL_GetWindowFlags(W().window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
    KeepFullScreen();  // the focus came back while the box was still up
  } else {
    // A window manager may give the focus to none of the windows (awesome
    // keeps it on a window of its own): the window asks for it then.
    LookForFocusAfter(kFocusBackMs);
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
  // High-DPI: on a scaled output the window's buffers are of the output's
  // pixels, not of its logical size enlarged by the compositor.
  // Resizable: a window of one size (SDL gives it the same least and most
  // size) is floated by a tiling window manager (i3) or compositor, not
  // made a tile.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  int at = 0;
  const int display = sdl::DriverIs("wayland") ? 0 : PlayersDisplay();
  if (sdl::DriverIs("wayland")) {
    // Made as a window, full-screen once shown, where the compositor puts
    // it (AskFullScreenWhereTheCompositorPuts).
    at = SDL_WINDOWPOS_UNDEFINED;
  } else {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    at = SDL_WINDOWPOS_UNDEFINED_DISPLAY(display);
  }
  SDL_DisplayMode mode;
  int w = 640, h = 480;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    w = mode.w;
    h = mode.h;
  }
  {
    const AnswerWait wait("the display at " + NamedDisplays());
    W().window = SDL_CreateWindow(title, at, at, w, h, flags);
  }
  if (W().window == nullptr) {
    W().failure = std::string("cannot create the window: ") + SDL_GetError();
    return 0;
  }
  if (sdl::DriverIs("x11")) sdl::DropTransientFor(W().window);
  sdl::WatchFullScreenTaken([] { sdl::HoldPointerGrabOff(true); });
  W().handle = 1;
  internal::SetMainWindow(W().handle, proc);
  // The title's help line is drawn in those faces too: said at the start,
  // not only with a box.
  sdl::SayMissingFontsOnce();
  NoteStartupPhase("window made");
  return W().handle;
}

const char* WindowFailureReason() { return W().failure.empty() ? nullptr : W().failure.c_str(); }

void ShowMainWindow(WindowHandle window, int) {
  if (W().window == nullptr || window != W().handle) return;
  {
    // SDL's Wayland driver waits here for the compositor's first configure.
    const AnswerWait wait("the display at " + NamedDisplays() + ", asked to show the window,");
    SDL_ShowWindow(W().window);
    SDL_RaiseWindow(W().window);
  }
  // On SDL's Wayland driver full-screen is asked for once the compositor
  // has put the window on an output (FollowCompositor).
  if (sdl::DriverIs("x11")) sdl::HoldToPlayersMonitor(W().window);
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

// The size of the display the window is on (display 0 before there is one).
int ScreenWidth() {
  SDL_DisplayMode mode;
  const int display = W().window != nullptr ? std::max(SDL_GetWindowDisplayIndex(W().window), 0) : 0;
  return W().videoUp && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.w : 640;
}

int ScreenHeight() {
  SDL_DisplayMode mode;
  const int display = W().window != nullptr ? std::max(SDL_GetWindowDisplayIndex(W().window), 0) : 0;
  return W().videoUp && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.h : 480;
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
