#include "output_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace sim {
namespace {

// The signals that end a process by default and can be caught: each removes the run's temporary
// files first. The crash signals' handler does no more than that either (it touches nothing but
// the slots below), then leaves the signal to the action it found, a sanitizer's own among them.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,   SIGALRM,
                                  SIGPROF, SIGVTALRM, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT, SIGSEGV,
                                  SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;

// The temporary files that stand, for the signal handler: a slot's folder and name are written
// whole before it is marked in use, and it is freed before they change, with the signals held
// meanwhile (on the thread that changes them; a handler on another thread sees the mark with
// what it covers).
constexpr int kTempSlots = 16;
int g_tempFolders[kTempSlots];
char g_tempNames[kTempSlots][NAME_MAX + 1];
std::atomic<int> g_tempUsed[kTempSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the marks");

// What each signal did before the runner took it, put back before the signal ends the run.
struct sigaction g_before[kMaxSignal];

// ".NAME." and six random characters.
constexpr size_t kAddedBytes = 8;
constexpr int kRandomCharacters = 6;

// Every signal the handler takes: the names above and the real-time ones.
template <typename F>
void ForEachEndingSignal(F f) {
  for (int s : kEndingSignals) f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX && s < kMaxSignal; ++s) f(s);
}

bool CrashSignal(int signal) {
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
    if (signal == s) return true;
  return false;
}

// A fault the kernel raised at an instruction, which runs again (and faults again) once the
// handler returns: it then meets the action put back, with the fault's own address.
bool FaultAtInstruction(int signal, const siginfo_t* info) {
  return info && info->si_code > 0 && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
}

void RemoveTemporariesAndEnd(int signal, siginfo_t* info, void*) {
  for (int i = 0; i < kTempSlots; ++i)
    if (g_tempUsed[i].load(std::memory_order_acquire)) unlinkat(g_tempFolders[i], g_tempNames[i], 0);
  // The action found before, and the signal again: it stays pending while this handler holds it,
  // and ends the process as soon as it is let through. Any other signal held meanwhile finds the
  // files gone.
  sigaction(signal, &g_before[signal], nullptr);
  if (FaultAtInstruction(signal, info)) return;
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
    ForEachEndingSignal([&](int s) { sigaddset(&set, s); });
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
  // A stack of its own for the handler, so that a crash of a full stack still removes the files
  // (one set up before, a sanitizer's, is kept).
  static char handlerStack[1 << 16];
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t mine{};
    mine.ss_sp = handlerStack;
    mine.ss_size = sizeof handlerStack;
    sigaltstack(&mine, nullptr);
  }
  struct sigaction cleanup {};
  cleanup.sa_sigaction = RemoveTemporariesAndEnd;
  cleanup.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&cleanup.sa_mask);
  ForEachEndingSignal([&](int s) { sigaddset(&cleanup.sa_mask, s); });
  ForEachEndingSignal([&](int s) {
    // A signal ignored by whoever started the run stays ignored (nohup, a shell's background job).
    if (sigaction(s, nullptr, &g_before[s]) != 0 || g_before[s].sa_handler == SIG_IGN) return;
    // One that something loaded before the runner already handles (a profiler's SIGPROF) is left
    // to it; a crash signal's handler (a sanitizer's) comes after the files are gone.
    if (g_before[s].sa_handler != SIG_DFL && !CrashSignal(s)) return;
    sigaction(s, &cleanup, nullptr);
  });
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
    while (free < kTempSlots && g_tempUsed[free].load(std::memory_order_relaxed)) ++free;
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
    g_tempUsed[free].store(1, std::memory_order_release);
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
  g_tempUsed[slot_].store(0, std::memory_order_release);
  slot_ = -1;
  return true;
}

void Temporary::Remove() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  unlinkat(folder_, name_.c_str(), 0);
  g_tempUsed[slot_].store(0, std::memory_order_release);
  slot_ = -1;
}

}  // namespace sim
