// The game started with very few file descriptors allowed (ulimit -n): what
// then fails (the display, the music) is reported with the system's own
// reason, not as a missing driver or file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "private_network.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* kGame = "./varnosk";
constexpr const char* kReason = "Too many open files";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A private X server on a display number of its choosing; Display() is empty
// when it did not start.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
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
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs the game allowed `limit` descriptors (nothing but the standard three
// open at the start) until it ends or has run for a while; its stderr, and
// through *ended whether it ended by itself.
std::string RunWithDescriptors(int limit, const std::vector<std::string>& env, const fs::path& err, bool* ended) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close_range(3, ~0u, 0);
    const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_NOFILE, &r);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kGame), nullptr};
    ::execve(kGame, argv, envp.data());
    ::_exit(127);
  }
  *ended = false;
  for (int i = 0; i < 300 && !*ended; ++i) {  // 3 s
    std::this_thread::sleep_for(milliseconds(10));
    *ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
  }
  if (!*ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return ReadAll(err);
}

TEST(FewDescriptors, TheDisplayAndMusicLinesNameTheSystemsReason) {
  struct stat st;
  if (::stat(kGame, &st) != 0) GTEST_SKIP() << "the game binary is not built here";
  if (const std::string why = test::EnterPrivateNetwork(); !why.empty()) GTEST_SKIP() << why;
  const XServer x;
  if (x.Display().empty()) {
    if (std::getenv("CI") != nullptr) FAIL() << "no Xvfb (scripts/install-deps installs it)";
    GTEST_SKIP() << "no Xvfb";
  }
  char pattern[] = "/tmp/varnosk-fds-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::vector<std::string> env = {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                  "XDG_RUNTIME_DIR=" + dir.string()};
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  // From too few to open the display on, up to a limit the game starts
  // with: each failure on the way names the reason.
  int displayLines = 0, musicLines = 0;
  for (int limit = 4; limit <= 64; ++limit) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit));
    bool ended = false;
    const std::string err = RunWithDescriptors(limit, env, dir / "err", &ended);
    std::istringstream lines(err);
    int ours = 0;
    for (std::string line; std::getline(lines, line);) {
      const bool display = line.rfind("VARNOSK: cannot open the display", 0) == 0;
      const bool music = line.rfind("VARNOSK: music:", 0) == 0;
      displayLines += display;
      musicLines += music;
      ours += line.rfind("VARNOSK: ", 0) == 0;
      if (display || music) {
        EXPECT_NE(line.find(kReason), std::string::npos) << line;
      }
    }
    if (!ended && ours == 0) break;  // it runs as it should from here on
  }
  EXPECT_GT(displayLines, 0) << "no limit was low enough to keep the display from opening";
  EXPECT_GT(musicLines, 0) << "no limit kept just the music from starting";
  fs::remove_all(dir);
}

}  // namespace
