// The SDL backend's single-instance lock: a record lock on the first byte of
// a file in a private folder of the user's, and the raise request a second
// start sends to the holder that the lock itself names (SIGUSR1).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {

volatile sig_atomic_t g_raiseRequested = 0;

void OnRaiseSignal(int) { g_raiseRequested = 1; }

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

namespace sdl {
bool TakeRaiseRequest() {
  if (!g_raiseRequested) return false;
  g_raiseRequested = 0;
  return true;
}
}  // namespace sdl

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

}  // namespace plat
