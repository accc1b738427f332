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
#endif

#include <string>
#include <type_traits>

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
  bool ok = false;
};

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* lib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return l;
    const auto take = [lib](auto& to, const char* name) {
      to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(::dlsym(lib, name));
      return to != nullptr;
    };
    l.ok = take(l.internAtom, "XInternAtom") && take(l.getWindowProperty, "XGetWindowProperty") &&
           take(l.free, "XFree") && take(l.sendEvent, "XSendEvent") && take(l.flush, "XFlush") &&
           take(l.sync, "XSync") && take(l.setErrorHandler, "XSetErrorHandler") &&
           take(l.defaultRootWindow, "XDefaultRootWindow") && take(l.changeProperty, "XChangeProperty") &&
           take(l.queryTree, "XQueryTree") && take(l.getGeometry, "XGetGeometry") &&
           take(l.translateCoordinates, "XTranslateCoordinates") &&
           take(l.utf8ToTextProperty, "Xutf8TextListToTextProperty") && take(l.setWMName, "XSetWMName");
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
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = c.display;
  e.xclient.window = c.window;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  X().sendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  X().flush(c.display);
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
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = c.display;
  e.xclient.window = c.window;
  e.xclient.message_type = X().internAtom(c.display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = kAdd;
  e.xclient.data.l[1] = static_cast<long>(X().internAtom(c.display, "_NET_WM_STATE_FULLSCREEN", False));
  e.xclient.data.l[3] = kFromApplication;
  X().sendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  X().flush(c.display);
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

#else
bool WindowManagerRuns(SDL_Window*) { return false; }
bool FrameNow(SDL_Window*, WindowFrame*) { return false; }
void NameWindow(SDL_Window*, const std::string&) {}
bool FullScreenTaken(SDL_Window*) { return false; }
void WatchFullScreenTaken(void (*)()) {}
void AskFullScreen(SDL_Window*) {}
bool FrameToCome(SDL_Window*, int, WindowFrame*) { return false; }
void AskDialogFrame(SDL_Window*) {}
#endif

}  // namespace plat::sdl
