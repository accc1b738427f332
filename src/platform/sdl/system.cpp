// The SDL backend's system services: the real clock and the 60-a-second
// pacing, the single-instance lock (a record lock that names its holder) with
// raising the running instance, the full-screen window and the translation
// of SDL events into window messages, message boxes, cursor, input method,
// joysticks and the queries.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system_internal.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point StartTime() {
  static const Clock::time_point start = Clock::now();
  return start;
}

struct SdlState {
  SDL_Window* window = nullptr;
  WindowHandle handle = 0;
  bool active = false;
  std::string failure;
  bool videoUp = false;
  Uint32 wakeEvent = 0;
  void (*destroyHook)() = nullptr;
  SDL_Joystick* joysticks[2] = {nullptr, nullptr};
  Clock::time_point nextTick{};
  bool cursorShown = true;
  bool windowCursor = true;
  int shiftCount = 0, controlCount = 0, altCount = 0;
};

SdlState& S() {
  static SdlState state;
  return state;
}

volatile sig_atomic_t g_raiseRequested = 0;

void OnRaiseSignal(int) { g_raiseRequested = 1; }

bool StartVideo() {
  if (S().videoUp) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((driver == nullptr || *driver == 0) && (x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
    S().failure = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
    S().failure = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  S().wakeEvent = SDL_RegisterEvents(1);
  S().videoUp = true;
  return true;
}

// SDL key to virtual-key code; 0 for keys the engine has no code for.
int TranslateKey(const SDL_Keysym& k) {
  const SDL_Keycode sym = k.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return kKeyA + static_cast<int>(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return kKey0 + static_cast<int>(sym - SDLK_0);
  const SDL_Scancode sc = k.scancode;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kKeyF1 + static_cast<int>(sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return kKeyNumpad0 + 1 + static_cast<int>(sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return kKeyNumpad0;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return kKeyReturn;
    case SDL_SCANCODE_ESCAPE: return kKeyEscape;
    case SDL_SCANCODE_SPACE: return kKeySpace;
    case SDL_SCANCODE_BACKSPACE: return kKeyBack;
    case SDL_SCANCODE_TAB: return kKeyTab;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return kKeyShift;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return kKeyControl;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return kKeyMenu;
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
  int* count = vk == kKeyShift ? &S().shiftCount : vk == kKeyControl ? &S().controlCount : vk == kKeyMenu ? &S().altCount : nullptr;
  if (count == nullptr || repeat) return true;
  if (down) return ++*count >= 1;
  if (*count > 0) --*count;
  return *count == 0;
}

void SetActive(bool active) {
  if (S().active == active) return;
  S().active = active;
  internal::Enqueue(kMsgActivateApp, active ? 1 : 0, 0);
}

void Raise() {
  if (S().window == nullptr) return;
  SDL_RestoreWindow(S().window);
  SDL_ShowWindow(S().window);
  SDL_RaiseWindow(S().window);
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      internal::Enqueue(kMsgClose, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: internal::Enqueue(kMsgClose, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetActive(true); break;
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
    case SDL_MOUSEMOTION:
      internal::MouseMove(e.motion.x < 0 ? 0 : e.motion.x, e.motion.y < 0 ? 0 : e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        internal::MouseButton(e.button.button == SDL_BUTTON_LEFT ? 1 : 2, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

// The user's own folder of that path, made (0700) when it is missing; empty
// when it is no folder of the user's.
std::string PrivateFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') return "";
  ::mkdir(path.c_str(), 0700);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return "";
  return path;
}

std::string EnvOr(const char* name, const std::string& otherwise) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != 0 ? std::string(v) : otherwise;
}

// Where the lock may live, in the order tried: the runtime folder, else the
// user's cache folder, else a folder of the user's own in the temporary
// folder. Every start tries the same order, so two starts meet in the first
// folder where the lock can be made.
std::vector<std::string> LockFolders() {
  const std::string home = EnvOr("HOME", "");
  const std::string cache = EnvOr("XDG_CACHE_HOME", home.empty() ? std::string() : home + "/.cache");
  const std::string temp = EnvOr("TMPDIR", "/tmp") + "/varnosk-" + std::to_string(::getuid());
  std::vector<std::string> folders;
  for (const std::string& f : {EnvOr("XDG_RUNTIME_DIR", ""), cache, temp})
    if (const std::string ok = PrivateFolder(f); !ok.empty()) folders.push_back(ok);
  return folders;
}

std::string LockFile(const std::string& name) {
  std::string file;
  for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return file + ".lock";
}

// Opens (creating) the lock file in the first folder where that works; -1
// when none does. Only a regular file of the user's is trusted.
int OpenLockFile(const std::string& name) {
  for (const std::string& folder : LockFolders()) {
    const std::string path = folder + "/" + LockFile(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
  }
  return -1;
}

// The lock is a write lock on the file's first byte: the system drops it when
// its holder ends, and names its holder to anyone who asks.
struct flock FirstByte(short type) {
  struct flock l;
  std::memset(&l, 0, sizeof l);
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = 0;
  l.l_len = 1;
  return l;
}

int g_lockFd = -1;

}  // namespace

namespace internal {
void PumpBackendEvents() {
  if (g_raiseRequested) {
    g_raiseRequested = 0;
    Raise();
  }
  if (!S().videoUp) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WakeMainThread() {
  if (!S().videoUp || S().wakeEvent == static_cast<Uint32>(-1)) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = S().wakeEvent;
  SDL_PushEvent(&e);
}

void Log(const char*) {}

int BackendMessageBox(WindowHandle, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type) {
  std::string text(textUtf8);
  for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
  const std::string title(titleUtf8);
  std::fprintf(stderr, "VARNOSK: %s: %s%s", title.c_str(), text.c_str(), (!text.empty() && text.back() == '\n') ? "" : "\n");
  const bool yesNo = (type & kBoxButtonsMask) == kBoxYesNo;
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "はい"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "いいえ"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerOk, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data;
  SDL_zero(data);
  data.flags = (type & kBoxIconMask) == kBoxIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.window = S().window;
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  // Over an exclusive full-screen window the box may not show: let it go first.
  int answer = yesNo ? kAnswerNo : kAnswerOk;
  if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) answer = yesNo ? kAnswerNo : kAnswerOk;
  return answer;
}
}  // namespace internal

namespace sdl {
SDL_Window* MainSdlWindow() { return S().window; }
void SetWindowDestroyHook(void (*hook)()) { S().destroyHook = hook; }
}  // namespace sdl

// ---- Clock ---------------------------------------------------------------
uint32_t TimeMs() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - StartTime()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void WaitForFrameTick() {
  constexpr auto kTick = std::chrono::microseconds(16667);
  const auto now = Clock::now();
  SdlState& s = S();
  if (s.nextTick.time_since_epoch().count() == 0 || now > s.nextTick + kTick) {
    // First frame, or far behind (a stall): start counting from now.
    s.nextTick = now + kTick;
    return;
  }
  if (now < s.nextTick) std::this_thread::sleep_until(s.nextTick);
  s.nextTick += kTick;
}

// ---- Single instance -------------------------------------------------------
intptr_t AcquireInstanceLock(const std::string& name, bool* alreadyHeld) {
  *alreadyHeld = false;
  // A raise request is caught from the first moment on, whether or not the
  // lock can be had: SIGUSR1 must never end the game.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnRaiseSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
  const int fd = OpenLockFile(name);
  if (fd < 0) return 0;
  struct flock l = FirstByte(F_WRLCK);
  if (::fcntl(fd, F_SETLK, &l) != 0) {
    *alreadyHeld = true;
    ::close(fd);
    return 1;
  }
  // The holder's id for people who look; no start reads it (the lock names
  // its holder itself), so a stale number can never be signalled.
  char pid[32];
  const int n = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
  if (::ftruncate(fd, 0) != 0 || ::write(fd, pid, static_cast<size_t>(n)) != n) {
    // The lock holds without the note.
  }
  g_lockFd = fd;
  return fd + 1;
}

void ReleaseInstanceLock(intptr_t handle) {
  if (handle <= 1 || g_lockFd < 0 || handle != g_lockFd + 1) return;
  struct flock l = FirstByte(F_UNLCK);
  ::fcntl(g_lockFd, F_SETLK, &l);
  ::close(g_lockFd);
  g_lockFd = -1;
}

void RaiseRunningInstance(const std::string& name) {
  // Opening and closing the file here would drop a lock this process held;
  // it holds none when it asks.
  const int fd = OpenLockFile(name);
  if (fd < 0) return;
  struct flock l = FirstByte(F_WRLCK);
  if (::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK && l.l_pid > 1 && l.l_pid != ::getpid())
    ::kill(l.l_pid, SIGUSR1);
  ::close(fd);
}

// ---- Main window -------------------------------------------------------------
WindowHandle CreateMainWindow(const char* title, WindowProc proc) {
  if (!StartVideo()) return 0;
  SDL_DisplayMode mode;
  int w = 640, h = 480;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    w = mode.w;
    h = mode.h;
  }
  S().window = SDL_CreateWindow(title, 0, 0, w, h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
  if (S().window == nullptr) {
    S().failure = std::string("cannot create the window: ") + SDL_GetError();
    return 0;
  }
  S().handle = 1;
  internal::SetMainWindow(S().handle, proc);
  return S().handle;
}

const char* WindowFailureReason() { return S().failure.empty() ? nullptr : S().failure.c_str(); }

void ShowMainWindow(WindowHandle window, int) {
  if (S().window == nullptr || window != S().handle) return;
  SDL_ShowWindow(S().window);
  SDL_RaiseWindow(S().window);
  // A newly shown window is the active one; the activation is delivered now.
  S().active = true;
  SendMessage(window, kMsgActivateApp, 1, 0);
  // The window now lies under the cursor: it is asked for its cursor shape.
  SendMessage(window, kMsgSetCursor, static_cast<uintptr_t>(window), MakeLParam(1, static_cast<int>(kMsgMouseMove)));
}

void DestroyMainWindow(WindowHandle window) {
  if (S().window == nullptr || window != S().handle) return;
  SendMessage(window, kMsgDestroy, 0, 0);
  if (S().destroyHook) S().destroyHook();
  SDL_DestroyWindow(S().window);
  S().window = nullptr;
  S().handle = 0;
  internal::ClearMainWindow();
}

void MinimizeMainWindow(WindowHandle window) {
  if (S().window != nullptr && window == S().handle) SDL_MinimizeWindow(S().window);
}

bool IsMainWindowAlive() { return S().window != nullptr; }

int ScreenWidth() {
  SDL_DisplayMode mode;
  return S().videoUp && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 640;
}

int ScreenHeight() {
  SDL_DisplayMode mode;
  return S().videoUp && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 480;
}

void ClosePlatform() {
  for (SDL_Joystick*& j : S().joysticks) {
    if (j) SDL_JoystickClose(j);
    j = nullptr;
  }
  if (S().window) {
    if (S().destroyHook) S().destroyHook();
    SDL_DestroyWindow(S().window);
    S().window = nullptr;
  }
  if (S().videoUp) SDL_Quit();
  S().videoUp = false;
}

void WaitMessage() {
  // Woken by any SDL event, a cross-thread post, or the raise signal.
  while (!HasPendingMessages()) {
    if (!S().videoUp) {
      SleepMs(10);
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
  }
}

// ---- Boxes, cursor, IME ----------------------------------------------------
void Beep() {
  // The terminal bell is the one system beep a desktop without sound lets us make.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

namespace {
void ApplyCursor() {
  if (S().videoUp) SDL_ShowCursor(S().cursorShown && S().windowCursor ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

void ShowCursor(bool show) {
  S().cursorShown = show;
  if (show) S().windowCursor = true;
  ApplyCursor();
}

void SetWindowCursorVisible(bool visible) {
  S().windowCursor = visible;
  ApplyCursor();
}

bool ClipCursor(int left, int top, int right, int bottom) {
  if (S().window == nullptr) return false;
  SDL_Rect r{left, top, right - left, bottom - top};
  SDL_SetWindowMouseRect(S().window, &r);
  SDL_SetWindowMouseGrab(S().window, SDL_TRUE);
  return true;
}

bool ReleaseCursorClip() {
  if (S().window == nullptr) return true;
  SDL_SetWindowMouseRect(S().window, nullptr);
  SDL_SetWindowMouseGrab(S().window, SDL_FALSE);
  return true;
}

bool SetCursorPos(int x, int y) {
  if (S().window == nullptr) return false;
  SDL_WarpMouseInWindow(S().window, x, y);
  return true;
}

void SetImeEnabled(bool enabled) {
  if (!S().videoUp) return;
  if (enabled) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// ---- Joysticks ---------------------------------------------------------------
void JoystickConfigChanged() {
  for (SDL_Joystick*& j : S().joysticks) {
    if (j) SDL_JoystickClose(j);
    j = nullptr;
  }
}

bool ReadJoystick(int index, JoystickReading* out) {
  if (index < 0 || index > 1 || !S().videoUp) return false;
  SDL_Joystick*& j = S().joysticks[index];
  SDL_JoystickUpdate();
  if (j != nullptr && !SDL_JoystickGetAttached(j)) {
    SDL_JoystickClose(j);
    j = nullptr;
  }
  if (j == nullptr) {
    if (index >= SDL_NumJoysticks()) return false;
    j = SDL_JoystickOpen(index);
    if (j == nullptr) return false;
  }
  auto axis = [&](int a) -> uint32_t {
    if (a >= SDL_JoystickNumAxes(j)) return 32767;
    return static_cast<uint32_t>(static_cast<int>(SDL_JoystickGetAxis(j, a)) + 32768);
  };
  out->x = axis(0);
  out->y = axis(1);
  out->buttons = 0;
  const int n = SDL_JoystickNumButtons(j);
  for (int b = 0; b < n && b < 32; ++b)
    if (SDL_JoystickGetButton(j, b)) out->buttons |= 1u << b;
  return true;
}

// ---- Queries -------------------------------------------------------------------
LocalTime GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool GetDiskFreeBytes(char, uint64_t* bytes) {
  struct statvfs vfs;
  if (::statvfs(ProgramFolder().c_str(), &vfs) != 0) return false;
  *bytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
  return true;
}

uint64_t GetAvailableMemoryBytes() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[128];
  uint64_t kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
      kb = v;
      break;
    }
  }
  std::fclose(f);
  return kb * 1024;
}

int GetDesktopBitsPerPixel() {
  if (!S().videoUp && !StartVideo()) return 32;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  // A 24-bit colour layout in 4-byte pixels is what the desktop calls 32 bits.
  if (SDL_BYTESPERPIXEL(mode.format) == 4) return 32;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

OsVersion GetOsVersion() { return OsVersion{OsFamily::kOther, 0, 0}; }

std::string GetSystemFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::string(home) + "/.config";
  return "/etc";
}

}  // namespace plat
