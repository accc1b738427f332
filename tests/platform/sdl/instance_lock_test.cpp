// The game's single-instance lock on a machine shared with another user: the
// other user can see the lock's name, bind it first or flood it with
// connections, and none of that stops, stalls or steers the game. Each test
// runs in a network namespace of its own (the lock's name lives there); the
// other user is `nobody` (65534), taken on in forked children, which needs
// root, as CI has.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "private_network.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::HeldLockName;
using test::ReadAll;
using test::WaitFor;

constexpr const char* kGame = "./varnosk";
constexpr uid_t kOtherUser = 65534;  // nobody

bool Running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Polls until the condition holds (a process starting up), at most 20 s.
template <class Cond>
bool Eventually(Cond cond) {
  for (int i = 0; i < 2000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

sockaddr_un Address(const std::string& name, socklen_t* length) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return addr;
}

// Runs work in a child that has become the other user; its process id.
pid_t AsOtherUser(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(126);
    work();
    ::_exit(0);
  }
  return pid;
}

// What a squatter of the other user saw, one byte a line into its pipe:
// 'b' bound, 'c' a connection came, 'd' a byte came on one.
pid_t Squatter(const std::string& name, bool listens, int report) {
  return AsOtherUser([=] {
    socklen_t length;
    const sockaddr_un addr = Address(name, &length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) ::_exit(1);
    if (listens && ::listen(fd, 16) != 0) ::_exit(1);
    (void)!::write(report, "b", 1);
    if (!listens) {
      for (;;) ::pause();
    }
    for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0;) {
      (void)!::write(report, "c", 1);
      char byte;
      if (::read(c, &byte, 1) > 0) (void)!::write(report, "d", 1);
      ::close(c);
    }
  });
}

// Another user's process connecting to the name and letting go, for ever.
// It runs at a lower priority: on a machine busy with other tests the CPU
// then still goes to the game and its second start, and what is tried is the
// queue kept full, not a share of the CPU.
pid_t Flooder(const std::string& name) {
  return AsOtherUser([=] {
    (void)!::nice(10);
    socklen_t length;
    const sockaddr_un addr = Address(name, &length);
    for (;;) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length);
      ::close(fd);
    }
  });
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    // The game is part of every build, and a game started outside a namespace of the test's own
    // would meet the user's running copy: neither is a reason to pass.
    ASSERT_EQ(::stat(kGame, &st), 0) << "the game binary is not built next to the tests";
    ASSERT_EQ(test::EnterPrivateNetwork(), "");
    char pattern[] = "/tmp/varnosk-lock-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    for (pid_t p : others_) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts the game with stderr into dir_/err, the runtime folder as given
  // (none for nullptr).
  pid_t Start(const std::string& err, const char* runtime = "") {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    if (runtime != nullptr) env.push_back("XDG_RUNTIME_DIR=" + (*runtime != 0 ? std::string(runtime) : dir_.string()));
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    const std::string errPath = (dir_ / err).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      std::vector<char*> envp;
      for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      char* argv[] = {const_cast<char*>(kGame), nullptr};
      ::execve(kGame, argv, envp.data());
      ::_exit(127);
    }
    return pid;
  }
  std::string Err(const std::string& err) const { return ReadAll(dir_ / err); }
  // A first game, holding its lock; returns its name through *name.
  pid_t StartHolder(std::string* name) {
    const pid_t game = Start("holder");
    EXPECT_TRUE(Eventually([&] { return !(*name = HeldLockName(game)).empty() || !Running(game); }));
    EXPECT_FALSE(name->empty()) << Err("holder");
    return game;
  }
  // Ends the game with a close from outside: it must still be running.
  void Close(pid_t game, const std::string& err) {
    EXPECT_TRUE(Running(game)) << err << ": " << Err(err);
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitFor(game, milliseconds(20000)), 0) << Err(err);
  }

  fs::path dir_;
  std::vector<pid_t> others_;  // the other user's processes, killed at the end
};

// The name another user holds first is not the game's lock: the game says so
// in one line and starts, and sends nothing to the squatter.
TEST_F(InstanceLockTest, ANameHeldByAnotherUserIsNoRunningCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  std::string name;
  const pid_t first = StartHolder(&name);
  ASSERT_FALSE(name.empty());
  // It only told the name: ended this soon, it may not yet have set up its
  // handling of the close, so only its ending counts here.
  ::kill(first, SIGTERM);
  ASSERT_NE(WaitFor(first, milliseconds(20000)), -1);
  struct Case {
    const char* what;
    bool listens;
    const char* line;
  };
  static constexpr Case kCases[] = {
      {"listening", true, "VARNOSK: the single-instance lock is held by another user (uid 65534); starting without it"},
      {"bound only", false, "VARNOSK: the single-instance lock is held by a process that does not answer"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t squatter = Squatter(name, c.listens, report[1]);
    others_.push_back(squatter);
    ::close(report[1]);
    char bound = 0;
    ASSERT_EQ(::read(report[0], &bound, 1), 1);
    ASSERT_EQ(bound, 'b');
    const std::string errFile = std::string("game ") + c.what;
    const pid_t game = Start(errFile);
    ASSERT_TRUE(Eventually([&] { return Err(errFile).find('\n') != std::string::npos || !Running(game); }));
    EXPECT_EQ(Err(errFile).rfind(c.line, 0), 0u) << Err(errFile);
    // It goes on to its frame loop rather than ending as a second copy would.
    std::this_thread::sleep_for(milliseconds(500));
    Close(game, errFile);
    // Said once in the whole run (the start's other lines, such as the one about a missing sound
    // device, may follow it at any moment).
    const std::string err = Err(errFile);
    size_t said = 0;
    for (size_t at = 0; (at = err.find("VARNOSK: the single-instance lock", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << err;
    ::kill(squatter, SIGKILL);
    ::waitpid(squatter, nullptr, 0);
    others_.pop_back();
    std::string seen;
    char buf[64];
    for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
    ::close(report[0]);
    EXPECT_EQ(seen.find('d'), std::string::npos) << "the game sent something to the squatter";
  }
}

// Twelve processes of another user connecting without pause: the running
// copy goes on, takes its own user's connections, and a second start of the
// user still raises it and exits.
TEST_F(InstanceLockTest, AFloodOfAnotherUserLeavesTheRaiseWorking) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  std::string name;
  const pid_t game = StartHolder(&name);
  ASSERT_FALSE(name.empty());
  // A request of the user's own is taken (accepted and closed).
  const auto taken = [&] {
    socklen_t length;
    const sockaddr_un addr = Address(name, &length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
      ::close(fd);
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    const bool closed = ::poll(&p, 1, 20000) == 1;
    ::close(fd);
    return closed;
  };
  // The flood starts once the game runs its frames (a loading game takes
  // none, flood or not).
  ASSERT_TRUE(taken()) << Err("holder");
  for (int i = 0; i < 12; ++i) others_.push_back(Flooder(name));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const pid_t second = Start("second");
    EXPECT_EQ(WaitFor(second, milliseconds(30000)), 0) << Err("second");
    EXPECT_EQ(Err("second"), "");
    EXPECT_TRUE(taken()) << "the running copy never took the request";
  }
  Close(game, "holder");
}

// The CPU time a process has used so far, in clock ticks; -1 once it has gone.
long long CpuTicks(pid_t pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  if (name == std::string::npos) return -1;
  // Past the name, which may hold anything: the state is field 3, the user and system times 14 and 15.
  std::istringstream fields(stat.substr(name + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long user = 0, system = 0;
  return fields >> user >> system ? user + system : -1;
}

// A start that finds its user's copy with a full queue waits there for room: while the queue
// stays full it uses next to no CPU (one that asked again and again would keep a core busy for
// the ten seconds), and once a connection is taken it gets in, raises the copy and exits,
// saying nothing. The copy here is the test itself, which takes no connection until it chooses.
TEST_F(InstanceLockTest, AStartWaitingForRoomInAFullQueueSleeps) {
  std::string name;
  const pid_t first = StartHolder(&name);
  ASSERT_FALSE(name.empty());
  ::kill(first, SIGTERM);
  ASSERT_NE(WaitFor(first, milliseconds(20000)), -1);
  socklen_t length;
  const sockaddr_un addr = Address(name, &length);
  const int holder = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::bind(holder, reinterpret_cast<const sockaddr*>(&addr), length), 0);
  ASSERT_EQ(::listen(holder, 0), 0);
  std::vector<int> queued;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
      ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
      ::close(fd);
      break;
    }
    queued.push_back(fd);
    ASSERT_LT(queued.size(), 64u) << "the queue never fills";
  }
  const pid_t second = Start("second");
  // Past its start, which comes to the lock first thing, the start only waits.
  std::this_thread::sleep_for(milliseconds(1500));
  const long long before = CpuTicks(second);
  std::this_thread::sleep_for(milliseconds(2500));
  const long long after = CpuTicks(second);
  ASSERT_TRUE(Running(second)) << Err("second");
  ASSERT_GE(before, 0);
  EXPECT_LT(after - before, ::sysconf(_SC_CLK_TCK) / 4) << "CPU ticks used in 2.5 s of waiting for room";
  EXPECT_EQ(Err("second"), "");
  // Room for one: the start's connection is the raise request.
  const int taken = ::accept4(holder, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(taken, 0);
  ::close(taken);
  pollfd request{holder, POLLIN, 0};
  ASSERT_EQ(::poll(&request, 1, 20000), 1) << "the start did not come in once there was room";
  const int raise = ::accept4(holder, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(raise, 0);
  ucred peer{};
  socklen_t peerLength = sizeof peer;
  ASSERT_EQ(::getsockopt(raise, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength), 0);
  EXPECT_EQ(peer.pid, second);
  ::close(raise);
  EXPECT_EQ(WaitFor(second, milliseconds(20000)), 0) << Err("second");
  EXPECT_EQ(Err("second"), "");
  for (int fd : queued) ::close(fd);
  ::close(holder);
}

// One copy per user however the start names its runtime folder: set or not,
// spelled with a trailing '/' or '//', or another folder altogether.
TEST_F(InstanceLockTest, EveryRuntimeFolderMeetsTheSameLock) {
  std::string name;
  const pid_t game = StartHolder(&name);
  ASSERT_FALSE(name.empty());
  const std::string runtime = dir_.string();
  const std::string slash = runtime + "/", slashes = runtime + "//", other = (dir_ / "other").string();
  fs::create_directories(other);
  for (const char* folder : {static_cast<const char*>(nullptr), slash.c_str(), slashes.c_str(), other.c_str()}) {
    SCOPED_TRACE(folder != nullptr ? folder : "(none)");
    const pid_t second = Start("second", folder);
    EXPECT_EQ(WaitFor(second, milliseconds(20000)), 0) << Err("second");
    EXPECT_EQ(Err("second"), "");
  }
  Close(game, "holder");
}

}  // namespace
