// What the tests that start the game as a process share: reading its
// output, waiting for it, the lock it holds, and a private X server.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "private_network.h"

namespace test {

// The file's bytes; what was read before an error (a /proc file of a process
// that has just ended reads as ESRCH), empty where it does not open.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::string out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return out;
}

// The entries of a folder, none where it cannot be read; a folder under /proc
// that goes with its process mid-way ends the list there, not with a throw.
inline std::vector<std::filesystem::path> EntriesOf(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    found.push_back(it->path());
  return found;
}

// The exit status, or -1 when it did not end in time (it is then killed).
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The name of the listening abstract socket the process holds (its
// single-instance lock), without the leading 0 byte; empty for none.
inline std::string HeldLockName(pid_t pid) {
  std::vector<std::string> inodes;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const std::filesystem::path& e : EntriesOf(fds)) {
    const std::string target = std::filesystem::read_symlink(e, ec).string();
    if (target.rfind("socket:[", 0) == 0) inodes.push_back(target.substr(8, target.size() - 9));
  }
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string num, refs, protocol, flags, type, state, inode, path;
    fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path;
    const bool listening = (std::strtoul(flags.c_str(), nullptr, 16) & 0x10000) != 0;
    if (listening && path.size() > 1 && path[0] == '@' &&
        std::find(inodes.begin(), inodes.end(), inode) != inodes.end())
      return path.substr(1);
  }
  return "";
}

// A private X server (Xvfb) on a display number of its choosing, so that a
// box can really be up; absent where Xvfb is not installed. It has only the
// server's built-in fonts (no core fonts), and keeps its screen as an XWD
// file in screenFolder when one is given.
class XServer {
 public:
  explicit XServer(const std::string& screenFolder = "") {
    int fds[2];
    if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      test::ReturnToOriginalNetwork();
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::vector<const char*> args = {"Xvfb",   "-displayfd", fd.c_str(), "-nolisten", "tcp", "-fp", "built-ins",
                                       "-screen", "0",          "1024x768x24"};
      if (!screenFolder.empty()) {
        args.push_back("-fbdir");
        args.push_back(screenFolder.c_str());
      }
      args.push_back(nullptr);
      ::execv("/usr/bin/Xvfb", const_cast<char* const*>(args.data()));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The number comes once it listens, ended by a line end that it must be
    // able to write (it gives up otherwise).
    std::string number;
    for (char c; ::read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }  // empty when it did not start

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace test
