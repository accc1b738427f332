// The SDL backend's message boxes and beep: the line on stderr that goes
// with a box, and the box itself, modal for the game, shown by a process of
// its own (this program started again) while the game's thread runs the
// modal loop. That process ends with the game however the game ends, and
// the game ends it when the window goes or the quit comes.
#include <SDL.h>
#include <SDL_syswm.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system_internal.h"

extern char** environ;

namespace plat {
namespace {

// Set in a box process's environment: the descriptor the answer goes to.
constexpr const char* kBoxVariable = "VARNOSK_MESSAGE_BOX";
constexpr int kAnswerFd = 3;

struct Buttons {
  SDL_MessageBoxButtonData data[2];
  int count = 0;
  int returnAnswer = kAnswerOk;  // what Enter gives
  int escapeAnswer = kAnswerOk;  // what Esc gives, and any other close
};

Buttons ButtonsFor(uint32_t type) {
  Buttons b;
  if ((type & kBoxButtonsMask) == kBoxYesNo) {
    b.data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "はい"};
    b.data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "いいえ"};
    b.count = 2;
    b.returnAnswer = kAnswerYes;
    b.escapeAnswer = kAnswerNo;
  } else {
    b.data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerOk, "OK"};
    b.count = 1;
  }
  return b;
}

// Shows the box in this process; false when it cannot be shown.
bool ShowHere(const std::string& title, const std::string& text, uint32_t type, SDL_Window* owner, int* answer) {
  Buttons b = ButtonsFor(type);
  SDL_MessageBoxData data;
  SDL_zero(data);
  data.flags = (type & kBoxIconMask) == kBoxIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.window = owner;
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = b.count;
  data.buttons = b.data;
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
BoxProcess StartBoxProcess(const std::string& title, const std::string& text, uint32_t type) {
  const std::string typeArg = std::to_string(type);
  const std::string ownerArg = std::to_string(OwnerWindowId());
  const std::string variable = std::string(kBoxVariable) + "=" + std::to_string(kAnswerFd);
  char* argv[] = {const_cast<char*>("varnosk-box"), const_cast<char*>(title.c_str()),
                  const_cast<char*>(text.c_str()), const_cast<char*>(typeArg.c_str()),
                  const_cast<char*>(ownerArg.c_str()), nullptr};
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, kBoxVariable, std::strlen(kBoxVariable)) != 0) envp.push_back(*e);
  envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t parent = ::getpid();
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
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

void EndBoxProcess(const BoxProcess& box) {
  ::kill(box.pid, SIGKILL);
  while (::waitpid(box.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  ::close(box.answerFd);
}

// The modal loop: what arrives for the window is handled meanwhile, input
// aside; Enter and Esc over the window answer the box; the quit or the end
// of the window closes it. A box process that could show no box ends
// without an answer, and *answer is left as it was.
void RunModal(const BoxProcess& box, const Buttons& buttons, int* answer) {
  const bool hadWindow = IsMainWindowAlive();
  sdl::SetBoxUp(true);
  for (;;) {
    pollfd p{box.answerFd, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char reply[16] = {};
      const ssize_t n = ::read(box.answerFd, reply, sizeof reply - 1);
      if (n > 0) *answer = std::atoi(reply);
      if (n >= 0 || errno != EINTR) break;
    }
    internal::DrainToWindow();
    const sdl::BoxKey key = sdl::TakeBoxKey();
    if (key != sdl::BoxKey::kNone) {
      *answer = key == sdl::BoxKey::kReturn ? buttons.returnAnswer : buttons.escapeAnswer;
      break;
    }
    if (internal::QuitPending() || (hadWindow && !IsMainWindowAlive())) {
      *answer = buttons.escapeAnswer;
      break;
    }
  }
  sdl::SetBoxUp(false);
}

// The box process's own helper (SDL forks one to draw an X11 box) ends with
// it as the box process ends with the game.
pid_t g_boxProcess = 0;
void OnBoxHelperFork() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != g_boxProcess) ::_exit(1);
}

}  // namespace

namespace sdl {
void RunBoxProcessIfAsked(int argc, char** argv) {
  const char* variable = std::getenv(kBoxVariable);
  if (variable == nullptr) return;
  const int fd = std::atoi(variable);
  ::unsetenv(kBoxVariable);
  if (argc != 5 || fd != kAnswerFd) ::_exit(2);
  g_boxProcess = ::getpid();
  ::pthread_atfork(nullptr, nullptr, OnBoxHelperFork);
  SDL_Window* owner = nullptr;
  if (const unsigned long id = std::strtoul(argv[4], nullptr, 10); id != 0 && SDL_Init(SDL_INIT_VIDEO) == 0)
    owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
  int answer = 0;
  if (ShowHere(argv[1], argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)), owner, &answer))
    ::dprintf(fd, "%d\n", answer);
  ::_exit(0);
}
}  // namespace sdl

namespace internal {
int BackendMessageBox(WindowHandle, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                      std::string_view fileUtf8) {
  std::string text(textUtf8);
  for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
  const std::string title(titleUtf8);
  std::fputs(BoxLogLine(title, text, fileUtf8).c_str(), stderr);
  const Buttons buttons = ButtonsFor(type);
  // A quit on its way closes every box, as the desktop's modal loops do.
  if (QuitPending()) return buttons.escapeAnswer;
  int answer = buttons.escapeAnswer;
  const BoxProcess box = StartBoxProcess(title, text, type);
  if (box.pid < 0) {
    ShowHere(title, text, type, sdl::MainSdlWindow(), &answer);
    return answer;
  }
  RunModal(box, buttons, &answer);
  EndBoxProcess(box);
  return answer;
}
}  // namespace internal

void Beep() {
  // The terminal bell is the one system beep a desktop without sound lets us make.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace plat
