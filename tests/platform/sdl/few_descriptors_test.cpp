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

#include "game_process.h"
#include "private_network.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::ReadAll;
using test::XServer;

constexpr const char* kGame = "./varnosk";
constexpr const char* kReason = "Too many open files";

// Runs program allowed `limit` descriptors (nothing but the standard three
// open at the start) until it ends, or until shown(pid) holds or `wait` has
// passed (it is then killed); its stderr, and through *status its exit status
// (-1: it did not end) and *shown whether shown held.
template <typename Shown>
std::string RunWithDescriptors(const char* program, const std::vector<std::string>& args, int limit,
                               const std::vector<std::string>& env, const fs::path& err, milliseconds wait, Shown shown,
                               int* status, bool* wasShown) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close_range(3, ~0u, 0);
    const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_NOFILE, &r);
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(program, argv.data(), envp.data());
    ::_exit(127);
  }
  *status = -1;
  *wasShown = false;
  const auto end = std::chrono::steady_clock::now() + wait;
  int raw = 0;
  for (int step = 1; *status < 0 && !*wasShown && std::chrono::steady_clock::now() < end; ++step) {
    std::this_thread::sleep_for(milliseconds(10));
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    } else if (step % 10 == 0) {
      *wasShown = shown(pid);
    }
  }
  if (*status < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return ReadAll(err);
}

std::string RunWithDescriptors(const char* program, const std::vector<std::string>& args, int limit,
                               const std::vector<std::string>& env, const fs::path& err, milliseconds wait,
                               int* status) {
  bool shown = false;
  return RunWithDescriptors(
      program, args, limit, env, err, wait, [](pid_t) { return false; }, status, &shown);
}

// Whether the process has a window on the display (by the process id the
// window carries).
bool HasAWindow(const std::string& display, pid_t pid) {
  const std::string ids =
      test::Output("DISPLAY=" + display + " xdotool search --pid " + std::to_string(pid) + " 2>/dev/null");
  return ids.find_first_of("0123456789") != std::string::npos;
}

// The sanitizers' own checks need descriptors too (a pipe to probe memory),
// and without them report what is not there: such a report tells nothing
// about the game.
bool SanitizerShort(const std::string& err) { return err.find("Sanitizer") != std::string::npos; }

// The lines of text that start with prefix; each must name the reason.
int LinesNamingTheReason(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    ++found;
    EXPECT_NE(line.find(kReason), std::string::npos) << line;
  }
  return found;
}

class FewDescriptors : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-fds-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The song and the soundfont, in the runner (the same sequencer as the
// game's): from a limit that leaves no descriptor for them up to one that
// plays the music.
TEST_F(FewDescriptors, TheMusicLinesNameTheSystemsReason) {
  struct stat st;
  ASSERT_EQ(::stat("./varnosk-sim", &st), 0) << "the runner is not built here";
  const std::vector<std::string> args = {"--frames", "30", "--audio", (dir_ / "a.wav").string()};
  int lines = 0;
  bool sanitizerShort = false;
  for (int limit = 3; limit <= 64; ++limit) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit));
    int status = 0;
    const std::string err = RunWithDescriptors("./varnosk-sim", args, limit, {"ASAN_OPTIONS=detect_leaks=0"},
                                               dir_ / "err", milliseconds(60000), &status);
    ASSERT_NE(status, -1) << "the run did not end";
    if (SanitizerShort(err)) {
      sanitizerShort = true;
      continue;
    }
    const int here = LinesNamingTheReason(err, "VARNOSK: music:");
    lines += here;
    if (here == 0 && status == 0) break;  // it plays from here on
  }
  if (lines == 0 && sanitizerShort)
    GTEST_SKIP() << "under the sanitizers no limit leaves them enough and the music too few";
  EXPECT_GT(lines, 0) << "no limit kept the music from starting";
}

// The display, in the game on a private X server: from a limit too low to
// connect to it up to one where the game shows its window.
TEST_F(FewDescriptors, TheDisplayLineNamesTheSystemsReason) {
  struct stat st;
  ASSERT_EQ(::stat(kGame, &st), 0) << "the game binary is not built here";
  ASSERT_EQ(::access("/usr/bin/xdotool", X_OK), 0) << "no xdotool (scripts/install-deps brings it)";
  if (const std::string why = test::EnterPrivateNetwork(); !why.empty()) FAIL() << why;
  const XServer x;
  ASSERT_FALSE(x.Display().empty()) << "no Xvfb (scripts/install-deps brings it)";
  std::vector<std::string> env = {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  int lines = 0;
  bool sanitizerShort = false;
  bool shown = false;
  for (int limit = 3; limit <= 64 && !shown; ++limit) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit));
    int status = 0;
    // A display that fails ends the game; one that opens lets it go on to
    // its window (or to what fails next). The wait bounds only a start that
    // does neither.
    const std::string err = RunWithDescriptors(
        kGame, {}, limit, env, dir_ / "err", milliseconds(120000),
        [&](pid_t pid) { return HasAWindow(x.Display(), pid); }, &status, &shown);
    ASSERT_TRUE(status != -1 || shown) << "the game neither ended nor showed its window:\n" << err;
    const int here = LinesNamingTheReason(err, "VARNOSK: cannot open the display");
    lines += here;
    if (here == 0 && SanitizerShort(err)) sanitizerShort = true;
  }
  EXPECT_TRUE(shown) << "no limit up to 64 let the game show its window";
  if (lines == 0 && sanitizerShort)
    GTEST_SKIP() << "under the sanitizers every limit low enough to keep the display closed leaves them too few";
  EXPECT_GT(lines, 0) << "no limit was low enough to keep the display from opening";
}

}  // namespace
