// The game held where a user or the system holds it: stopped (SIGSTOP,
// Ctrl+Z) while it waits on its display, signalled in bursts while the
// display keeps it waiting, and its window gone from under its box. Each
// runs the game on a private X server; the server's own stop (SIGSTOP to
// it) is what keeps the game in its wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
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

// The signal sent `count` times in a row, or until the process has ended.
void Burst(pid_t pid, int signal, int count) {
  for (int sent = 0; sent < count && (sent % 64 != 0 || Alive(pid)); ++sent) ::kill(pid, signal);
}

// The game's box process, -1 while it has none.
pid_t BoxProcessOf(pid_t game) {
  for (pid_t p : Descendants(game))
    if (ProcFile(p, "cmdline").rfind("varnosk-box", 0) == 0) return p;
  return -1;
}

// A private X server, which StartWaiting stops so that a game started on
// it waits on it in SDL's start, until Answer(). The games a test starts
// are killed at its end, also where it failed with one of them stopped.
class StopAndSignalTest : public GameProcessTest {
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
    for (const pid_t game : games_) {
      if (::waitpid(game, nullptr, WNOHANG) == 0) {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
      }
    }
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
    const Child game = Start(env, err);
    EXPECT_TRUE(Eventually([&] { return WatchStarted(game.pid) || !Alive(game.pid); })) << ReadAll(err);
    EXPECT_TRUE(Alive(game.pid)) << ReadAll(err);
    return game;
  }
  void Answer() { ::kill(server_, SIGCONT); }
  Child Start(const std::vector<std::string>& env, const std::string& err, const std::string& program = test::kGame) {
    test::Start how;
    how.program = program;
    how.errPath = err;
    const Child game = test::Spawn(env, how);
    games_.push_back(game.pid);
    return game;
  }
  std::optional<XServer> x_;
  pid_t server_ = -1;
  std::vector<pid_t> games_;
};

// Stopped for longer than the display's bound while it waits on a display
// that answers meanwhile: once continued the game goes on to its window,
// as if it had never stopped, and ends as asked.
TEST_F(StopAndSignalTest, AGameStoppedInItsWaitOnTheDisplayStartsOnceContinued) {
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
TEST_F(StopAndSignalTest, ASignalBurstInTheWaitOnTheDisplayEndsTheGameByIt) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string err = (dir_ / ("err-" + std::to_string(signal) + ".txt")).string();
    const Child game = StartWaiting(err);
    ASSERT_TRUE(Alive(game.pid));
    Burst(game.pid, signal, 100000);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 128 + signal) << ReadAll(err);
    EXPECT_TRUE(Has(err, std::string("VARNOSK: ended by SIG") + sigabbrev_np(signal) + " while waiting on the display"))
        << ReadAll(err);
    EXPECT_FALSE(Has(err, "ThreadSanitizer")) << ReadAll(err);
    Answer();
  }
}

// A burst of ending signals in play and with the box up: the handler on
// whichever thread takes each (the sound's among them), the pump taking
// them, and the game ended as on a close request, each time with status 0,
// no line of the X library's (the box's process ends as the game's window
// goes) and no report of the thread sanitizer (in its build).
TEST_F(StopAndSignalTest, ASignalBurstEndsTheGameInPlayAndWithItsBoxUp) {
  struct Case {
    const char* what;
    bool box;
    int signal;
  };
  static constexpr Case kCases[] = {
      {"in play", false, SIGTERM}, {"in play", false, SIGHUP}, {"box up", true, SIGTERM},
      {"box up", true, SIGINT},    {"box up", true, SIGTERM},  {"box up", true, SIGTERM},
  };
  const std::string bare = ProgramWithoutPictures("bare");
  const std::string xdo = "DISPLAY=" + x_->Display() + " xdotool ";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", " + strsignal(c.signal));
    const std::string err = (dir_ / ("err-" + std::to_string(&c - kCases) + ".txt")).string();
    std::vector<std::string> env = XEnv(*x_);
    env.push_back("VARNOSK_TIMING=1");
    const Child game = Start(env, err, c.box ? bare : test::kGame);
    ASSERT_TRUE(Eventually([&] {
      if (!Alive(game.pid)) return true;
      if (!c.box) return Has(err, "VARNOSK: timing: window shown");
      const pid_t box = BoxProcessOf(game.pid);
      return box > 0 && !Output(xdo + "search --onlyvisible --pid " + std::to_string(box) + " 2>/dev/null").empty();
    })) << ReadAll(err);
    Burst(game.pid, c.signal, 1000);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0) << ReadAll(err);
    for (const char* line : {"X Error", "ThreadSanitizer"}) EXPECT_FALSE(Has(err, line)) << ReadAll(err);
  }
}

// The box's process shows its box over the game's window and ends with the
// game; the game's window may go first (the server takes it as the game's
// connection closes). Held here at that moment, the game stopped and its
// window taken away, the box goes on, answers and ends without a line of
// the X library's.
TEST_F(StopAndSignalTest, TheBoxOutlivingTheGamesWindowSaysNothingOfIt) {
  const std::string xdo = "DISPLAY=" + x_->Display() + " xdotool ";
  const std::string err = (dir_ / "err.txt").string();
  const Child game = Start(XEnv(*x_), err, ProgramWithoutPictures("bare"));
  pid_t box = -1;
  std::string boxWindow, gameWindow;
  ASSERT_TRUE(Eventually([&] {
    box = BoxProcessOf(game.pid);
    boxWindow = box > 0 ? Output(xdo + "search --onlyvisible --pid " + std::to_string(box) + " 2>/dev/null") : "";
    gameWindow = Output(xdo + "search --onlyvisible --pid " + std::to_string(game.pid) + " --name VARNOSK 2>/dev/null");
    return (!boxWindow.empty() && !gameWindow.empty()) || !Alive(game.pid);
  })) << ReadAll(err);
  ASSERT_TRUE(Alive(game.pid)) << ReadAll(err);
  ::kill(game.pid, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return Stopped(game.pid); }));
  const std::string id = gameWindow.substr(0, gameWindow.find('\n'));
  ASSERT_EQ(std::system((xdo + "windowclose " + id).c_str()), 0);
  ASSERT_TRUE(
      Eventually([&] { return Output(xdo + "search --pid " + std::to_string(game.pid) + " 2>/dev/null").empty(); }));
  // The pointer off the box and back over it, where a key answers it.
  const std::string at = Output(xdo + "getwindowgeometry --shell " + boxWindow.substr(0, boxWindow.find('\n')));
  const auto field = [&](const char* name) {
    const size_t p = at.find(name);
    return p == std::string::npos ? 0 : std::atoi(at.c_str() + p + std::strlen(name));
  };
  const std::string over =
      std::to_string(field("X=") + field("WIDTH=") / 2) + " " + std::to_string(field("Y=") + field("HEIGHT=") / 2);
  EXPECT_EQ(std::system((xdo + "mousemove 0 0 mousemove " + over + " key Return").c_str()), 0);
  EXPECT_TRUE(Eventually([&] { return !Alive(box); })) << "the box did not end";
  EXPECT_FALSE(Has(err, "X Error")) << ReadAll(err);
  ::kill(game.pid, SIGKILL);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 128 + SIGKILL);
}

}  // namespace
