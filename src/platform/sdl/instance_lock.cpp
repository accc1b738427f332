// The SDL backend's single-instance lock: a listening Unix socket in the
// abstract namespace, named after the lock, the user and the user's runtime
// folder. No file stands for it, so nothing done to files can remove or
// replace it, and the system frees the name the moment its holder ends,
// however it ends. A second start connects to it: that connection is the
// raise request, and it needs no signal and no process id.
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {

int g_listenFd = -1;

// The address: a 0 byte (the abstract namespace), then the lock's name, the
// user's id and a digest of the user's runtime folder. That folder is the
// user's one per machine, so every start of the user meets the same name;
// starts given another runtime folder (the tests' private ones) do not meet.
socklen_t LockAddress(const std::string& name, sockaddr_un* addr) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  uint64_t digest = 14695981039346656037ull;  // FNV-1a
  for (const char* c = runtime != nullptr ? runtime : ""; *c != 0; ++c)
    digest = (digest ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
  char tail[48];
  std::snprintf(tail, sizeof tail, ":%lu:%016llx", static_cast<unsigned long>(::getuid()),
                static_cast<unsigned long long>(digest));
  const std::string text = name.substr(0, sizeof addr->sun_path - 1 - std::strlen(tail)) + tail;
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

}  // namespace

namespace sdl {
bool TakeRaiseRequest() {
  if (g_listenFd < 0) return false;
  bool asked = false;
  for (int fd; (fd = ::accept4(g_listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    ::close(fd);
    asked = true;
  }
  return asked;
}
}  // namespace sdl

intptr_t AcquireInstanceLock(const std::string& name, bool* alreadyHeld) {
  *alreadyHeld = false;
  const int fd = NewSocket();
  if (fd < 0) return 0;
  sockaddr_un addr;
  const socklen_t length = LockAddress(name, &addr);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 && ::listen(fd, 16) == 0) {
    g_listenFd = fd;
    return fd + 1;
  }
  const int error = errno;
  ::close(fd);
  if (error != EADDRINUSE) return 0;
  *alreadyHeld = true;
  return 1;
}

void ReleaseInstanceLock(intptr_t handle) {
  if (handle <= 1 || g_listenFd < 0 || handle != g_listenFd + 1) return;
  ::close(g_listenFd);
  g_listenFd = -1;
}

void RaiseRunningInstance(const std::string& name) {
  const int fd = NewSocket();
  if (fd < 0) return;
  sockaddr_un addr;
  const socklen_t length = LockAddress(name, &addr);
  // The holder takes the connection from its queue even after this side has
  // closed it. A refusal (the holder just ended) or a full queue (requests
  // enough are waiting) leaves nothing to do.
  ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length);
  ::close(fd);
}

}  // namespace plat
