// The game binary on the SDL backend as a user meets it: no display, a second
// start while one runs, a close from outside. Runs ./varnosk from the test's
// working directory (the build's bin folder); skipped where it is not built.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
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

struct Child {
  pid_t pid = -1;
  std::string errPath;
};

// How a start is made: stderr into errPath, or onto errFd when that is set,
// or with every standard descriptor closed.
struct Start {
  std::string program = kGame;
  std::string errPath;
  int errFd = -1;
  bool closeStandard = false;
};

Child Spawn(const std::vector<std::string>& env, const Start& how) {
  Child c;
  c.errPath = how.errPath;
  c.pid = ::fork();
  if (c.pid == 0) {
    if (how.closeStandard) {
      for (int fd = 0; fd <= 2; ++fd) ::close(fd);
    } else if (how.errFd >= 0) {
      ::dup2(how.errFd, 2);
    } else {
      FILE* err = std::freopen(how.errPath.c_str(), "w", stderr);
      (void)err;
    }
    ::signal(SIGPIPE, SIG_DFL);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(how.program.c_str()), nullptr};
    ::execve(how.program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return c;
}

Child Spawn(const std::vector<std::string>& env, const std::string& errPath) {
  Start how;
  how.errPath = errPath;
  return Spawn(env, how);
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

// The name of the listening abstract socket the process holds (its
// single-instance lock), without the leading 0 byte; empty for none.
std::string HeldLockName(pid_t pid) {
  std::vector<std::string> inodes;
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fds, ec)) {
    const std::string target = fs::read_symlink(e.path(), ec).string();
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

// Connects to the abstract socket; -1 when nobody listens.
int ConnectTo(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0) return fd;
  ::close(fd);
  return -1;
}

// Every live process below pid (its box and what that starts).
std::vector<pid_t> Descendants(pid_t pid) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::istringstream children(ReadAll((task.path() / "children").string()));
    for (pid_t child; children >> child;) {
      found.push_back(child);
      for (pid_t below : Descendants(child)) found.push_back(below);
    }
  }
  return found;
}

bool Alive(pid_t pid) {
  const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
  return !status.empty() && status.find("State:\tZ") == std::string::npos;
}

// Polls until the condition holds (a process starting up), at most 20 s.
template <class Cond>
bool Eventually(Cond cond) {
  for (int i = 0; i < 1000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

// A live process of no concern to the game: a signal would end it.
pid_t Bystander() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int s : {SIGUSR1, SIGUSR2, SIGTERM}) ::signal(s, SIG_DFL);
    for (;;) ::pause();
  }
  return pid;
}

// A private X server (Xvfb) on a display number of its choosing, so that a
// box can really be up; absent where Xvfb is not installed.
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
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
              static_cast<char*>(nullptr));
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

class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    if (::stat(kGame, &st) != 0) GTEST_SKIP() << "the game binary is not built here";
    if (const std::string why = test::EnterPrivateNetwork(); !why.empty()) GTEST_SKIP() << why;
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
  // The game alone in a folder of its own: every picture it loads is
  // missing, so each brings up the error box.
  std::string ProgramWithoutPictures(const std::string& folder) const {
    const fs::path to = dir_ / folder / "varnosk";
    fs::create_directories(to.parent_path());
    fs::copy_file(kGame, to);
    return to.string();
  }
  // The environment of a game on the private X server (skips without one).
  std::vector<std::string> XEnv(const XServer& x) const {
    std::vector<std::string> env = BaseEnv();
    env.push_back("DISPLAY=" + x.Display());
    env.push_back("SDL_VIDEODRIVER=x11");
    return env;
  }
  fs::path dir_;
};

// Waits until the game has its box up: a box process of its own (other
// children come and go at start, such as the desktop bus's launcher).
bool BoxUp(pid_t game) {
  const auto hasBox = [&] {
    for (pid_t p : Descendants(game))
      if (ReadAll("/proc/" + std::to_string(p) + "/cmdline").rfind("varnosk-box", 0) == 0) return true;
    return false;
  };
  return Eventually([&] { return hasBox() || !Alive(game); }) && Alive(game);
}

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
  env.push_back("TMPDIR=" + (dir_ / "tmp").string());
  env.push_back("XDG_CACHE_HOME=" + (dir_ / "cache").string());
  fs::create_directories(dir_ / "tmp");
  const Child first = Spawn(env, (dir_ / "first.txt").string());
  ASSERT_TRUE(Eventually([&] { return !HeldLockName(first.pid).empty(); })) << ReadAll((dir_ / "first.txt").string());
  EXPECT_NE(HeldLockName(first.pid).find("VARNOSK"), std::string::npos) << HeldLockName(first.pid);
  const Child second = Spawn(env, (dir_ / "second.txt").string());
  EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
  // The lock is no file: nothing is made in the temporary or cache folder.
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "cache"));
  // A close from outside (the desktop's close, here its terminate request).
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0) << ReadAll((dir_ / "first.txt").string());
}

// The raise request is a connection to the lock: the running copy takes it
// (and closes it) while it runs.
TEST_F(GameProcessTest, ARaiseRequestReachesTheRunningCopy) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("SDL_VIDEODRIVER=dummy");
  const Child game = Spawn(env, (dir_ / "game.txt").string());
  ASSERT_TRUE(Eventually([&] { return !HeldLockName(game.pid).empty(); })) << ReadAll((dir_ / "game.txt").string());
  const int fd = ConnectTo(HeldLockName(game.pid));
  ASSERT_GE(fd, 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the running copy never took the request";
  char c;
  EXPECT_EQ(::read(fd, &c, 1), 0);
  ::close(fd);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0);
}

// Whatever is done to files where the lock once lay, one game runs, and no
// process named in a file is ever signalled.
TEST_F(GameProcessTest, NothingDoneToFilesLetsASecondCopyRun) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& runtime, pid_t bystander);
  };
  static constexpr Case kCases[] = {
      {"a stale id in a lock file",
       [](const fs::path& r, pid_t b) { std::ofstream(r / "VARNOSK_RuRazuz.lock") << b << "\n"; }},
      {"a FIFO", [](const fs::path& r, pid_t) { ::mkfifo((r / "VARNOSK_RuRazuz.lock").c_str(), 0600); }},
      {"a folder", [](const fs::path& r, pid_t) { fs::create_directory(r / "VARNOSK_RuRazuz.lock"); }},
      {"a symlink", [](const fs::path& r, pid_t) { fs::create_symlink("/dev/null", r / "VARNOSK_RuRazuz.lock"); }},
      {"the runtime folder removed", [](const fs::path& r, pid_t) { fs::remove_all(r); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path runtime = dir_ / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::vector<std::string> env = BaseEnv();
    env[0] = "XDG_RUNTIME_DIR=" + runtime.string();
    env.push_back("SDL_VIDEODRIVER=dummy");
    const pid_t bystander = Bystander();
    const Child first = Spawn(env, (dir_ / "first.txt").string());
    ASSERT_TRUE(Eventually([&] { return !HeldLockName(first.pid).empty(); }));
    c.spoil(runtime, bystander);
    const Child second = Spawn(env, (dir_ / "second.txt").string());
    EXPECT_EQ(WaitFor(second.pid, milliseconds(10000)), 0) << ReadAll((dir_ / "second.txt").string());
    int status = 0;
    EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0) << "the first one must keep running";
    EXPECT_EQ(::waitpid(bystander, &status, WNOHANG), 0) << "the bystander was signalled";
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(WaitFor(first.pid, milliseconds(20000)), 0);
    ::kill(bystander, SIGKILL);
    ::waitpid(bystander, &status, 0);
    fs::remove_all(runtime);
  }
}

TEST_F(GameProcessTest, ManySimultaneousStartsLeaveExactlyOne) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("SDL_VIDEODRIVER=dummy");
  std::vector<Child> starts;
  for (int i = 0; i < 12; ++i) starts.push_back(Spawn(env, (dir_ / ("start" + std::to_string(i))).string()));
  // The one that runs is still there when WaitFor gives up (and kills it);
  // every other one has exited with 0.
  int running = 0;
  for (const Child& c : starts) {
    const int status = WaitFor(c.pid, milliseconds(5000));
    if (status == -1) ++running;
    else EXPECT_EQ(status, 0) << ReadAll(c.errPath);
  }
  EXPECT_EQ(running, 1);
}

// A close request (the desktop's, or Ctrl+C) with an error box up ends the
// game at once, and its box with it.
TEST_F(GameProcessTest, ACloseRequestEndsTheGameWithABoxUp) {
  const XServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb";
  const std::string program = ProgramWithoutPictures("bare");
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Start how;
    how.program = program;
    how.errPath = (dir_ / "err.txt").string();
    const Child game = Spawn(XEnv(x), how);
    ASSERT_TRUE(BoxUp(game.pid)) << ReadAll(how.errPath);
    const std::vector<pid_t> box = Descendants(game.pid);
    const auto asked = std::chrono::steady_clock::now();
    ::kill(game.pid, signal);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(how.errPath);
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - asked);
    std::printf("game ended %lld ms after signal %d with a box up\n", static_cast<long long>(took.count()), signal);
    for (pid_t p : box) EXPECT_FALSE(Alive(p)) << "box process " << p << " outlived the game";
  }
}

// A game killed outright takes its box with it: nothing of it stays on the
// screen, and the next start is the one game.
TEST_F(GameProcessTest, AKilledGameLeavesNoBoxBehind) {
  const XServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb";
  Start how;
  how.program = ProgramWithoutPictures("bare");
  how.errPath = (dir_ / "err.txt").string();
  const Child game = Spawn(XEnv(x), how);
  ASSERT_TRUE(BoxUp(game.pid)) << ReadAll(how.errPath);
  const std::vector<pid_t> box = Descendants(game.pid);
  ::kill(game.pid, SIGKILL);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 128 + SIGKILL);
  for (pid_t p : box) EXPECT_TRUE(Eventually([&] { return !Alive(p); })) << "box process " << p << " outlived the game";
}

// What the command prints on stdout.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// A point inside the box's window on the display ("x y"); empty when there
// is no box window.
std::string InsideTheBox(const std::string& display) {
  std::istringstream windows(Output("LC_ALL=C.UTF-8 DISPLAY=" + display + " xwininfo -root -children"));
  for (std::string line; std::getline(windows, line);) {
    if (line.find("\"エラー発生\"") == std::string::npos) continue;
    int w = 0, h = 0, x = 0, y = 0;
    const size_t at = line.rfind(')');  // after the class: the size and place
    if (at != std::string::npos && std::sscanf(line.c_str() + at + 1, " %dx%d+%d+%d", &w, &h, &x, &y) == 4)
      return std::to_string(x + 20) + " " + std::to_string(y + 20);
  }
  return "";
}

// Enter and Esc answer the box, pressed over the box or over the game's
// window behind it; the start-up then goes on to the next box.
TEST_F(GameProcessTest, EnterAndEscAnswerTheBox) {
  if (::access("/usr/bin/xdotool", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0)
    GTEST_SKIP() << "no xdotool or xwininfo";
  const XServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb";
  struct Case {
    const char* key;
    bool overTheBox;  // else over the game's window
  };
  static constexpr Case kCases[] = {{"Return", false}, {"Escape", false}, {"Return", true}, {"Escape", true}};
  const std::string program = ProgramWithoutPictures("bare");
  const std::string tool = "DISPLAY=" + x.Display() + " xdotool ";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + (c.overTheBox ? " over the box" : " over the window"));
    Start how;
    how.program = program;
    how.errPath = (dir_ / "err.txt").string();
    const Child game = Spawn(XEnv(x), how);
    ASSERT_TRUE(BoxUp(game.pid)) << ReadAll(how.errPath);
    const std::vector<pid_t> first = Descendants(game.pid);
    std::string place;
    ASSERT_TRUE(Eventually([&] { return !(place = InsideTheBox(x.Display())).empty(); }));
    EXPECT_EQ(std::system((tool + "mousemove " + (c.overTheBox ? place : "5 5")).c_str()), 0);
    const auto lines = [&] {
      const std::string err = ReadAll(how.errPath);
      return std::count(err.begin(), err.end(), '\n');
    };
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(std::system((tool + "key " + c.key).c_str()), 0);
    EXPECT_TRUE(Eventually([&] { return lines() >= 2; })) << ReadAll(how.errPath);
    for (pid_t p : first) EXPECT_TRUE(Eventually([&] { return !Alive(p); }));
    ::kill(game.pid, SIGTERM);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0);
  }
}

// A stderr that is gone never ends the game: on a pipe nobody reads, or
// closed at the start (then it is /dev/null, and no file the game opens
// becomes its stderr).
TEST_F(GameProcessTest, AClosedOrBrokenStderrNeverEndsTheGame) {
  const XServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb";
  const std::string program = ProgramWithoutPictures("bare");
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "broken pipe");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]);  // nobody reads
    Start how;
    how.program = program;
    how.errFd = pipeFds[1];
    how.closeStandard = closed;
    const Child game = Spawn(XEnv(x), how);
    ::close(pipeFds[1]);
    // The box is up: its line has been written.
    ASSERT_TRUE(BoxUp(game.pid)) << "the game ended: status " << WaitFor(game.pid, milliseconds(0));
    if (closed) {
      for (int fd = 0; fd <= 2; ++fd) {
        const fs::path link = "/proc/" + std::to_string(game.pid) + "/fd/" + std::to_string(fd);
        EXPECT_EQ(fs::read_symlink(link).string(), "/dev/null") << fd;
      }
    }
    ::kill(game.pid, SIGTERM);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0);
  }
}

// The file named on the error line is printed as its bytes: a UTF-8 folder
// name reads as it is.
TEST_F(GameProcessTest, TheErrorLineNamesANonAsciiFolderAsItIs) {
  std::vector<std::string> env = BaseEnv();
  env.push_back("SDL_VIDEODRIVER=dummy");
  Start how;
  how.program = ProgramWithoutPictures("ゲーム フォルダ");
  how.errPath = (dir_ / "err.txt").string();
  const Child game = Spawn(env, how);
  const std::string expected = "(file: " + (dir_ / "ゲーム フォルダ").string() + "/";
  EXPECT_TRUE(Eventually([&] { return ReadAll(how.errPath).find(expected) != std::string::npos; }))
      << ReadAll(how.errPath);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0);
}

}  // namespace
