// The SDL backend's single-instance lock: an flock'ed file in the user's
// runtime folder holding the holder's process id, and the raise request a
// second start sends to that process (SIGUSR1).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {

volatile sig_atomic_t g_raiseRequested = 0;

void OnRaiseSignal(int) { g_raiseRequested = 1; }

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime != nullptr && *runtime == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
  return "/tmp";
}

std::string LockPath(const std::string& name) {
  std::string file;
  for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return LockFolder() + "/" + file + ".lock";
}

int g_lockFd = -1;

}  // namespace

namespace sdl {
bool TakeRaiseRequest() {
  if (!g_raiseRequested) return false;
  g_raiseRequested = 0;
  return true;
}
}  // namespace sdl

intptr_t AcquireInstanceLock(const std::string& name, bool* alreadyHeld) {
  *alreadyHeld = false;
  const std::string path = LockPath(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return 0;
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
    ::close(fd);  // not ours to trust
    return 0;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *alreadyHeld = true;
    ::close(fd);
    return 1;
  }
  // The raise request must be caught before anyone can learn whom to ask.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnRaiseSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
  // The holder's process id, so that a second start can ask it to come forward.
  char pid[32];
  const int n = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
  if (::ftruncate(fd, 0) != 0 || ::write(fd, pid, static_cast<size_t>(n)) != n) {
    // Without the id a second start cannot raise us; the lock still holds.
  }
  g_lockFd = fd;
  return fd + 1;
}

void ReleaseInstanceLock(intptr_t handle) {
  if (handle <= 1 || g_lockFd < 0 || handle != g_lockFd + 1) return;
  ::flock(g_lockFd, LOCK_UN);
  ::close(g_lockFd);
  g_lockFd = -1;
}

void RaiseRunningInstance(const std::string& name) {
  FILE* f = std::fopen(LockPath(name).c_str(), "r");
  if (f == nullptr) return;
  long pid = 0;
  if (std::fscanf(f, "%ld", &pid) == 1 && pid > 1 && pid != static_cast<long>(::getpid())) ::kill(static_cast<pid_t>(pid), SIGUSR1);
  std::fclose(f);
}

}  // namespace plat
