// The game binary on the SDL backend as a user meets it: no display, a second
// start while one runs, a close from outside. Runs ./varnosk from the test's
// working directory (the build's bin folder); skipped where it is not built.
#include <gtest/gtest.h>
#include <fcntl.h>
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

// The process the lock file's record lock names as its holder; 0 for none.
pid_t LockHolder(const fs::path& lock) {
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct flock l{};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_len = 1;
  const bool asked = ::fcntl(fd, F_GETLK, &l) == 0;
  ::close(fd);
  return asked && l.l_type != F_UNLCK ? l.l_pid : 0;
}

// Whether the process catches the signal (its handler is in place).
bool Catches(pid_t pid, int signal) {
  const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  const unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
  return (mask >> (signal - 1)) & 1;
}
bool CatchesRaise(pid_t pid) { return Catches(pid, SIGUSR1); }

// Polls until the condition holds (a process starting up), at most 20 s.
template <class Cond>
bool Eventually(Cond cond) {
  for (int i = 0; i < 1000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

// A live process of no concern to the game: SIGUSR1 would end it.
pid_t Bystander() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGUSR1, SIG_DFL);
    for (;;) ::pause();
  }
  return pid;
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
  ASSERT_TRUE(Eventually([&] { return LockHolder(lock) == first.pid; })) << ReadAll((dir_ / "first.txt").string());
  const Child second = Spawn(env, (dir_ / "second.txt").string());
  EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
  // A close from outside (the desktop's close, here its terminate request).
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0) << ReadAll((dir_ / "first.txt").string());
}

// The second start finds whom to raise from the lock, not from the number in
// the file: a live bystander whose id stands there is never signalled.
TEST_F(GameProcessTest, AStaleIdInTheLockFileIsNeverSignalled) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("SDL_VIDEODRIVER=dummy");
  const pid_t bystander = Bystander();
  const fs::path lock = dir_ / "VARNOSK_RuRazuz.lock";
  std::ofstream(lock) << bystander << "\n";  // as a crashed run would leave it
  fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
  const Child first = Spawn(env, (dir_ / "first.txt").string());
  ASSERT_TRUE(Eventually([&] { return LockHolder(lock) == first.pid; })) << ReadAll((dir_ / "first.txt").string());
  std::ofstream(lock) << bystander << "\n";  // and once more while the game runs
  const Child second = Spawn(env, (dir_ / "second.txt").string());
  EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(bystander, &status, WNOHANG), 0) << "the bystander was signalled";
  EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0);
  ::kill(bystander, SIGKILL);
  ::waitpid(bystander, &status, 0);
}

// With the runtime folder unwritable the lock moves to the user's cache
// folder: a second start still finds the first and leaves.
TEST_F(GameProcessTest, AnUnwritableLockFolderFallsBackAndStillOneRuns) {
  std::vector<std::string> env = BaseEnv();
  env[0] = "XDG_RUNTIME_DIR=/proc";  // a folder no one can create files in
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("XDG_CACHE_HOME=" + (dir_ / "cache").string());
  const Child first = Spawn(env, (dir_ / "first.txt").string());
  const fs::path lock = dir_ / "cache" / "VARNOSK_RuRazuz.lock";
  ASSERT_TRUE(Eventually([&] { return LockHolder(lock) == first.pid; })) << ReadAll((dir_ / "first.txt").string());
  const Child second = Spawn(env, (dir_ / "second.txt").string());
  EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0);
}

// Where no lock can be made at all the game runs without one, and a raise
// request still does not end it.
TEST_F(GameProcessTest, WithoutAnyLockSigusr1IsHarmless) {
  std::vector<std::string> env = BaseEnv();
  env[0] = "XDG_RUNTIME_DIR=/proc";
  for (const char* v : {"SDL_VIDEODRIVER=dummy", "XDG_CACHE_HOME=/proc", "TMPDIR=/proc"}) env.push_back(v);
  const Child game = Spawn(env, (dir_ / "game.txt").string());
  // The close is caught once the window exists, some time after the raise.
  ASSERT_TRUE(Eventually([&] { return CatchesRaise(game.pid) && Catches(game.pid, SIGTERM); }))
      << ReadAll((dir_ / "game.txt").string());
  // Handled in signal order: the raise first, then the close.
  ::kill(game.pid, SIGUSR1);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0) << ReadAll((dir_ / "game.txt").string());
}

}  // namespace
