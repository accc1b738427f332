// The game's single-instance lock is named for the user and lives in the
// network namespace: a test that starts games puts itself (and so every game
// it starts) into a namespace of its own, so that it never meets a game
// running on the machine or one of another test running beside it.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace test {

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// The namespace the test started in, kept open before it leaves it.
inline int& OriginalNetwork() {
  static int fd = -1;
  return fd;
}

// Called in a child before it runs a server that others must find by its
// number (Xvfb): back in the namespace the test started in, that number is
// unique on the machine. In a namespace of its own Xvfb would take display 0
// beside every other test's server, and their socket files would clash.
inline void ReturnToOriginalNetwork() {
  if (OriginalNetwork() >= 0) ::setns(OriginalNetwork(), CLONE_NEWNET);
}

// "" once the calling process is in a network namespace of its own, else
// why not. Root makes one outright; another user makes it inside a user
// namespace of its own in which it keeps its ids.
inline std::string EnterPrivateNetwork() {
  if (OriginalNetwork() < 0) OriginalNetwork() = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  if (::unshare(CLONE_NEWNET) == 0) return "";
  if (errno != EPERM) return std::string("unshare: ") + std::strerror(errno);
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
    return std::string("no network namespace can be made here: ") + std::strerror(errno);
  if (!WriteProcFile("/proc/self/setgroups", "deny") ||
      !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
      !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
    return std::string("the user namespace cannot be set up: ") + std::strerror(errno);
  return "";
}

}  // namespace test
