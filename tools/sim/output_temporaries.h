// The run's temporary files, and the signals that must not leave one behind. A temporary file
// stands in its output's folder, named by that folder's descriptor and a name of its own, from
// its making until it is renamed over its output or removed; the signal handler removes those
// that stand by the same descriptor and name, so a folder swapped on the way meanwhile neither
// moves nor keeps one.
#pragma once
#include <string>

namespace sim {

// For the runner's process: every signal that ends a process by default and can be caught
// removes the run's temporary files and then ends it as the signal would, however many of them
// come and in whatever order (all of them are held while the handler runs, and it stays in place
// for the others): SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF,
// SIGVTALRM, SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT, the real-time signals, and the crash signals
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP and SIGSYS (each then goes on to the action
// it had before, a sanitizer's report among them). One ignored by whoever started the run stays
// ignored, and one other than those that something loaded before the runner handles (a
// profiler's SIGPROF) is left to it. SIGPIPE is ignored, so that a reader gone is a write error of its own output
// (EPIPE) while the run's other outputs are still written; and SIGXFSZ is ignored, so that a file-size limit is a write
// error (EFBIG) that says its line and removes the temporary file like any other.
void InstallOutputSignals();

// fd, or a descriptor of its own above the standard ones in its place (a run in a process that
// left them closed must not write a file as one of its streams); -1 with errno kept where fd is.
int AboveStandard(int fd);

class Temporary {
 public:
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { Remove(); }

  // Makes a new file (mode 0600) in folder, a descriptor that outlives it, for the output name
  // there: ".NAME.XXXXXX" with six random characters, NAME shortened where the whole would pass
  // the longest name the folder takes. Its descriptor (above the standard ones), or -1 with errno
  // set.
  int Make(int folder, const std::string& name);
  // Puts the file in place of name in its folder; false with errno set, the file still standing.
  bool RenameOver(const std::string& name);
  // Removes the file if it still stands.
  void Remove();

 private:
  int folder_ = -1;
  int slot_ = -1;  // where the signal handler finds it; -1 while none stands
  std::string name_;
};

}  // namespace sim
