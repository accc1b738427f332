// The SDL backend's process start: the standard descriptors, SIGPIPE, the
// hand-over to the message box's own process, and the game's end on
// SIGTERM, SIGINT and SIGHUP at every moment of its life: a close request
// where its loop can take one, at once while it waits on the display.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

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

volatile sig_atomic_t g_endSignal = 0;  // the end asked for, not yet taken by the loop
std::atomic<bool> g_displayWait{false};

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

// While the display is waited on, nothing would take the request: the game
// ends here. Elsewhere the event pump turns it into a close request.
void OnEndSignal(int signal) {
  if (g_displayWait.load()) EndBy(signal);
  g_endSignal = signal;
}

// The watch over the display waits: one thread, started with the first,
// that ends the game when a wait outlasts its bound.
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
    if (w.changed.wait_until(lock, w.deadline, [&] { return !w.armed; })) continue;
    const std::string line = "VARNOSK: cannot open the display: " + w.what + "\n";
    WriteLine(line.c_str());
    ::_exit(1);
  }
}

}  // namespace

namespace sdl {

DisplayWait::DisplayWait(const std::string& what, int limitMs) {
  // An end asked for before the wait is the player's: no display is waited for.
  if (g_endSignal != 0) EndBy(g_endSignal);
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
  g_displayWait.store(true);
  if (g_endSignal != 0) EndBy(g_endSignal);
}

DisplayWait::~DisplayWait() {
  g_displayWait.store(false);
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
  // SDL's own handlers only queue a quit, which nothing reads while SDL
  // itself waits on the display; it installs none where these are.
  struct sigaction end {};
  end.sa_handler = OnEndSignal;
  sigemptyset(&end.sa_mask);
  end.sa_flags = SA_RESTART;
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &end, nullptr);
}

}  // namespace plat
