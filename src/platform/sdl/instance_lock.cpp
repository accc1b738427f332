// The SDL backend's single-instance lock: a listening Unix socket in the
// abstract namespace, named after the lock and the user. No file stands for
// it, so nothing done to files can remove or replace it, and the system frees
// the name the moment its holder ends, however it ends. A second start
// connects to it: that connection is the raise request, and it needs no
// signal and no process id.
//
// Every user on the machine can see the name and bind or connect to it, so
// each side asks the kernel who is at the other end (SO_PEERCRED) before it
// acts: a start that finds the name held by another user says so and runs
// without the lock, and the holder drops connections of other users unread.
// Nothing is ever sent on the socket.
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {

// Connections taken from the queue in one frame. Anything beyond waits for
// the next frame, so that no number of connections can stall the loop.
constexpr int kAcceptsPerFrame = 64;
// How long a second start waits for room in a busy holder's queue.
constexpr int kConnectWaitMs = 10000;
// How often a name that is bound but not (yet) listening is tried again: its
// holder may be between bind and listen, or just ending.
constexpr int kRefusedTries = 5;
constexpr int kRefusedPauseMs = 20;

int g_listenFd = -1;
// The connection to the user's running copy a start found: closing it ends
// the raise request.
int g_holderFd = -1;

// The address: a 0 byte (the abstract namespace), then the lock's name and
// the user's id. The name lives in the machine's network namespace for as
// long as the holder runs, so every start of the user there meets it,
// whatever the environment of the start says.
socklen_t LockAddress(const std::string& name, sockaddr_un* addr) {
  char tail[24];
  std::snprintf(tail, sizeof tail, ":%lu", static_cast<unsigned long>(::geteuid()));
  const std::string text = name.substr(0, sizeof addr->sun_path - 1 - std::strlen(tail)) + tail;
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

// The effective user at the other end of a connected socket; false when the
// kernel cannot say.
bool PeerUser(int fd, uid_t* uid) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
  *uid = cred.uid;
  return true;
}

bool OwnUser(int fd) {
  uid_t uid = 0;
  return PeerUser(fd, &uid) && uid == ::geteuid();
}

void PauseMs(int ms) {
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

void Say(const std::string& text) {
  const std::string line = "VARNOSK: " + text + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// Connects to the name, waiting a while for room in its queue when it is full
// (a holder under a flood takes a few connections each frame). The wait is in
// the kernel: a connect to a full queue sleeps until the holder takes a
// connection from it, then asks again at once. So a waiting start uses next
// to no CPU, and is still there the moment a frame makes room, as a flood
// that asks without pause is. The open socket, or -1 with errno set.
int ConnectToHolder(const sockaddr_un& addr, socklen_t length) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left =
        kConnectWaitMs - ((now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000);
    if (left <= 0) {
      errno = EAGAIN;
      return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval wait{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(left % 1000 * 1000)};
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0)
      return fd;
    const int error = errno;
    ::close(fd);
    // A signal cuts the wait short: it goes on for what is left of it.
    if (error != EINTR) {
      errno = error;
      return -1;
    }
  }
}

// Binds and listens on the name; the socket, or -1 with errno set.
int Listen(const sockaddr_un& addr, socklen_t length) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 && ::listen(fd, 16) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

namespace sdl {
bool TakeRaiseRequest() {
  if (g_listenFd < 0) return false;
  bool asked = false;
  for (int i = 0; i < kAcceptsPerFrame; ++i) {
    const int fd = ::accept4(g_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;  // none waiting, or none to be had now (no descriptor free): next frame
    if (OwnUser(fd)) asked = true;
    ::close(fd);
  }
  return asked;
}
}  // namespace sdl

intptr_t AcquireInstanceLock(const std::string& name, bool* alreadyHeld) {
  *alreadyHeld = false;
  sockaddr_un addr;
  const socklen_t length = LockAddress(name, &addr);
  for (int attempt = 0;; ++attempt) {
    const int fd = Listen(addr, length);
    if (fd >= 0) {
      g_listenFd = fd;
      return fd + 1;
    }
    if (errno != EADDRINUSE) return 0;
    const int holder = ConnectToHolder(addr, length);
    if (holder >= 0) {
      uid_t uid = 0;
      if (!PeerUser(holder, &uid)) {
        ::close(holder);
        Say("the single-instance lock is held by a process of unknown user; starting without it");
        return 0;
      }
      if (uid != ::geteuid()) {
        ::close(holder);
        Say("the single-instance lock is held by another user (uid " + std::to_string(uid) + "); starting without it");
        return 0;
      }
      g_holderFd = holder;
      *alreadyHeld = true;
      return 1;
    }
    if (errno == ECONNREFUSED && attempt + 1 < kRefusedTries) {
      PauseMs(kRefusedPauseMs);
      continue;
    }
    Say(std::string("the single-instance lock is held by a process that does not answer (") + std::strerror(errno) +
        "); starting without it");
    return 0;
  }
}

void ReleaseInstanceLock(intptr_t handle) {
  if (handle <= 1 || g_listenFd < 0 || handle != g_listenFd + 1) return;
  ::close(g_listenFd);
  g_listenFd = -1;
}

void RaiseRunningInstance(const std::string&) {
  // The connection made when the lock was found held is the request: the
  // holder takes it from its queue, sees this user at its other end and
  // comes to the front, even after this side has closed it.
  if (g_holderFd < 0) return;
  ::close(g_holderFd);
  g_holderFd = -1;
}

}  // namespace plat
