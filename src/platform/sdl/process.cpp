// The SDL backend's process start: the standard descriptors, SIGPIPE, the
// hand-over to the message box's own process, and the game's end on
// SIGTERM, SIGINT and SIGHUP at every moment of its life: a close request
// where its loop can take one, at once where a wait on the display keeps
// it from the loop.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {

// The end asked for, not yet taken by the loop: set by the handler on
// whichever thread takes the signal, read by the display watch's thread,
// taken by the main thread's pump. Only a lock-free atomic is safe in a
// handler and across threads at once; the exchange takes it whole, so a
// signal that comes between a read and a clear is not lost.
std::atomic<int> g_endSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the end signal is set from a signal handler");

void WriteLine(const char* text) {
  for (size_t left = strlen(text); left > 0;) {
    const ssize_t n = ::write(2, text, left);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) {
      text += n;
      left -= static_cast<size_t>(n);
    }
  }
}

// Ends the process by the signal, as its default action would have, with
// a line that says so.
[[noreturn]] void EndBy(int signal) {
  WriteLine(signal == SIGINT   ? "VARNOSK: ended by SIGINT while waiting on the display\n"
            : signal == SIGHUP ? "VARNOSK: ended by SIGHUP while waiting on the display\n"
                               : "VARNOSK: ended by SIGTERM while waiting on the display\n");
  ::signal(signal, SIG_DFL);
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

// Kept for the event pump, which makes it a close request (SDL's own
// handlers would only queue a quit, which nothing reads while SDL waits on
// the display); a display wait that holds it up ends the game (RunWatch).
void OnEndSignal(int signal) { g_endSignal.store(signal); }

// The watch over the display waits: one thread, started with the first,
// that ends the game when a wait outlasts its bound, or keeps an end
// signal from the loop for longer than kSignalGrace (a wait that ends
// soon hands it on, and the game ends as on a close request).
// Both count only the time the process ran: the watch counts its steps of
// kWatchStep, each at most kLongestStep however long it took. A step far
// longer than asked for is one the whole process stood still through
// (stopped by SIGSTOP or Ctrl+Z, or the machine asleep), its threads with
// it: the display kept nobody waiting then, and on SIGCONT the wait goes
// on with the time it had left.
constexpr auto kSignalGrace = std::chrono::milliseconds(500);
constexpr auto kWatchStep = std::chrono::milliseconds(20);
constexpr auto kLongestStep = std::chrono::milliseconds(250);
using WatchClock = std::chrono::steady_clock;
struct DisplayWatch {
  std::mutex mutex;
  std::condition_variable changed;
  WatchClock::time_point since;  // when the wait began
  WatchClock::duration limit{};
  unsigned long waits = 0;  // the waits begun, so that the watch tells one from the next
  std::string what;
  bool armed = false;
  bool started = false;
};
DisplayWatch& Watch() {
  static DisplayWatch* watch = new DisplayWatch;  // outlives the exit's destructors: its thread may still wait
  return *watch;
}

void RunWatch() {
  ::pthread_setname_np(::pthread_self(), "display watch");
  DisplayWatch& w = Watch();
  std::unique_lock<std::mutex> lock(w.mutex);
  for (;;) {
    w.changed.wait(lock, [&] { return w.armed; });
    unsigned long wait = w.waits;
    WatchClock::time_point last = w.since;
    WatchClock::duration waited{}, signalled{};
    bool signalSeen = false;
    while (w.armed) {
      const auto now = WatchClock::now();
      if (w.waits != wait) {  // the next wait began before this step saw the last one end
        wait = w.waits;
        last = w.since;
        waited = {};
      }
      const WatchClock::duration step = std::min<WatchClock::duration>(now - last, kLongestStep);
      last = now;
      waited += step;
      if (const int signal = g_endSignal.load(); signal != 0) {
        if (signalSeen) signalled += step;
        signalSeen = true;
        if (signalled >= kSignalGrace) EndBy(signal);
      }
      if (waited >= w.limit) {
        const std::string line = "VARNOSK: cannot open the display: " + w.what +
                                 " (its server is stopped or hung): start the game again once it answers, or on "
                                 "another display\n";
        WriteLine(line.c_str());
        ::_exit(1);
      }
      w.changed.wait_for(lock, kWatchStep, [&] { return !w.armed; });
    }
  }
}

}  // namespace

namespace sdl {

DisplayWait::DisplayWait(const std::string& what, int limitMs) {
  DisplayWatch& w = Watch();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.what = what;
    w.since = WatchClock::now();
    w.limit = std::chrono::milliseconds(limitMs);
    ++w.waits;
    w.armed = true;
    if (!w.started) {
      w.started = true;
      std::thread(RunWatch).detach();
    }
  }
  w.changed.notify_all();
}

DisplayWait::~DisplayWait() {
  DisplayWatch& w = Watch();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.armed = false;
  }
  w.changed.notify_all();
}

bool TakeEndSignal() { return g_endSignal.exchange(0) != 0; }

}  // namespace sdl

void StartProcess(int argc, char** argv) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the closed one, unless /dev/null is missing.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  // A write to a pipe nobody reads then fails with EPIPE, which every writer
  // of stderr (ours, SDL's, the synthesizer's) takes as a lost line.
  ::signal(SIGPIPE, SIG_IGN);
  sdl::RunBoxProcessIfAsked(argc, argv);
  // SDL installs no handlers of its own where these are.
  struct sigaction end {};
  end.sa_handler = OnEndSignal;
  sigemptyset(&end.sa_mask);
  end.sa_flags = SA_RESTART;
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &end, nullptr);
}

}  // namespace plat
