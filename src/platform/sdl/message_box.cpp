// The SDL backend's message boxes and beep: the line on stderr that goes
// with a box, and the box itself, modal for the game, shown by a process of
// its own (this program started again) while the game's thread runs the
// modal loop. That process ends with the game however the game ends, and
// the game ends it when the window goes or the quit comes. Where no process
// can be started the game's own process shows the same box, from a loop
// that handles the game's window meanwhile. On a Wayland compositor the box
// is drawn in the game's own window instead (sdl::BoxInGameWindow). SDL's
// own message box is left for where the box cannot be drawn (no window);
// where no font can draw its text, the box is drawn in the program's own
// font, in English (box_legible.h). The box's drawing is box_window.cpp's,
// its layout platform/box/box_layout.cpp's.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/box/box_layout.h"
#include "platform/box/box_legible.h"
#include "platform/sdl/box_window.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"

extern char** environ;

namespace plat {
namespace {

// Set in a box process's environment: the descriptor the answer goes to.
constexpr const char* kBoxVariable = "VARNOSK_MESSAGE_BOX";
constexpr int kAnswerFd = 3;

// A box process's status when this program could not be started again.
constexpr int kExecFailed = 127;
// Sent to a box process: come to the front again.
constexpr int kRaiseSignal = SIGUSR1;

// The box that is up: its process, or its window in this process.
pid_t g_upBoxProcess = -1;
sdl::BoxWindow* g_upBoxWindow = nullptr;

// SDL's box, where the box cannot be drawn; false when it cannot be shown.
bool ShowSdlBox(const sdl::BoxContent& c, SDL_Window* owner, int* answer) {
  const BoxButtons b = ButtonsFor(c.type);
  SDL_MessageBoxButtonData buttons[2];
  for (int i = 0; i < b.count; ++i) {
    Uint32 flags = 0;
    if (b.button[i].answer == b.returnAnswer) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.button[i].answer == b.escapeAnswer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[i] = {flags, b.button[i].answer, b.button[i].label};
  }
  // Where no face can draw the text, SDL's box cannot either (an X server's
  // own fonts draw Japanese as a string of other characters): it is given
  // the legible box's words.
  const bool legible = !sdl::BoxFontsThere();
  std::string labels[2];
  for (int i = 0; i < b.count && legible; ++i) {
    labels[i] = LegibleLabel(b.button[i].label);
    buttons[i].text = labels[i].c_str();
  }
  const LegibleBox inEnglish = legible ? LegibleBoxText(c.title, c.text, c.file) : LegibleBox{};
  const std::string title = legible ? inEnglish.title : c.title;
  const std::string text = legible ? inEnglish.text : c.file.empty() ? c.text : c.text + "\n\n" + VisibleName(c.file);
  SDL_MessageBoxData data;
  SDL_zero(data);
  data.flags = SignFor(c.type) == BoxSign::kWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.window = owner;
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = b.count;
  data.buttons = buttons;
  int button = -1;
  if (SDL_ShowMessageBox(&data, &button) != 0) return false;
  *answer = button < 0 ? b.escapeAnswer : button;
  return true;
}

// The X11 window the box is to stand over; 0 on other drivers.
unsigned long OwnerWindowId() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl::MainSdlWindow() == nullptr || !SDL_GetWindowWMInfo(sdl::MainSdlWindow(), &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

struct BoxProcess {
  pid_t pid = -1;
  int answerFd = -1;
};

// Starts this program again to show the box. Everything the new process
// needs is made before the fork: after it, only calls that are safe there.
BoxProcess StartBoxProcess(const sdl::BoxContent& c) {
  const std::string typeArg = std::to_string(c.type);
  const std::string ownerArg = std::to_string(OwnerWindowId());
  const std::string variable = std::string(kBoxVariable) + "=" + std::to_string(kAnswerFd);
  char* argv[] = {const_cast<char*>("varnosk-box"),
                  const_cast<char*>(c.title.c_str()),
                  const_cast<char*>(c.text.c_str()),
                  const_cast<char*>(c.file.c_str()),
                  const_cast<char*>(typeArg.c_str()),
                  const_cast<char*>(ownerArg.c_str()),
                  nullptr};
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, kBoxVariable, std::strlen(kBoxVariable)) != 0) envp.push_back(*e);
  envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t parent = ::getpid();
  // Held back until the box process can take it (a signal's default
  // would end it); the mask outlives the exec.
  sigset_t raise, before;
  sigemptyset(&raise);
  sigaddset(&raise, kRaiseSignal);
  ::pthread_sigmask(SIG_BLOCK, &raise, &before);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Killed when the game ends, even by SIGKILL; and not started at all
    // when the game ended before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    if (fds[1] == kAnswerFd) {
      ::fcntl(kAnswerFd, F_SETFD, 0);
    } else {
      ::dup2(fds[1], kAnswerFd);
    }
    // Nothing of the game's (its display connection, the instance lock,
    // open files) is held by the box.
    ::close_range(kAnswerFd + 1, ~0u, 0);
    ::execve("/proc/self/exe", argv, envp.data());
    ::_exit(kExecFailed);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Ends the box process (if it has not ended) and returns how it ended.
int EndBoxProcess(const BoxProcess& box) {
  ::kill(box.pid, SIGKILL);
  int status = 0;
  while (::waitpid(box.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(box.answerFd);
  return status;
}

// What ends a modal loop besides an answer: the quit or the end of the
// window; and Enter or Esc pressed over the game's window, which answer as
// pressed over the box.
bool ClosedFromTheWindow(bool hadWindow, const BoxButtons& buttons, int* answer) {
  const sdl::BoxKey key = sdl::TakeBoxKey();
  if (key != sdl::BoxKey::kNone) {
    *answer = key == sdl::BoxKey::kReturn ? buttons.returnAnswer : buttons.escapeAnswer;
    return true;
  }
  if (internal::QuitPending() || (hadWindow && !IsMainWindowAlive())) {
    *answer = buttons.escapeAnswer;
    return true;
  }
  return false;
}

// What SDL is told wherever a box is up, whatever the environment asks of
// it. The box taking the focus never minimizes the game's window (SDL's
// rule for a full-screen window losing the focus): a desktop hides the box
// with the window it stands over. And the click that gives the box the
// focus is a click on the box, as on a desktop's dialog: SDL drops a press
// that comes with the focus, and the player would have to click twice.
void SetBoxHints() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_OVERRIDE);
}

// Input while a box is up (the cursor's grab let go, the box's hints) and
// back after; once the box has gone the game's window is the active one.
struct BoxUpScope {
  explicit BoxUpScope(bool here) {
    SetBoxHints();
    sdl::SetBoxUp(true);
    sdl::SetCursorBoxUp(true, here);
  }
  ~BoxUpScope() {
    sdl::SetCursorBoxUp(false, false);
    sdl::SetBoxUp(false);
    sdl::TakeFocusBack();
    SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  }
};

// The modal loop over a box process: what arrives for the window is handled
// meanwhile. False when the box process ended without an answer.
bool RunModal(const BoxProcess& box, const BoxButtons& buttons, int* answer) {
  const bool hadWindow = IsMainWindowAlive();
  const BoxUpScope up(false);
  g_upBoxProcess = box.pid;
  struct Down {
    ~Down() { g_upBoxProcess = -1; }
  } down;
  for (;;) {
    pollfd p{box.answerFd, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char reply[16] = {};
      const ssize_t n = ::read(box.answerFd, reply, sizeof reply - 1);
      if (n > 0) {
        // Only an answer one of the box's buttons gives.
        const int given = std::atoi(reply);
        *answer = buttons.escapeAnswer;
        for (int i = 0; i < buttons.count; ++i)
          if (buttons.button[i].answer == given) *answer = given;
        return true;
      }
      if (n == 0 || errno != EINTR) return false;
    }
    internal::DrainToWindow();
    if (ClosedFromTheWindow(hadWindow, buttons, answer)) return true;
  }
}

// The box's own events (of every window but the game's), taken out of
// SDL's queue as they come, so that the game's pump never sees them.
struct BoxEvents {
  Uint32 gameWindow = 0;
  std::vector<SDL_Event> taken;
  SDL_EventFilter outerFilter = nullptr;
  void* outerData = nullptr;
};

Uint32 EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

// SDL empties its queue when a filter is set: what the game had coming
// (a key's release, the focus given back as the box goes) is kept across.
void SetEventFilterKeepingQueue(SDL_EventFilter filter, void* user) {
  std::vector<SDL_Event> queued;
  for (SDL_Event e; SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;) queued.push_back(e);
  SDL_SetEventFilter(filter, user);
  for (SDL_Event& e : queued) SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
}

int TakeBoxEvents(void* user, SDL_Event* e) {
  BoxEvents* box = static_cast<BoxEvents*>(user);
  if (const Uint32 window = EventWindow(*e); window != 0 && window != box->gameWindow) {
    box->taken.push_back(*e);
    return 0;
  }
  return box->outerFilter == nullptr || box->outerFilter(box->outerData, e);
}

// The modal loop over a box drawn in this process: the game's window is
// handled meanwhile, and the box's own events, as take() hands them over,
// answer it (so do Enter and Esc over the game's window, and a quit).
template <class TakeEvents>
void RunBoxLoop(sdl::BoxWindow& box, const BoxButtons& buttons, bool hadWindow, TakeEvents take, int* answer) {
  g_upBoxWindow = &box;
  for (bool done = false; !done;) {
    internal::DrainToWindow();
    for (const SDL_Event& e : take()) {
      const int a = box.Handle(e);
      if (a >= 0 && !done) {
        *answer = a;
        done = true;
      }
    }
    if (!done) done = ClosedFromTheWindow(hadWindow, buttons, answer);
    if (!done) {
      box.Refresh();
      // A sleep, not SDL's wait: while SDL waits, a message posted from
      // another thread wakes it by an X event sent to the box's window
      // over a second connection, which the server may take after the
      // box has gone: an X error (BadWindow), and Xlib ends the game.
      SDL_Delay(20);
    }
  }
  g_upBoxWindow = nullptr;
}

// The box in the game's own process: the same box, its loop the game's
// modal loop, so that a close request ends it as it ends the game. False
// when it cannot be drawn.
bool RunHere(const sdl::BoxContent& c, int* answer) {
  const BoxButtons buttons = ButtonsFor(c.type);
  const bool hadWindow = IsMainWindowAlive();
  BoxEvents events;
  events.gameWindow = sdl::MainSdlWindow() != nullptr ? SDL_GetWindowID(sdl::MainSdlWindow()) : 0;
  SDL_GetEventFilter(&events.outerFilter, &events.outerData);
  SetEventFilterKeepingQueue(TakeBoxEvents, &events);
  bool shown = false;
  {
    const BoxUpScope up(true);
    sdl::BoxWindow window;
    shown = window.Open(c, sdl::MainSdlWindow());
    if (shown)
      RunBoxLoop(
          window, buttons, hadWindow, [&] { return std::exchange(events.taken, {}); }, answer);
  }
  // What the box's window said last (its focus going, its end) is not the game's.
  SDL_PumpEvents();
  SDL_FilterEvents(TakeBoxEvents, &events);
  SetEventFilterKeepingQueue(events.outerFilter, events.outerData);
  return shown;
}

// The box drawn in the game's own window, over its frame: where no window
// can be made to stand above the game's (a Wayland compositor). Its loop is
// the game's modal loop, as RunHere's; the pointer's events over the window
// are the box's. False when it cannot be drawn.
bool RunInWindow(const sdl::BoxContent& c, int* answer) {
  const BoxButtons buttons = ButtonsFor(c.type);
  const bool hadWindow = IsMainWindowAlive();
  const BoxUpScope up(true);
  sdl::SetBoxInWindow(true);
  sdl::BoxWindow box;
  if (!box.OpenInWindow(c, sdl::MainSdlWindow())) return false;
  RunBoxLoop(
      box, buttons, hadWindow, [] { return sdl::TakeBoxPointerEvents(); }, answer);
  return true;
}

// The box process's own helper (SDL forks one to draw an X11 box) ends with
// it as the box process ends with the game.
pid_t g_boxProcess = 0;
void OnBoxHelperFork() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != g_boxProcess) ::_exit(1);
}

// Set by the handler on whichever of this process's threads takes the signal.
std::atomic<bool> g_raiseAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the raise is asked for from a signal handler");
void OnRaiseSignal(int) { g_raiseAsked.store(true); }

// The box process's loop: until an answer, a close, or the game ends it.
bool RunBoxWindow(const sdl::BoxContent& c, SDL_Window* owner, int* answer) {
  sdl::BoxWindow window;
  if (!window.Open(c, owner)) return false;
  for (;;) {
    if (g_raiseAsked.exchange(false)) window.Raise();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) {
      if (e.type == SDL_QUIT) {
        *answer = ButtonsFor(c.type).escapeAnswer;
        return true;
      }
      if (const int a = window.Handle(e); a >= 0) {
        *answer = a;
        return true;
      }
    }
    window.Refresh();
  }
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The game's window goes with the game, however it ends, and may go before
// this process is ended: what SDL here still asks of it then (the cursor it
// sets on each of its windows as the pointer comes and goes) fails with
// BadWindow, which Xlib's handler behind SDL's would print and end on.
// Errors on any other window go on to SDL's handler.
unsigned long g_ownerWindow = 0;
XErrorHandler g_errorsBefore = nullptr;
int OnXError(Display* display, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == g_ownerWindow) return 0;
  return g_errorsBefore != nullptr ? g_errorsBefore(display, e) : 0;
}
// Through the X library SDL has loaded (none where its driver is another).
void QuietWhenTheOwnerGoes(unsigned long owner) {
  void* x = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  const auto setHandler =
      x != nullptr ? reinterpret_cast<decltype(&XSetErrorHandler)>(::dlsym(x, "XSetErrorHandler")) : nullptr;
  if (setHandler == nullptr) return;
  g_ownerWindow = owner;
  g_errorsBefore = setHandler(OnXError);
}
#endif

}  // namespace

namespace sdl {
void RunBoxProcessIfAsked(int argc, char** argv) {
  const char* variable = std::getenv(kBoxVariable);
  if (variable == nullptr) return;
  const int fd = std::atoi(variable);
  if (argc != 6 || fd != kAnswerFd || ::fcntl(kAnswerFd, F_GETFD) < 0) {
    std::fprintf(stderr,
                 "VARNOSK: %s=%s is set, but no box is asked for: it is for the game's own box process "
                 "(unset it to start the game)\n",
                 kBoxVariable, VisibleName(variable).c_str());
    ::_exit(2);
  }
  ::unsetenv(kBoxVariable);
  g_boxProcess = ::getpid();
  ::pthread_atfork(nullptr, nullptr, OnBoxHelperFork);
  struct sigaction raise {};
  raise.sa_handler = OnRaiseSignal;
  sigemptyset(&raise.sa_mask);
  ::sigaction(kRaiseSignal, &raise, nullptr);
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, kRaiseSignal);
  ::pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
  const sdl::BoxContent content{argv[1], argv[2], argv[3], static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10))};
  int answer = 0;
  // Seen from here the game's window is full-screen and not of this
  // process, so SDL takes it for one that changed the display's mode: by
  // its rule it would minimize that window as soon as the box takes the
  // focus.
  SetBoxHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) ::_exit(3);
  SDL_Window* owner = nullptr;
  if (const unsigned long id = std::strtoul(argv[5], nullptr, 10); id != 0) {
#if defined(SDL_VIDEO_DRIVER_X11)
    QuietWhenTheOwnerGoes(id);
#endif
    owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
  }
  if (RunBoxWindow(content, owner, &answer) || ShowSdlBox(content, owner, &answer)) ::dprintf(fd, "%d\n", answer);
  ::_exit(0);
}
void RaiseBox() {
  if (g_upBoxWindow != nullptr) g_upBoxWindow->Raise();
  // The box process is this process's child, not yet waited for: its id
  // is still its own.
  else if (g_upBoxProcess > 0)
    ::kill(g_upBoxProcess, kRaiseSignal);
}

void SayMissingFontsOnce() {
  static bool said = false;
  if (said) return;
  said = true;
  if (!BoxFontsThere()) std::fputs(MissingFontsLine(MissingJapaneseFaces()).c_str(), stderr);
}
}  // namespace sdl

namespace internal {
int BackendMessageBox(WindowHandle, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                      std::string_view fileUtf8) {
  sdl::BoxContent content{std::string(titleUtf8), std::string(textUtf8), std::string(fileUtf8), type};
  for (size_t p; (p = content.text.find("\r\n")) != std::string::npos;) content.text.erase(p, 1);
  // Before the box's own line: the box shown is the legible one, in English.
  sdl::SayMissingFontsOnce();
  std::fputs(BoxLogLine(content.title, content.text, fileUtf8).c_str(), stderr);
  const BoxButtons buttons = ButtonsFor(type);
  // A quit on its way closes every box, as the desktop's modal loops do.
  if (QuitPending()) return buttons.escapeAnswer;
  int answer = buttons.escapeAnswer;
  if (sdl::BoxInGameWindow()) {
    if (!RunInWindow(content, &answer)) ShowSdlBox(content, sdl::MainSdlWindow(), &answer);
    return answer;
  }
  if (const BoxProcess box = StartBoxProcess(content); box.pid >= 0) {
    const bool answered = RunModal(box, buttons, &answer);
    const int status = EndBoxProcess(box);
    // Only a program that could not be started again leaves the box to this
    // process: one that showed nothing would show nothing here either.
    if (answered || !WIFEXITED(status) || WEXITSTATUS(status) != kExecFailed) return answer;
  }
  if (!RunHere(content, &answer)) ShowSdlBox(content, sdl::MainSdlWindow(), &answer);
  return answer;
}
}  // namespace internal

void Beep() {
  // The terminal bell is the one system beep a desktop without sound lets us make.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace plat
