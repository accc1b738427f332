// The SDL backend's events: SDL key, mouse, focus and window events into the
// window messages of the queue, the wake of a waiting main thread, and the
// wait for the next message.
#include <SDL.h>

#include <vector>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"

namespace plat {
namespace {

Uint32 g_wakeEvent = 0;
bool g_active = false;
bool g_activeByFocus = false;  // what the focus says, whether or not held
bool g_heldInactive = false;   // the window is not shown yet: inactive whatever the focus says
int g_shiftCount = 0, g_controlCount = 0, g_altCount = 0;
bool g_boxUp = false;
sdl::BoxKey g_boxKey = sdl::BoxKey::kNone;
bool g_boxInWindow = false;
std::vector<SDL_Event> g_boxPointer;  // the pointer's events for a box in the window

// SDL key to virtual-key code; 0 for keys the engine has no code for.
int TranslateKey(const SDL_Keysym& k) {
  const SDL_Keycode sym = k.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return kKeyA + static_cast<int>(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return kKey0 + static_cast<int>(sym - SDLK_0);
  const SDL_Scancode sc = k.scancode;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kKeyF1 + static_cast<int>(sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return kKeyNumpad0 + 1 + static_cast<int>(sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return kKeyNumpad0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return kKeyReturn;
    case SDL_SCANCODE_ESCAPE: return kKeyEscape;
    case SDL_SCANCODE_SPACE: return kKeySpace;
    case SDL_SCANCODE_BACKSPACE: return kKeyBack;
    case SDL_SCANCODE_TAB: return kKeyTab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return kKeyShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return kKeyControl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return kKeyMenu;
    case SDL_SCANCODE_PAUSE: return kKeyPause;
    case SDL_SCANCODE_CAPSLOCK: return kKeyCapital;
    case SDL_SCANCODE_PAGEUP: return kKeyPrior;
    case SDL_SCANCODE_PAGEDOWN: return kKeyNext;
    case SDL_SCANCODE_END: return kKeyEnd;
    case SDL_SCANCODE_HOME: return kKeyHome;
    case SDL_SCANCODE_LEFT: return kKeyLeft;
    case SDL_SCANCODE_UP: return kKeyUp;
    case SDL_SCANCODE_RIGHT: return kKeyRight;
    case SDL_SCANCODE_DOWN: return kKeyDown;
    case SDL_SCANCODE_INSERT: return kKeyInsert;
    case SDL_SCANCODE_DELETE: return kKeyDelete;
    case SDL_SCANCODE_KP_MULTIPLY: return kKeyMultiply;
    case SDL_SCANCODE_KP_PLUS: return kKeyAdd;
    case SDL_SCANCODE_KP_MINUS: return kKeySubtract;
    case SDL_SCANCODE_KP_PERIOD: return kKeyDecimal;
    case SDL_SCANCODE_KP_DIVIDE: return kKeyDivide;
    case SDL_SCANCODE_NUMLOCKCLEAR: return kKeyNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return kKeyScrollLock;
    case SDL_SCANCODE_SEMICOLON: return kKeyOemSemicolon;
    case SDL_SCANCODE_EQUALS: return kKeyOemPlus;
    case SDL_SCANCODE_COMMA: return kKeyOemComma;
    case SDL_SCANCODE_MINUS: return kKeyOemMinus;
    case SDL_SCANCODE_PERIOD: return kKeyOemPeriod;
    case SDL_SCANCODE_SLASH: return kKeyOemSlash;
    case SDL_SCANCODE_GRAVE: return kKeyOemBackquote;
    case SDL_SCANCODE_LEFTBRACKET: return kKeyOemLeftBracket;
    case SDL_SCANCODE_BACKSLASH: return kKeyOemBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return kKeyOemRightBracket;
    case SDL_SCANCODE_APOSTROPHE: return kKeyOemQuote;
    default: return 0;
  }
}

// Both Shift (Ctrl, Alt) keys share one code: it is down while either is.
bool GenericPair(int vk, bool down, bool repeat) {
  int* count = vk == kKeyShift     ? &g_shiftCount
               : vk == kKeyControl ? &g_controlCount
               : vk == kKeyMenu    ? &g_altCount
                                   : nullptr;
  if (count == nullptr || repeat) return true;
  if (down) return ++*count >= 1;
  if (*count > 0) --*count;
  return *count == 0;
}

void SetActive(bool active) {
  g_activeByFocus = active;
  if (g_heldInactive) active = false;
  if (g_active == active) return;
  g_active = active;
  internal::Enqueue(kMsgActivateApp, active ? 1 : 0, 0);
}

// True when the event is the box's, not the window's.
bool TakenByBox(const SDL_Event& e) {
  if (!g_boxUp) return false;
  if (g_boxInWindow && (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP))
    g_boxPointer.push_back(e);
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat == 0 && g_boxKey == sdl::BoxKey::kNone) {
        const SDL_Scancode sc = e.key.keysym.scancode;
        if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) g_boxKey = sdl::BoxKey::kReturn;
        if (sc == SDL_SCANCODE_ESCAPE) g_boxKey = sdl::BoxKey::kEscape;
      }
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN: return true;
    default: return false;
  }
}

}  // namespace

namespace sdl {

void SetWakeEventType(Uint32 type) { g_wakeEvent = type; }
void MarkActive(bool active) {
  g_activeByFocus = active;
  g_active = active && !g_heldInactive;
}

void HoldInactive(bool held) {
  if (g_heldInactive == held) return;
  g_heldInactive = held;
  SetActive(g_activeByFocus);
}

void SetBoxUp(bool up) {
  g_boxUp = up;
  g_boxKey = BoxKey::kNone;
  if (!up) SetBoxInWindow(false);
}

void SetBoxInWindow(bool inWindow) {
  g_boxInWindow = inWindow;
  g_boxPointer.clear();
}

std::vector<SDL_Event> TakeBoxPointerEvents() {
  std::vector<SDL_Event> taken;
  taken.swap(g_boxPointer);
  return taken;
}

BoxKey TakeBoxKey() {
  const BoxKey key = g_boxKey;
  g_boxKey = BoxKey::kNone;
  return key;
}

void HandleEvent(const SDL_Event& e) {
  if (TakenByBox(e)) return;
  switch (e.type) {
    case SDL_QUIT: internal::Enqueue(kMsgClose, 0, 0); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: internal::Enqueue(kMsgClose, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetActive(true);
          // With a box in a window of its own up, the focus is the box's: the
          // box is raised to take it back (i3 gives the game's window the
          // focus as it makes it full-screen, on a request that was on its
          // way as the box came), and full-screen is asked for once the box
          // has gone (TakeFocusBack).
          if (!g_boxUp || g_boxInWindow) {
            KeepFullScreen();
          } else {
            RaiseBox();
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetActive(false); break;
        // The window is the whole screen of the game: its client origin on that
        // screen is always (0, 0), wherever the desktop puts the window (a
        // second monitor reports a non-zero desktop position, which would
        // move every present off the back buffer).
        case SDL_WINDOWEVENT_MOVED: internal::Enqueue(kMsgMove, 0, MakeLParam(0, 0)); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = TranslateKey(e.key.keysym);
      const bool down = e.type == SDL_KEYDOWN;
      if (vk != 0 && GenericPair(vk, down, e.key.repeat != 0)) internal::KeyEvent(vk, down, e.key.repeat != 0);
      break;
    }
    case SDL_MOUSEMOTION: internal::MouseMove(e.motion.x < 0 ? 0 : e.motion.x, e.motion.y < 0 ? 0 : e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        internal::MouseButton(e.button.button == SDL_BUTTON_LEFT ? 1 : 2, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default: break;
  }
}

}  // namespace sdl

namespace internal {
void PumpBackendEvents() {
  if (sdl::TakeRaiseRequest()) sdl::RaiseMainWindow();
  // The signal stays for the window to come (Enqueue drops what comes before).
  if (IsMainWindowAlive() && sdl::TakeEndSignal()) internal::Enqueue(kMsgClose, 0, 0);
  if (!sdl::VideoUp()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) sdl::HandleEvent(e);
  sdl::FollowDesktop();
  sdl::FollowCompositor();
  sdl::QuitIfUnseen(g_boxUp);
}

void WakeMainThread() {
  if (!sdl::VideoUp() || g_wakeEvent == static_cast<Uint32>(-1)) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = g_wakeEvent;
  SDL_PushEvent(&e);
}

void Log(const char*) {}
}  // namespace internal

void WaitMessage() {
  // Woken by any SDL event, a cross-thread post, or the raise signal.
  while (!HasPendingMessages()) {
    if (!sdl::VideoUp()) {
      SleepMs(10);
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) sdl::HandleEvent(e);
  }
}

}  // namespace plat
