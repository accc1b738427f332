// The SDL backend's process start: the standard descriptors, SIGPIPE, and
// the hand-over to the message box's own process.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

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
}

}  // namespace plat
