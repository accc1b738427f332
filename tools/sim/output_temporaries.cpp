#include "output_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace sim {
namespace {

// The signals that remove the run's temporary files.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary files that stand, for the signal handler: a slot's folder and name are written
// whole before it is marked in use, and it is freed before they change, with the signals held
// meanwhile.
constexpr int kTempSlots = 16;
int g_tempFolders[kTempSlots];
char g_tempNames[kTempSlots][NAME_MAX + 1];
volatile sig_atomic_t g_tempUsed[kTempSlots];

// ".NAME." and six random characters.
constexpr size_t kAddedBytes = 8;
constexpr int kRandomCharacters = 6;

void RemoveTemporariesAndEnd(int signal) {
  for (int i = 0; i < kTempSlots; ++i)
    if (g_tempUsed[i]) unlinkat(g_tempFolders[i], g_tempNames[i], 0);
  // The default action back, and the signal again: it stays pending while this handler holds it,
  // and ends the process as soon as it is let through. Any other signal held meanwhile finds the
  // files gone.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCleanupSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// The longest name folder takes.
size_t LongestName(int folder) {
  const long most = fpathconf(folder, _PC_NAME_MAX);
  return most <= 0 || most > NAME_MAX ? NAME_MAX : static_cast<size_t>(most);
}

// The temporary file's name for the output name: as much of the name as leaves room for the
// rest, cut where a UTF-8 character starts.
std::string TemporaryName(const std::string& name, size_t longest) {
  size_t keep = name.size();
  if (keep + kAddedBytes > longest) {
    keep = longest > kAddedBytes ? longest - kAddedBytes : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t random[kRandomCharacters];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // Still a fresh name at each try (the file is made only where none stands).
    static uint64_t count = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mixed = (static_cast<uint64_t>(now.tv_nsec) ^ (++count << 32) ^ static_cast<uint64_t>(getpid())) *
                     0x9E3779B97F4A7C15ull;
    for (uint8_t& r : random) {
      r = static_cast<uint8_t>(mixed >> 56);
      mixed *= 0x9E3779B97F4A7C15ull;
    }
  }
  std::string temp = "." + name.substr(0, keep) + ".";
  for (uint8_t r : random) temp += kCharacters[r % (sizeof kCharacters - 1)];
  return temp;
}

}  // namespace

int AboveStandard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int e = errno;
  close(fd);
  errno = e;
  return moved;
}

void InstallOutputSignals() {
  struct sigaction cleanup {};
  cleanup.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&cleanup.sa_mask);
  for (int s : kCleanupSignals) sigaddset(&cleanup.sa_mask, s);
  for (int s : kCleanupSignals) {
    // A signal ignored by whoever started the run stays ignored (nohup, a shell's background job).
    struct sigaction before {};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &cleanup, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int Temporary::Make(int folder, const std::string& name) {
  Remove();
  const size_t longest = LongestName(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TemporaryName(name, longest);
    const SignalsHeld held;
    int free = 0;
    while (free < kTempSlots && g_tempUsed[free]) ++free;
    if (free == kTempSlots) {
      errno = EMFILE;
      return -1;
    }
    const int fd =
        AboveStandard(openat(folder, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    g_tempFolders[free] = folder;
    std::memcpy(g_tempNames[free], temp.c_str(), temp.size() + 1);
    g_tempUsed[free] = 1;
    folder_ = folder;
    slot_ = free;
    name_ = temp;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool Temporary::RenameOver(const std::string& name) {
  if (slot_ < 0) {
    errno = ENOENT;
    return false;
  }
  const SignalsHeld held;
  if (renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) return false;
  g_tempUsed[slot_] = 0;
  slot_ = -1;
  return true;
}

void Temporary::Remove() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  unlinkat(folder_, name_.c_str(), 0);
  g_tempUsed[slot_] = 0;
  slot_ = -1;
}

}  // namespace sim
