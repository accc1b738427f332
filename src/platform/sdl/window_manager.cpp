// What the SDL backend asks of an X11 window manager that SDL does not tell:
// whether one runs, the frame it will put around a window (asked before the
// window is shown, and read once it is there: from the window manager's
// word, or from the window's place in the frame it was put in), the name a
// window manager that reads only the X conventions' name shows, and whether
// it has taken the full-screen state from a window (asked, or watched for as
// it happens). The calls go to the X library SDL has loaded, so that the game
// does not need it where SDL itself goes without (another video driver, an
// SDL that loads it only to use it); where it is not loaded, or on another
// driver, no window manager is known.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/sdl/sdl_window.h"

namespace plat::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct Xlib {
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
  decltype(&XChangeProperty) changeProperty = nullptr;
  decltype(&XQueryTree) queryTree = nullptr;
  decltype(&XGetGeometry) getGeometry = nullptr;
  decltype(&XTranslateCoordinates) translateCoordinates = nullptr;
  decltype(&Xutf8TextListToTextProperty) utf8ToTextProperty = nullptr;
  decltype(&XSetWMName) setWMName = nullptr;
  decltype(&XDeleteProperty) deleteProperty = nullptr;
  decltype(&XMoveResizeWindow) moveResizeWindow = nullptr;
  decltype(&XGetInputFocus) getInputFocus = nullptr;
  decltype(&XSetInputFocus) setInputFocus = nullptr;
  decltype(&XQueryPointer) queryPointer = nullptr;
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  bool ok = false;
};

// A function of a library SDL has loaded; false where it has none of that name.
template <class Function>
bool Take(void* lib, Function& to, const char* name) {
  to = reinterpret_cast<Function>(::dlsym(lib, name));
  return to != nullptr;
}

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* lib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return l;
    const auto take = [lib](auto& to, const char* name) { return Take(lib, to, name); };
    l.ok = take(l.internAtom, "XInternAtom") && take(l.getWindowProperty, "XGetWindowProperty") &&
           take(l.free, "XFree") && take(l.sendEvent, "XSendEvent") && take(l.flush, "XFlush") &&
           take(l.sync, "XSync") && take(l.setErrorHandler, "XSetErrorHandler") &&
           take(l.defaultRootWindow, "XDefaultRootWindow") && take(l.changeProperty, "XChangeProperty") &&
           take(l.queryTree, "XQueryTree") && take(l.getGeometry, "XGetGeometry") &&
           take(l.translateCoordinates, "XTranslateCoordinates") &&
           take(l.utf8ToTextProperty, "Xutf8TextListToTextProperty") && take(l.setWMName, "XSetWMName") &&
           take(l.deleteProperty, "XDeleteProperty") && take(l.moveResizeWindow, "XMoveResizeWindow") &&
           take(l.getInputFocus, "XGetInputFocus") && take(l.setInputFocus, "XSetInputFocus") &&
           take(l.queryPointer, "XQueryPointer") && take(l.getWindowAttributes, "XGetWindowAttributes") &&
           take(l.openDisplay, "XOpenDisplay") && take(l.closeDisplay, "XCloseDisplay");
    return l;
  }();
  return x;
}

struct Connection {
  Display* display = nullptr;
  Window window = 0, root = 0;
};

bool ConnectionOf(SDL_Window* window, Connection* c) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !X().ok || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  c->display = info.info.x11.display;
  c->window = info.info.x11.window;
  c->root = X().defaultRootWindow(c->display);
  return true;
}

// A window named by a property may be gone (a window manager that ended
// leaves its check window's id behind): the error that asking it brings is
// not SDL's, whose handler would end the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }
struct ErrorsIgnored {
  explicit ErrorsIgnored(Display* d) : display(d), before(X().setErrorHandler(IgnoreError)) {}
  ~ErrorsIgnored() {
    X().sync(display, False);
    X().setErrorHandler(before);
  }
  Display* display;
  XErrorHandler before;
};

// The 32-bit items of a property, at most `most` of them; how many were read.
int ReadLongs(const Connection& c, Window of, Atom property, Atom type, long* out, int most) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (X().getWindowProperty(c.display, of, property, 0, most, False, type, &actualType, &format, &count, &after,
                            &data) != Success)
    return 0;
  int n = 0;
  if (data != nullptr && actualType == type && format == 32) {
    for (; n < most && static_cast<unsigned long>(n) < count; ++n) out[n] = reinterpret_cast<long*>(data)[n];
  }
  if (data != nullptr) X().free(data);
  return n;
}

// The window manager's check window, when one runs: the root names it, and
// it names itself.
bool ManagerRuns(const Connection& c) {
  const Atom check = X().internAtom(c.display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const ErrorsIgnored quiet(c.display);
  long named = 0, itself = 0;
  if (ReadLongs(c, c.root, check, XA_WINDOW, &named, 1) != 1 || named == 0) return false;
  return ReadLongs(c, static_cast<Window>(named), check, XA_WINDOW, &itself, 1) == 1 && itself == named;
}

// Whether the window manager says it answers the hint or request.
bool ManagerSupports(const Connection& c, Atom what) {
  const Atom supported = X().internAtom(c.display, "_NET_SUPPORTED", True);
  if (supported == None) return false;
  long atoms[512];
  const int n = ReadLongs(c, c.root, supported, XA_ATOM, atoms, 512);
  for (int i = 0; i < n; ++i)
    if (static_cast<Atom>(atoms[i]) == what) return true;
  return false;
}

// A client message about the window to the window manager, as the EWMH
// sends a request: to the root, for the one that redirects its children.
void SendToManager(const Connection& c, Atom type, std::initializer_list<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = c.display;
  e.xclient.window = c.window;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  int i = 0;
  for (const long d : data)
    if (i < 5) e.xclient.data.l[i++] = d;
  X().sendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  X().flush(c.display);
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  Connection c;
  return ConnectionOf(window, &c) && ManagerRuns(c);
}

bool FrameToCome(SDL_Window* window, int waitMs, WindowFrame* frame) {
  Connection c;
  if (!ConnectionOf(window, &c) || !ManagerRuns(c)) return false;
  const Atom request = X().internAtom(c.display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = X().internAtom(c.display, "_NET_FRAME_EXTENTS", False);
  if (!ManagerSupports(c, request)) return false;
  SendToManager(c, request, {});
  for (const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(waitMs);;) {
    long v[4];
    if (ReadLongs(c, c.window, extents, XA_CARDINAL, v, 4) == 4) {
      *frame = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
      return true;
    }
    if (SDL_GetTicks64() >= end) return false;
    SDL_Delay(5);
  }
}

namespace {

// The frame of a window manager that does not tell it (i3 among them): the
// window's place in the top-level window it was put in, a child of the
// root; false while it is the root's child itself.
bool FrameByPlace(const Connection& c, WindowFrame* frame) {
  const ErrorsIgnored quiet(c.display);
  Window top = c.window;
  // A frame may hold the window in a window of its own in turn.
  for (int depth = 0; depth < 8; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (X().queryTree(c.display, top, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) X().free(children);
    if (parent == 0 || parent == root) break;
    top = parent;
  }
  if (top == c.window) return false;
  Window root = 0, child = 0;
  int x = 0, y = 0, left = 0, down = 0;
  unsigned int topW = 0, topH = 0, w = 0, h = 0, border = 0, depth = 0;
  if (X().getGeometry(c.display, top, &root, &x, &y, &topW, &topH, &border, &depth) == 0 ||
      X().getGeometry(c.display, c.window, &root, &x, &y, &w, &h, &border, &depth) == 0 ||
      X().translateCoordinates(c.display, c.window, top, 0, 0, &left, &down, &child) == 0)
    return false;
  *frame = {left, static_cast<int>(topW) - left - static_cast<int>(w), down,
            static_cast<int>(topH) - down - static_cast<int>(h)};
  return true;
}

}  // namespace

bool FrameNow(SDL_Window* window, WindowFrame* frame) {
  Connection c;
  if (!ConnectionOf(window, &c)) return false;
  const Atom extents = X().internAtom(c.display, "_NET_FRAME_EXTENTS", True);
  long v[4];
  if (extents != None && ReadLongs(c, c.window, extents, XA_CARDINAL, v, 4) == 4) {
    *frame = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
  }
  return ManagerRuns(c) && FrameByPlace(c, frame);
}

void NameWindow(SDL_Window* window, const std::string& utf8) {
  Connection c;
  if (!ConnectionOf(window, &c)) return;
  // WM_NAME as the X conventions type it: Latin-1 where the name is all
  // Latin-1, else compound text (SDL puts the UTF-8 bytes there typed as
  // Latin-1). _NET_WM_NAME, as SDL sets it, holds the UTF-8.
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty name{};
  if (X().utf8ToTextProperty(c.display, list, 1, XStdICCTextStyle, &name) < Success || name.value == nullptr) return;
  X().setWMName(c.display, c.window, &name);
  X().free(name.value);
  X().flush(c.display);
}

namespace {

// Whether the window's state, as the window manager keeps it, lacks the full-screen state.
bool StateLacksFullScreen(const Connection& c) {
  const Atom state = X().internAtom(c.display, "_NET_WM_STATE", True);
  const Atom full = X().internAtom(c.display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || full == None) return false;
  long atoms[32];
  const int n = ReadLongs(c, c.window, state, XA_ATOM, atoms, 32);
  for (int i = 0; i < n; ++i)
    if (static_cast<Atom>(atoms[i]) == full) return false;
  return true;
}

void (*g_fullScreenTaken)() = nullptr;

// Sees each X event of the main window as SDL hands it over, before SDL
// handles it.
int FullScreenWatch(void*, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT || e->syswm.msg == nullptr || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = e->syswm.msg->msg.x11.event;
  if (x.type != PropertyNotify || x.xproperty.state != PropertyNewValue) return 0;
  Connection c;
  if (g_fullScreenTaken == nullptr || !ConnectionOf(MainSdlWindow(), &c) || x.xproperty.window != c.window ||
      x.xproperty.atom != X().internAtom(c.display, "_NET_WM_STATE", True))
    return 0;
  if ((SDL_GetWindowFlags(MainSdlWindow()) & SDL_WINDOW_SHOWN) != 0 && ManagerRuns(c) && StateLacksFullScreen(c))
    g_fullScreenTaken();
  return 0;
}

}  // namespace

bool FullScreenTaken(SDL_Window* window) {
  Connection c;
  // Without a window manager nobody takes it; SDL's own flag is not told
  // when one does.
  return ConnectionOf(window, &c) && ManagerRuns(c) && StateLacksFullScreen(c);
}

void WatchFullScreenTaken(void (*taken)()) {
  Connection c;
  if (!ConnectionOf(MainSdlWindow(), &c) || g_fullScreenTaken != nullptr) return;
  g_fullScreenTaken = taken;
  // SDL hands each X event over as a window-manager event, to the watches
  // at once, only where these are asked for (the game's loop passes them by).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(FullScreenWatch, nullptr);
}

void AskFullScreen(SDL_Window* window) {
  Connection c;
  if (!ConnectionOf(window, &c)) return;
  // _NET_WM_STATE, add, the full-screen state, from an application.
  constexpr long kAdd = 1, kFromApplication = 1;
  SendToManager(
      c, X().internAtom(c.display, "_NET_WM_STATE", False),
      {kAdd, static_cast<long>(X().internAtom(c.display, "_NET_WM_STATE_FULLSCREEN", False)), 0, kFromApplication});
}

void AskDialogFrame(SDL_Window* window) {
  Connection c;
  if (!ConnectionOf(window, &c)) return;
  // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
  constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
  constexpr long kMove = 4, kClose = 32;               // functions
  constexpr long kBorder = 2, kTitle = 8, kMenu = 16;  // decorations
  const long hints[5] = {kFunctionsGiven | kDecorationsGiven, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  const Atom motif = X().internAtom(c.display, "_MOTIF_WM_HINTS", False);
  X().changeProperty(c.display, c.window, motif, motif, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(hints), 5);
  X().flush(c.display);
}

namespace {

struct Xrandr {
  decltype(&XRRGetMonitors) getMonitors = nullptr;
  decltype(&XRRFreeMonitors) freeMonitors = nullptr;
  bool ok = false;
};

// The RandR library SDL loads for its X11 driver; none where it has not.
const Xrandr& Randr() {
  static const Xrandr r = [] {
    Xrandr l;
    void* lib = ::dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_NOLOAD);
    l.ok = lib != nullptr && Take(lib, l.getMonitors, "XRRGetMonitors") && Take(lib, l.freeMonitors, "XRRFreeMonitors");
    return l;
  }();
  return r;
}

// The monitors that show part of the screen now, in the server's order (the
// one _NET_WM_FULLSCREEN_MONITORS counts by); the whole screen as one where
// the server names none. SDL's own list is made at its start and follows
// only monitors plugged in or out, not one turned off or given another mode.
std::vector<SDL_Rect> MonitorsOf(const Connection& c) {
  std::vector<SDL_Rect> found;
  if (Randr().ok) {
    const ErrorsIgnored quiet(c.display);
    int n = 0;
    if (XRRMonitorInfo* m = Randr().getMonitors(c.display, c.root, True, &n)) {
      for (int i = 0; i < n; ++i)
        if (m[i].width > 0 && m[i].height > 0) found.push_back({m[i].x, m[i].y, m[i].width, m[i].height});
      Randr().freeMonitors(m);
    }
  }
  if (found.empty()) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (X().getGeometry(c.display, c.root, &root, &x, &y, &w, &h, &border, &depth) != 0)
      found.push_back({0, 0, static_cast<int>(w), static_cast<int>(h)});
  }
  return found;
}

// The window's own place (its frame's aside) in the root's coordinates.
bool PlaceOf(const Connection& c, Window of, SDL_Rect* place) {
  const ErrorsIgnored quiet(c.display);
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (X().getGeometry(c.display, of, &root, &x, &y, &w, &h, &border, &depth) == 0 ||
      X().translateCoordinates(c.display, of, c.root, 0, 0, &x, &y, &child) == 0)
    return false;
  *place = {x, y, static_cast<int>(w), static_cast<int>(h)};
  return true;
}

int MonitorHolding(const std::vector<SDL_Rect>& monitors, SDL_Point at) {
  for (size_t i = 0; i < monitors.size(); ++i)
    if (SDL_PointInRect(&at, &monitors[i])) return static_cast<int>(i);
  return -1;
}

// The monitor that shows the most of the place; -1 where none shows any.
int MonitorShowingMost(const std::vector<SDL_Rect>& monitors, const SDL_Rect& place) {
  int best = -1;
  long most = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    SDL_Rect both;
    if (SDL_IntersectRect(&monitors[i], &place, &both) && static_cast<long>(both.w) * both.h > most) {
      most = static_cast<long>(both.w) * both.h;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Where the player is: the pointer, or through Xwayland (where X hears of
// the pointer only while it is over an X window, and keeps its last place
// meanwhile) the middle of the window the window manager holds active,
// where one is.
SDL_Point PlayersPointOn(const Connection& c) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != 0) {
    const Atom active = X().internAtom(c.display, "_NET_ACTIVE_WINDOW", True);
    long window = 0;
    SDL_Rect place;
    if (active != None && ManagerRuns(c) && ReadLongs(c, c.root, active, XA_WINDOW, &window, 1) == 1 && window != 0 &&
        static_cast<Window>(window) != c.window && PlaceOf(c, static_cast<Window>(window), &place))
      return {place.x + place.w / 2, place.y + place.h / 2};
  }
  Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int buttons = 0;
  X().queryPointer(c.display, c.root, &root, &child, &x, &y, &wx, &wy, &buttons);
  return {x, y};
}

// The monitor the game's window is held to, and how much longer it is
// watched there: the window manager may place a new window on another
// monitor, and take the full-screen request for a request on the monitor it
// put it on; nothing refits a window on a bare server whose monitors change.
struct MonitorHold {
  SDL_Rect monitor{};
  int index = -1;
  Uint64 heldLeft = 0, lastStep = 0, nextLook = 0, nextAsk = 0;
  std::vector<SDL_Rect> monitors;  // as last seen
  Uint64 nextCount = 0;            // when they are next looked at
  bool watching = false;
  Uint64 focusLookAt = 0;   // a look for a focus that went nowhere; 0 for none
  bool focusAsked = false;  // the window manager has been asked for it since
};
MonitorHold g_hold;

// How often the monitors are looked at for a change.
constexpr Uint64 kCountMs = 500;

bool SameMonitors(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const SDL_Rect& x, const SDL_Rect& y) {
           return SDL_RectEquals(&x, &y);
         });
}

// A window is held to its monitor for this long of the game's running after
// it is shown or the monitors change. The time the game stands still
// (stopped, or not given the processor on a loaded machine) counts for at
// most kLongestStepMs: a window manager that places the window meanwhile
// is still answered.
constexpr Uint64 kHoldMs = 3000, kLongestStepMs = 250;
// How often it is looked at meanwhile, and how long a window manager is given to answer a request.
constexpr Uint64 kHoldLookMs = 100, kHoldAskMs = 500;

bool Viewable(const Connection& c) {
  const ErrorsIgnored quiet(c.display);
  XWindowAttributes a{};
  return X().getWindowAttributes(c.display, c.window, &a) != 0 && a.map_state == IsViewable;
}

// Puts the full-screen window on the monitor: by the EWMH request where the
// window manager answers it, and by a move to it, which a window manager
// that keeps a full-screen window to the monitor it is asked to lie on
// follows (and which places it outright where none runs).
void PutOn(const Connection& c, int index, const SDL_Rect& monitor) {
  const bool manager = ManagerRuns(c);
  const Atom monitors = X().internAtom(c.display, "_NET_WM_FULLSCREEN_MONITORS", False);
  // The monitors for its top, bottom, left and right edges; from an application.
  if (manager && ManagerSupports(c, monitors)) SendToManager(c, monitors, {index, index, index, index, 1});
  X().moveResizeWindow(c.display, c.window, monitor.x, monitor.y, static_cast<unsigned int>(monitor.w),
                       static_cast<unsigned int>(monitor.h));
  X().flush(c.display);
}

void HoldTo(int index, const SDL_Rect& monitor) {
  g_hold.index = index;
  g_hold.monitor = monitor;
  g_hold.heldLeft = kHoldMs;
  g_hold.lastStep = SDL_GetTicks64();
  g_hold.nextLook = g_hold.nextAsk = 0;
}

// No window has the focus: the window manager names none active, and the
// focus is on none of the windows it manages (it may keep it on one of its own).
bool FocusNowhere(const Connection& c) {
  const Atom active = X().internAtom(c.display, "_NET_ACTIVE_WINDOW", True);
  long named = 0;
  if (active != None && ReadLongs(c, c.root, active, XA_WINDOW, &named, 1) == 1 && named != 0) return false;
  Window focus = 0;
  int revert = 0;
  X().getInputFocus(c.display, &focus, &revert);
  return focus != c.window;
}

// Asks for the focus: as the EWMH active-window request from an
// application, where the window manager answers it and may be asked (true
// then); else as the X conventions let a client that takes input set it itself.
bool AskFocus(const Connection& c, bool askManager) {
  const Atom active = X().internAtom(c.display, "_NET_ACTIVE_WINDOW", False);
  const bool asked = askManager && ManagerSupports(c, active);
  if (asked) {
    SendToManager(c, active, {1, CurrentTime});  // from an application, now
  } else {
    const ErrorsIgnored quiet(c.display);
    X().setInputFocus(c.display, c.window, RevertToParent, CurrentTime);
  }
  X().flush(c.display);
  return asked;
}

}  // namespace

bool PlayersPoint(SDL_Point* at) {
  if (!X().ok) return false;
  // Before the game's window is made: a connection of its own, to the display SDL opened.
  Display* d = X().openDisplay(nullptr);
  if (d == nullptr) return false;
  Connection c;
  c.display = d;
  c.root = X().defaultRootWindow(d);
  *at = PlayersPointOn(c);
  X().closeDisplay(d);
  return true;
}

bool PlaceOnScreen(SDL_Window* window, SDL_Rect* place) {
  Connection c;
  return ConnectionOf(window, &c) && PlaceOf(c, c.window, place);
}

void DropTransientFor(SDL_Window* window) {
  Connection c;
  if (!ConnectionOf(window, &c)) return;
  // SDL names the root as the window's owner where no client has named the
  // Motif hints before it: a tiling window manager floats a window that
  // stands for another, and keeps it above the tiles.
  X().deleteProperty(c.display, c.window, XA_WM_TRANSIENT_FOR);
  X().flush(c.display);
}

void HoldToPlayersMonitor(SDL_Window* window) {
  Connection c;
  if (!ConnectionOf(window, &c)) return;
  g_hold.watching = true;
  const std::vector<SDL_Rect> monitors = MonitorsOf(c);
  if (monitors.empty()) return;
  g_hold.monitors = monitors;
  g_hold.nextCount = SDL_GetTicks64() + kCountMs;
  const int index = std::max(0, MonitorHolding(monitors, PlayersPointOn(c)));
  HoldTo(index, monitors[static_cast<size_t>(index)]);
}

void LookForFocusAfter(int ms) {
  g_hold.focusLookAt = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 1));
  g_hold.focusAsked = false;
}

void FollowDesktop() {
  Connection c;
  if (!g_hold.watching || !ConnectionOf(MainSdlWindow(), &c)) return;
  const Uint64 now = SDL_GetTicks64();
  if (g_hold.focusLookAt != 0 && now >= g_hold.focusLookAt) {
    g_hold.focusLookAt = 0;
    // A window manager that says it answers the request may leave it
    // unanswered: where no window has the focus a while after, the window
    // takes it itself (it takes it from none).
    if ((SDL_GetWindowFlags(MainSdlWindow()) & SDL_WINDOW_INPUT_FOCUS) == 0 && Viewable(c) && FocusNowhere(c) &&
        AskFocus(c, !g_hold.focusAsked)) {
      g_hold.focusAsked = true;
      g_hold.focusLookAt = now + kHoldAskMs;
    }
  }
  if (now >= g_hold.nextCount) {
    // SDL's X11 driver tells no change of a monitor's size, nor of one
    // turned off or on: the monitors are looked at (one round trip), and
    // where they changed the window is held to the one that shows the most
    // of it still, else the player's, else the first.
    g_hold.nextCount = now + kCountMs;
    const std::vector<SDL_Rect> monitors = MonitorsOf(c);
    if (!monitors.empty() && !SameMonitors(monitors, g_hold.monitors)) {
      g_hold.monitors = monitors;
      SDL_Rect place;
      int index = PlaceOf(c, c.window, &place) ? MonitorShowingMost(monitors, place) : -1;
      if (index < 0) index = std::max(0, MonitorHolding(monitors, PlayersPointOn(c)));
      HoldTo(index, monitors[static_cast<size_t>(index)]);
    }
  }
  const Uint64 step = std::min(now - std::min(now, g_hold.lastStep), kLongestStepMs);
  g_hold.lastStep = now;
  g_hold.heldLeft -= std::min(step, g_hold.heldLeft);
  if (g_hold.heldLeft == 0 || now < g_hold.nextLook) return;
  g_hold.nextLook = now + kHoldLookMs;
  SDL_Rect place;
  // A window manager that has taken the full-screen state (the player
  // turned to another window) is left to it.
  if (!Viewable(c) || !PlaceOf(c, c.window, &place) || (ManagerRuns(c) && StateLacksFullScreen(c))) return;
  if (SDL_RectEquals(&place, &g_hold.monitor) || now < g_hold.nextAsk) return;
  g_hold.nextAsk = now + kHoldAskMs;
  PutOn(c, g_hold.index, g_hold.monitor);
}

#else
bool WindowManagerRuns(SDL_Window*) { return false; }
bool FrameNow(SDL_Window*, WindowFrame*) { return false; }
void NameWindow(SDL_Window*, const std::string&) {}
bool FullScreenTaken(SDL_Window*) { return false; }
void WatchFullScreenTaken(void (*)()) {}
void AskFullScreen(SDL_Window*) {}
bool FrameToCome(SDL_Window*, int, WindowFrame*) { return false; }
void AskDialogFrame(SDL_Window*) {}
bool PlayersPoint(SDL_Point*) { return false; }
bool PlaceOnScreen(SDL_Window*, SDL_Rect*) { return false; }
void DropTransientFor(SDL_Window*) {}
void HoldToPlayersMonitor(SDL_Window*) {}
void LookForFocusAfter(int) {}
void FollowDesktop() {}
#endif

}  // namespace plat::sdl
