// The SDL backend's process start: the standard descriptors, SIGPIPE, the
// hand-over to the message box's own process, and the game's end on
// SIGTERM, SIGINT and SIGHUP at every moment of its life: a close request
// where its loop can take one, at once where a wait on the display keeps
// it from the loop.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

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

volatile sig_atomic_t g_endSignal = 0;  // the end asked for, not yet taken by the loop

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
void OnEndSignal(int signal) { g_endSignal = signal; }

// The watch over the display waits: one thread, started with the first,
// that ends the game when a wait outlasts its bound, or keeps an end
// signal from the loop for longer than kSignalGrace (a wait that ends
// soon hands it on, and the game ends as on a close request).
constexpr auto kSignalGrace = std::chrono::milliseconds(500);
constexpr auto kWatchStep = std::chrono::milliseconds(20);
struct DisplayWatch {
  std::mutex mutex;
  std::condition_variable changed;
  std::chrono::steady_clock::time_point deadline;
  std::string what;
  bool armed = false;
  bool started = false;
};
DisplayWatch& Watch() {
  static DisplayWatch* watch = new DisplayWatch;  // outlives the exit's destructors: its thread may still wait
  return *watch;
}

void RunWatch() {
  DisplayWatch& w = Watch();
  std::unique_lock<std::mutex> lock(w.mutex);
  for (;;) {
    w.changed.wait(lock, [&] { return w.armed; });
    std::chrono::steady_clock::time_point signalled{};
    while (w.armed) {
      const auto now = std::chrono::steady_clock::now();
      if (const int signal = g_endSignal; signal != 0) {
        if (signalled == std::chrono::steady_clock::time_point{}) signalled = now;
        if (now - signalled >= kSignalGrace) EndBy(signal);
      }
      if (now >= w.deadline) {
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
    w.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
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

bool TakeEndSignal() {
  if (g_endSignal == 0) return false;
  g_endSignal = 0;
  return true;
}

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
