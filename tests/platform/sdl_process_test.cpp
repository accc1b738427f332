// The game binary on the SDL backend as a user meets it: no display, a second
// start while one runs, a close from outside. Runs ./varnosk from the test's
// working directory (the build's bin folder); skipped where it is not built.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* kGame = "./varnosk";

struct Child {
  pid_t pid = -1;
  std::string errPath;
};

Child Spawn(const std::vector<std::string>& env, const std::string& errPath) {
  Child c;
  c.errPath = errPath;
  c.pid = ::fork();
  if (c.pid == 0) {
    FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    (void)err;
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kGame), nullptr};
    ::execve(kGame, argv, envp.data());
    ::_exit(127);
  }
  return c;
}

// The exit status, or -1 when it did not end in time (it is then killed).
int WaitFor(pid_t pid, milliseconds limit) {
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
    std::this_thread::sleep_for(milliseconds(20));
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    if (::stat(kGame, &st) != 0) GTEST_SKIP() << "the game binary is not built here";
    dir_ = fs::temp_directory_path() / ("varnosk-proc-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // A private runtime folder, so that a game running on this machine is never met.
  std::vector<std::string> BaseEnv() const {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_.string(), "ASAN_OPTIONS=detect_leaks=0",
                                    "SDL_AUDIODRIVER=dummy"};
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    return env;
  }
  fs::path dir_;
};

TEST_F(GameProcessTest, WithoutADisplayItSaysSoAndFails) {
  const std::string err = (dir_ / "err.txt").string();
  const Child c = Spawn(BaseEnv(), err);
  const int status = WaitFor(c.pid, milliseconds(20000));
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1) << "hung";
  EXPECT_LT(status, 128) << "crashed";
  EXPECT_NE(ReadAll(err).find("no display"), std::string::npos) << ReadAll(err);
}

// A display that cannot be opened: SDL must not carry the game on unseen (its
// offscreen driver), holding the lock so that every later start exits at once.
TEST_F(GameProcessTest, ADisplayThatCannotBeOpenedFailsAndLeavesNoLockHeld) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("DISPLAY=:9876");
  for (const char* run : {"first", "second"}) {
    const std::string err = (dir_ / (std::string(run) + ".txt")).string();
    const Child c = Spawn(env, err);
    const int status = WaitFor(c.pid, milliseconds(20000));
    EXPECT_NE(status, -1) << run << " hung";
    EXPECT_NE(status, 0) << run << ": " << ReadAll(err);
    EXPECT_LT(status, 128) << run << " crashed";
    EXPECT_NE(ReadAll(err).find("cannot open the display"), std::string::npos) << run << ": " << ReadAll(err);
  }
}

TEST_F(GameProcessTest, SecondStartRaisesTheFirstAndExitsAtOnce) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("SDL_VIDEODRIVER=dummy");
  const Child first = Spawn(env, (dir_ / "first.txt").string());
  const fs::path lock = dir_ / "VARNOSK_RuRazuz.lock";
  bool up = false;
  for (int i = 0; i < 1000 && !up; ++i) {
    up = ReadAll(lock.string()).find(std::to_string(first.pid)) != std::string::npos;
    if (!up) std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_TRUE(up) << ReadAll((dir_ / "first.txt").string());
  const Child second = Spawn(env, (dir_ / "second.txt").string());
  EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
  // A close from outside (the desktop's close, here its terminate request).
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0) << ReadAll((dir_ / "first.txt").string());
}

}  // namespace
