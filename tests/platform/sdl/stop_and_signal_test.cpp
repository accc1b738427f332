// The game held where a user or the system holds it: stopped (SIGSTOP,
// Ctrl+Z) while it waits on its display, and signalled in bursts while the
// display keeps it waiting. Each runs the game on a private X server whose
// own stop (SIGSTOP to the server) is what keeps the game in its wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::Alive;
using test::Child;
using test::Descendants;
using test::Eventually;
using test::GameProcessTest;
using test::Output;
using test::ReadAll;
using test::WaitFor;
using test::XServer;

// Longer than the game's bound on a wait on its display (10 s): a stop
// counted towards it ends the game.
constexpr auto kStoppedFor = std::chrono::seconds(12);

std::string ProcFile(pid_t pid, const std::string& name) {
  return ReadAll("/proc/" + std::to_string(pid) + "/" + name);
}

// The state letter of /proc/<pid>[/task/<tid>]/stat ('T' stopped), 0 where gone.
char StateIn(const std::string& stat) {
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// Every thread of the process has stopped.
bool Stopped(pid_t pid) {
  const std::vector<fs::path> tasks = test::EntriesOf("/proc/" + std::to_string(pid) + "/task");
  for (const fs::path& task : tasks)
    if (StateIn(ReadAll(task / "stat")) != 'T') return false;
  return !tasks.empty();
}

// The game has begun its first wait on the display: the thread that
// watches the waits is started with it.
bool WatchStarted(pid_t pid) {
  for (const fs::path& task : test::EntriesOf("/proc/" + std::to_string(pid) + "/task"))
    if (ReadAll(task / "comm") == "display watch\n") return true;
  return false;
}

// The test's X server (a child of this process).
pid_t ServerOf() {
  for (pid_t p : Descendants(::getpid()))
    if (ProcFile(p, "comm") == "Xvfb\n") return p;
  return -1;
}

bool Has(const std::string& path, const std::string& part) { return ReadAll(path).find(part) != std::string::npos; }

// An X server that does not answer until Answer(): the game started on it
// waits on it in SDL's start.
class HeldServerTest : public GameProcessTest {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    if (HasFatalFailure()) return;
    x_.emplace();
    if (x_->Display().empty()) FAIL_WITHOUT(x_->Missing());
    server_ = ServerOf();
    ASSERT_GT(server_, 0) << "the X server is not this test's child";
  }
  void TearDown() override {
    if (server_ > 0) ::kill(server_, SIGCONT);
    x_.reset();
    GameProcessTest::TearDown();
  }
  // The server stopped, and the game started on it once it is: the game
  // is then in its wait on the display.
  Child StartWaiting(const std::string& err) {
    ::kill(server_, SIGSTOP);
    EXPECT_TRUE(Eventually([&] { return Stopped(server_); })) << "the X server did not stop";
    std::vector<std::string> env = XEnv(*x_);
    env.push_back("VARNOSK_TIMING=1");
    const Child game = test::Spawn(env, err);
    EXPECT_TRUE(Eventually([&] { return WatchStarted(game.pid) || !Alive(game.pid); })) << ReadAll(err);
    EXPECT_TRUE(Alive(game.pid)) << ReadAll(err);
    return game;
  }
  void Answer() { ::kill(server_, SIGCONT); }
  std::optional<XServer> x_;
  pid_t server_ = -1;
};

// Stopped for longer than the display's bound while it waits on a display
// that answers meanwhile: once continued the game goes on to its window,
// as if it had never stopped, and ends as asked.
TEST_F(HeldServerTest, AGameStoppedInItsWaitOnTheDisplayStartsOnceContinued) {
  const std::string err = (dir_ / "err.txt").string();
  const Child game = StartWaiting(err);
  ASSERT_TRUE(Alive(game.pid));
  ::kill(game.pid, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return Stopped(game.pid); })) << "the game did not stop";
  Answer();
  EXPECT_NE(Output("DISPLAY=" + x_->Display() + " xwininfo -root").find("Width:"), std::string::npos)
      << "the X server does not answer";
  std::this_thread::sleep_for(kStoppedFor);
  ::kill(game.pid, SIGCONT);
  EXPECT_TRUE(Eventually([&] { return Has(err, "VARNOSK: timing: window shown") || !Alive(game.pid); }))
      << ReadAll(err);
  EXPECT_TRUE(Alive(game.pid)) << ReadAll(err);
  EXPECT_FALSE(Has(err, "has not answered")) << ReadAll(err);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0) << ReadAll(err);
}

// A burst of one ending signal while the display keeps the game waiting:
// the handler on every thread, the watch reading what it set, and the game
// ended by that signal after the wait's grace, with its line and no
// report of the thread sanitizer (in its build).
TEST_F(HeldServerTest, ASignalBurstInTheWaitOnTheDisplayEndsTheGameByIt) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string err = (dir_ / ("err-" + std::to_string(signal) + ".txt")).string();
    const Child game = StartWaiting(err);
    ASSERT_TRUE(Alive(game.pid));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Alive(game.pid) && std::chrono::steady_clock::now() < end)
      for (int i = 0; i < 64; ++i) ::kill(game.pid, signal);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 128 + signal) << ReadAll(err);
    EXPECT_TRUE(Has(err, std::string("VARNOSK: ended by SIG") + sigabbrev_np(signal) + " while waiting on the display"))
        << ReadAll(err);
    EXPECT_FALSE(Has(err, "ThreadSanitizer")) << ReadAll(err);
    Answer();
  }
}

}  // namespace
