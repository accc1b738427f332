// The game binary on the SDL backend as a user meets it: no display, a second
// start while one runs, a close from outside, its error box. Runs ./varnosk
// from the test's working directory (the build's bin folder); fails where it
// is not built. The X server has no core fonts and no desktop tools beside it:
// the box needs nothing the game does not bring.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/box/box_layout.h"
#include "platform/box/box_legible.h"
#include "platform/font_raster.h"
#include "platform/keys.h"
#include "game_process.h"
#include "private_network.h"
#include "platform/present/display_rules.h"
#include "process_fixture.h"
#include "sway_desktop.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::Alive;
using test::BoxOfLastLine;
using test::BoxText;
using test::Child;
using test::Descendants;
using test::Desktop;
using test::Eventually;
using test::GameProcessTest;
using test::HeldLockName;
using test::kGame;
using test::LayoutOf;
using test::LineCount;
using test::Output;
using test::ReadAll;
using test::Spawn;
using test::Start;
using test::WaitFor;
using test::XServer;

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

// A live process of no concern to the game: a signal would end it.
pid_t Bystander() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int s : {SIGUSR1, SIGUSR2, SIGTERM}) ::signal(s, SIG_DFL);
    for (;;) ::pause();
  }
  return pid;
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

// The variable that marks the game's own box process, set by hand with no box behind it (no box
// asked for, or no answer descriptor): one line that says so, and status 2.
TEST_F(GameProcessTest, ABoxVariableWithNoBoxBehindItSaysSo) {
  for (const char* value : {"3", "x\x1b[2J"}) {
    std::vector<std::string> env = BaseEnv();
    env.push_back(std::string("VARNOSK_MESSAGE_BOX=") + value);
    const std::string err = (dir_ / "err.txt").string();
    const Child c = Spawn(env, err);
    EXPECT_EQ(WaitFor(c.pid, milliseconds(20000)), 2) << value;
    EXPECT_EQ(ReadAll(err), "VARNOSK: VARNOSK_MESSAGE_BOX=" + plat::VisibleName(value) +
                                " is set, but no box is asked for: it is for the game's own box process (unset it "
                                "to start the game)\n");
  }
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
    if (status == -1)
      ++running;
    else
      EXPECT_EQ(status, 0) << ReadAll(c.errPath);
  }
  EXPECT_EQ(running, 1);
}

// A window on the display: a top-level one, or one inside a window
// manager's frame.
struct XWindow {
  unsigned long id = 0;
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // x, y on the screen
  int stack = 0;                   // its top-level window's place, topmost first
};

// Every window on the display, each with the place of the top-level window
// it lies in (its own, or its frame's), as xwininfo lists them: topmost first.
std::vector<XWindow> AllWindows(const std::string& display) {
  std::vector<XWindow> found;
  std::istringstream lines(Output("LC_ALL=C.UTF-8 DISPLAY=" + display + " xwininfo -root -tree"));
  size_t topIndent = std::string::npos;
  int top = -1;
  for (std::string line; std::getline(lines, line);) {
    const size_t id = line.find("0x");
    // A window's line starts with its id: "0x400002 "name": ("res" "class")  WxH+x+y  +X+Y".
    if (id == std::string::npos || line.find_first_not_of(' ') != id) continue;
    XWindow w;
    w.id = std::strtoul(line.c_str() + id, nullptr, 16);
    const size_t open = line.find('"'), close = line.find("\": (");
    if (open != std::string::npos && close != std::string::npos && open < close)
      w.name = line.substr(open + 1, close - open - 1);
    const size_t at = line.rfind(')');  // after the class: the size and places
    int rx = 0, ry = 0;
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at + 1, " %dx%d+%d+%d +%d+%d", &w.w, &w.h, &rx, &ry, &w.x, &w.y) != 6)
      continue;
    if (topIndent == std::string::npos) topIndent = id;
    if (id == topIndent) ++top;
    w.stack = top;
    found.push_back(w);
  }
  return found;
}

// The window titled so among those the process made (by the process id a
// window carries); none when it has no such window.
std::optional<XWindow> WindowOf(const std::string& display, pid_t pid, const std::string& title) {
  const std::string search = "DISPLAY=" + display + " xdotool search --pid " + std::to_string(pid) + " 2>/dev/null";
  std::istringstream ids(Output(search));
  std::vector<unsigned long> mine;
  for (unsigned long id; ids >> id;) mine.push_back(id);
  for (const XWindow& w : AllWindows(display))
    if (w.name == title && std::find(mine.begin(), mine.end(), w.id) != mine.end()) return w;
  return std::nullopt;
}

// The window that has the keyboard focus; 0 for none.
unsigned long FocusedWindow(const std::string& display) {
  return std::strtoul(Output("DISPLAY=" + display + " xdotool getwindowfocus 2>/dev/null").c_str(), nullptr, 10);
}

// What xprop says of the window's property.
std::string PropertyOf(const std::string& display, unsigned long id, const std::string& property) {
  return Output("LC_ALL=C.UTF-8 DISPLAY=" + display + " xprop -id " + std::to_string(id) + " " + property);
}

// Which process shows the box: a box process of the game's, or the game
// itself (where no box process can be started).
enum class BoxIn { kBoxProcess, kGame };

// One answer of a box: a key, or a click, in either process.
struct BoxAnswer {
  const char* key;  // null: a click on the box's button
  BoxIn in;
};
constexpr BoxAnswer kBoxAnswers[] = {
    {"Return", BoxIn::kBoxProcess}, {nullptr, BoxIn::kBoxProcess}, {"Escape", BoxIn::kGame}, {nullptr, BoxIn::kGame}};

pid_t BoxProcessOf(pid_t game) {
  for (pid_t p : Descendants(game))
    if (ReadAll("/proc/" + std::to_string(p) + "/cmdline").rfind("varnosk-box", 0) == 0) return p;
  return -1;
}

// Waits until the game has its box up: a box process of its own (other
// children come and go at start, such as the desktop bus's launcher).
bool BoxUp(pid_t game) {
  return Eventually([&] { return BoxProcessOf(game) > 0 || !Alive(game); }) && Alive(game);
}

// Waits until the error box (of that title) is on the display, shown where asked.
std::optional<XWindow> BoxShown(const std::string& display, pid_t game, BoxIn in,
                                const std::string& title = "エラー発生") {
  std::optional<XWindow> box;
  Eventually([&] {
    const pid_t owner = in == BoxIn::kGame ? game : BoxProcessOf(game);
    if (owner > 0) box = WindowOf(display, owner, title);
    // A window is listed from its making on; input reaches it once it shows,
    // at the place and size it is shown with (a window manager may have
    // sized it only just before).
    const std::string shown = box ? Output("DISPLAY=" + display + " xwininfo -id " + std::to_string(box->id)) : "";
    const auto field = [&](const char* name) {
      const size_t at = shown.find(name);
      return at == std::string::npos ? -1 : std::atoi(shown.c_str() + at + std::strlen(name));
    };
    if (box && shown.find("IsViewable") != std::string::npos) {
      box->x = field("Absolute upper-left X:");
      box->y = field("Absolute upper-left Y:");
      box->w = field("Width:");
      box->h = field("Height:");
    } else {
      box.reset();
    }
    return box.has_value() || !Alive(game);
  });
  return Alive(game) ? box : std::nullopt;
}

// The window manager's frame round a window: none on a bare server.
struct Frame {
  int left = 0, right = 0, top = 0, bottom = 0;
};
// The window's place and size on the screen, as xwininfo tells them; its
// size 0 when it is not there.
XWindow GeometryOf(const std::string& display, unsigned long id) {
  const std::string info = Output("DISPLAY=" + display + " xwininfo -id " + std::to_string(id) + " 2>/dev/null");
  const auto field = [&](const char* name) {
    const size_t at = info.find(name);
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(name));
  };
  XWindow w;
  w.id = id;
  w.x = field("Absolute upper-left X:");
  w.y = field("Absolute upper-left Y:");
  w.w = field("Width:");
  w.h = field("Height:");
  return w;
}

// The top-level window the window lies in: its own, or its frame's (the
// root's child above it).
unsigned long TopLevelOf(const std::string& display, unsigned long id) {
  for (int depth = 0; depth < 8; ++depth) {
    const std::string info = Output("DISPLAY=" + display + " xwininfo -children -id " + std::to_string(id));
    const size_t root = info.find("Root window id: "), parent = info.find("Parent window id: ");
    if (root == std::string::npos || parent == std::string::npos) break;
    const unsigned long r = std::strtoul(info.c_str() + root + 16, nullptr, 16),
                        p = std::strtoul(info.c_str() + parent + 18, nullptr, 16);
    if (p == 0 || p == r) break;
    id = p;
  }
  return id;
}

// As the window manager tells it, or (where it tells none, as i3) as the
// window's place in its top-level frame shows it.
Frame FrameOf(const std::string& display, unsigned long id) {
  Frame f;
  const std::string extents = PropertyOf(display, id, "_NET_FRAME_EXTENTS");
  if (const size_t eq = extents.find(" = "); eq != std::string::npos) {
    std::sscanf(extents.c_str() + eq + 3, "%d, %d, %d, %d", &f.left, &f.right, &f.top, &f.bottom);
    return f;
  }
  const unsigned long top = TopLevelOf(display, id);
  if (top == id) return f;
  const XWindow inner = GeometryOf(display, id), outer = GeometryOf(display, top);
  f.left = inner.x - outer.x;
  f.top = inner.y - outer.y;
  f.right = outer.x + outer.w - inner.x - inner.w;
  f.bottom = outer.y + outer.h - inner.y - inner.h;
  return f;
}

// The size of the display's screen.
std::pair<int, int> ScreenOf(const std::string& display) {
  const std::string root = Output("DISPLAY=" + display + " xwininfo -root");
  const size_t w = root.find("Width: "), h = root.find("Height: ");
  return {w != std::string::npos ? std::atoi(root.c_str() + w + 7) : 0,
          h != std::string::npos ? std::atoi(root.c_str() + h + 8) : 0};
}

// The part of the screen that panels leave (the whole of it where the
// window manager names none): x, y, width and height.
std::array<int, 4> UsableOf(const std::string& display) {
  const auto [width, height] = ScreenOf(display);
  std::array<int, 4> area = {0, 0, width, height};
  const std::string workArea = Output("DISPLAY=" + display + " xprop -root _NET_WORKAREA");
  if (const size_t eq = workArea.find(" = "); eq != std::string::npos)
    std::sscanf(workArea.c_str() + eq + 3, "%d, %d, %d, %d", &area[0], &area[1], &area[2], &area[3]);
  return area;
}

// The room the game gives its box: the screen's usable part less the
// window manager's frame round the box, and the box's own title band on a
// bare server only (a window manager's frame gives the title).
plat::BoxRoom RoomOf(const std::string& display, const XWindow& box, Desktop desktop) {
  const std::array<int, 4> usable = UsableOf(display);
  const Frame f = FrameOf(display, box.id);
  plat::BoxRoom room;
  room.width = usable[2] - f.left - f.right;
  room.height = usable[3] - f.top - f.bottom;
  room.titleBand = desktop == Desktop::kBare;
  return room;
}

// A game on the private X server with its (first, or second) error box up
// where asked. For the game's own process the program stops being one that
// can be started (no execute permission, which binds root too) once the
// first box, a box process's, is up; that box is answered, and the next one
// comes up in the game.
class BoxedGame {
 public:
  BoxedGame(const std::vector<std::string>& env, const std::string& program, const std::string& errPath,
            const std::string& display, BoxIn in)
      : display_(display), errPath_(errPath) {
    Start how;
    how.program = program;
    how.errPath = errPath;
    game_ = Spawn(env, how);
    box_ = BoxShown(display, game_.pid, BoxIn::kBoxProcess);
    if (!box_ || in == BoxIn::kBoxProcess) return;
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    Xdo("mousemove " + std::to_string(box_->x + 5) + " " + std::to_string(box_->y + box_->h / 2) + " key Return");
    box_ = BoxShown(display, game_.pid, BoxIn::kGame);
    fs::permissions(program, fs::perms::owner_all);
  }
  ~BoxedGame() {
    if (game_.pid > 0 && Alive(game_.pid)) {
      ::kill(game_.pid, SIGTERM);
      WaitFor(game_.pid, milliseconds(10000));
    }
  }
  int Xdo(const std::string& args) const { return std::system(("DISPLAY=" + display_ + " xdotool " + args).c_str()); }
  // The pointer over the box's first button (or in a corner of the game's
  // window), then the key pressed, or (key null) a click; false when xdotool fails.
  bool Answer(const XWindow& box, const plat::BoxLayout& layout, const char* key, bool overTheBox) const {
    const plat::BoxRect& ok = layout.buttonRect[0];
    const std::string at = overTheBox
                               ? std::to_string(box.x + ok.x + ok.w / 2) + " " + std::to_string(box.y + ok.y + ok.h / 2)
                               : std::string("5 5");
    return Xdo("mousemove " + at) == 0 && Xdo(key ? std::string("key ") + key : std::string("click 1")) == 0;
  }
  pid_t Pid() const { return game_.pid; }
  const std::optional<XWindow>& Box() const { return box_; }
  // Ends the game; its exit status, -1 when it did not end in time.
  int End(int signal, milliseconds limit) {
    ::kill(game_.pid, signal);
    const int status = WaitFor(game_.pid, limit);
    game_.pid = -1;
    return status;
  }

 private:
  std::string display_, errPath_;
  Child game_;
  std::optional<XWindow> box_;
};

// True when the first window stands above the second (their top-level
// windows do: a window manager's frames).
bool Above(const std::string& display, unsigned long upper, unsigned long lower) {
  const std::vector<XWindow> windows = AllWindows(display);
  const auto place = [&](unsigned long id) {
    const auto w = std::find_if(windows.begin(), windows.end(), [&](const XWindow& x) { return x.id == id; });
    return w == windows.end() ? std::numeric_limits<int>::max() : w->stack;
  };
  return place(upper) < place(lower);
}

bool HaveXTools() {
  return ::access("/usr/bin/xdotool", X_OK) == 0 && ::access("/usr/bin/xwininfo", X_OK) == 0 &&
         ::access("/usr/bin/xprop", X_OK) == 0;
}

}  // namespace

namespace test {
void PrintTo(Desktop d, std::ostream* out) { *out << NameOf(d); }
}  // namespace test

namespace {

// The box's cases, each on a bare X server (nothing manages the windows)
// and under a window manager, as on a player's desktop.
class BoxTest : public GameProcessTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    if (HasFatalFailure()) return;
    font_ = plat::OpenFont(plat::BoxTextFont());
    ASSERT_NE(font_, nullptr) << "no IPA gothic face";
    StartDesktop();
  }
  void TearDown() override {
    plat::CloseFont(font_);
    x_.reset();
    GameProcessTest::TearDown();
  }
  // The test's X server, with the desktop it runs for (SetUp starts one
  // with the usual screen; a test may start another in its place).
  void StartDesktop(const std::string& screenFolder = "", const std::string& screen = "1024x768x24") {
    if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
    x_.reset();
    x_.emplace(GetParam(), screenFolder, screen);
    if (x_->Display().empty()) FAIL_WITHOUT(x_->Missing());
  }
  std::optional<XServer> x_;
  plat::Font* font_ = nullptr;  // the box's text face
};
INSTANTIATE_TEST_SUITE_P(Desktops, BoxTest, ::testing::Values(Desktop::kBare, Desktop::kOpenbox, Desktop::kIcewm),
                         [](const ::testing::TestParamInfo<Desktop>& d) { return std::string(NameOf(d.param)); });

// A close request (the desktop's, or Ctrl+C) with an error box up ends the
// game at once, and its box with it, wherever the box is shown.
TEST_P(BoxTest, ACloseRequestEndsTheGameWithABoxUp) {
  const XServer& x = *x_;
  struct Case {
    int signal;
    BoxIn in;
  };
  static constexpr Case kCases[] = {
      {SIGTERM, BoxIn::kBoxProcess}, {SIGINT, BoxIn::kBoxProcess}, {SIGTERM, BoxIn::kGame}, {SIGINT, BoxIn::kGame}};
  const std::string program = ProgramWithoutPictures("bare");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.in == BoxIn::kGame ? " box in the game" : " box process"));
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(XEnv(x), program, err, x.Display(), c.in);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const std::vector<pid_t> box = Descendants(game.Pid());
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(game.End(c.signal, milliseconds(10000)), 0) << ReadAll(err);
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - asked);
    std::printf("game ended %lld ms after signal %d with a box up (%s)\n", static_cast<long long>(took.count()),
                c.signal, c.in == BoxIn::kGame ? "in the game" : "box process");
    for (pid_t p : box) EXPECT_FALSE(Alive(p)) << "box process " << p << " outlived the game";
  }
}

// A game killed outright takes its box with it: nothing of it stays on the
// screen, and the next start is the one game.
TEST_P(BoxTest, AKilledGameLeavesNoBoxBehind) {
  const XServer& x = *x_;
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

// Enter and Esc answer the box, pressed over the box or over the game's
// window behind it, and so does a click on its button, also while the game
// holds its pointer grab; the start-up then goes on to the next box. The box
// stands above the game's window with the keyboard focus, and is as large as
// its layout.
TEST_P(BoxTest, EnterEscAndAClickAnswerTheBox) {
  const XServer& x = *x_;
  struct Case {
    const char* key;  // null: a click on the box's button
    bool overTheBox;  // else over the game's window
    bool grabbed;     // the game's window has the focus, and so its pointer grab
    BoxIn in;
  };
  static constexpr Case kCases[] = {
      {"Return", false, false, BoxIn::kBoxProcess}, {"Escape", false, false, BoxIn::kBoxProcess},
      {"Return", true, false, BoxIn::kBoxProcess},  {"Escape", true, false, BoxIn::kBoxProcess},
      {nullptr, true, false, BoxIn::kBoxProcess},   {nullptr, true, true, BoxIn::kBoxProcess},
      {"Return", true, false, BoxIn::kGame},        {"Escape", false, false, BoxIn::kGame},
      {nullptr, true, false, BoxIn::kGame},         {nullptr, true, true, BoxIn::kGame},
  };
  const std::string program = ProgramWithoutPictures("bare");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "click") + (c.overTheBox ? " over the box" : " over the window") +
                 (c.grabbed ? ", grabbed" : "") + (c.in == BoxIn::kGame ? ", box in the game" : ""));
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(XEnv(x), program, err, x.Display(), c.in);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const XWindow box = *game.Box();
    const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(window);
    EXPECT_TRUE(Above(x.Display(), box.id, window->id)) << "the box is below the game's window";
    EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == box.id; }))
        << "the focus is on " << FocusedWindow(x.Display()) << ", not the box";
    const plat::BoxLayout layout = LayoutOf(font_, BoxOfLastLine(err), RoomOf(x.Display(), box, GetParam()));
    EXPECT_EQ(box.w, layout.width);
    EXPECT_EQ(box.h, layout.height);
    const size_t before = LineCount(err);
    const pid_t boxProcess = BoxProcessOf(game.Pid());
    if (c.grabbed) {
      EXPECT_EQ(game.Xdo("windowfocus " + std::to_string(window->id)), 0);
      // The grab is taken when the game's loop sees the focus come.
      std::this_thread::sleep_for(milliseconds(300));
    }
    EXPECT_TRUE(game.Answer(box, layout, c.key, c.overTheBox));
    EXPECT_TRUE(Eventually([&] { return LineCount(err) > before; })) << ReadAll(err);
    // The box went (a later box process may be given the same window id).
    if (c.in == BoxIn::kBoxProcess) {
      EXPECT_TRUE(Eventually([&] { return !Alive(boxProcess); })) << "the box process stayed";
    } else {
      EXPECT_TRUE(Eventually([&] {
        const std::optional<XWindow> now = WindowOf(x.Display(), game.Pid(), "エラー発生");
        return !now || now->id != box.id;
      })) << "the box stayed";
    }
    EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
  }
}

// A second start raises the game's window; a box that is up comes back
// above it, where no desktop keeps it there.
TEST_P(BoxTest, ARaisedGameKeepsItsBoxAbove) {
  const XServer& x = *x_;
  const std::string program = ProgramWithoutPictures("bare");
  for (const BoxIn in : {BoxIn::kBoxProcess, BoxIn::kGame}) {
    SCOPED_TRACE(in == BoxIn::kGame ? "box in the game" : "box process");
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(XEnv(x), program, err, x.Display(), in);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(window);
    Start how;
    how.program = program;
    how.errPath = (dir_ / "second.txt").string();
    EXPECT_EQ(WaitFor(Spawn(XEnv(x), how).pid, milliseconds(10000)), 0) << ReadAll(how.errPath);
    // The raise is taken within a frame of the game's loop, the box's answer
    // to it within one of the box's; a loaded machine may take longer for both.
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(Eventually([&] { return Above(x.Display(), game.Box()->id, window->id); }))
        << "the raised game hides its box";
  }
}

// The screen of a private X server (an XWD file), as 0xRRGGBB pixels.
struct Screen {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? rgb[size_t(y) * w + x] : 0xFF000000u; }
};
std::optional<Screen> ReadScreen(const std::string& path) {
  const std::string d = ReadAll(path);
  if (d.size() < 100) return std::nullopt;
  const auto be = [&](size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(d[k])); };
    return b(i) << 24 | b(i + 1) << 16 | b(i + 2) << 8 | b(i + 3);
  };
  const uint32_t headerSize = be(0), width = be(16), height = be(20), byteOrder = be(28), bitsPerPixel = be(44),
                 bytesPerLine = be(48), redMask = be(56), greenMask = be(60), blueMask = be(64), colours = be(76);
  const size_t at = size_t(headerSize) + size_t(colours) * 12;
  // Four bytes a pixel, or three (xwd reads Xorg's screen so).
  const uint32_t step = bitsPerPixel / 8;
  if ((bitsPerPixel != 32 && bitsPerPixel != 24) || width > 8192 || height > 8192 ||
      size_t(bytesPerLine) < size_t(width) * step || d.size() < at + size_t(bytesPerLine) * height)
    return std::nullopt;
  const auto channel = [](uint32_t p, uint32_t mask) {
    if (mask == 0) return 0u;
    while ((mask & 1) == 0) mask >>= 1, p >>= 1;
    return p & mask & 0xFF;
  };
  Screen s;
  s.w = static_cast<int>(width);
  s.h = static_cast<int>(height);
  s.rgb.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t i = at + size_t(y) * bytesPerLine + size_t(x) * step;
      const auto b = [&](size_t k) { return k < step ? static_cast<uint32_t>(static_cast<uint8_t>(d[i + k])) : 0u; };
      const uint32_t p = byteOrder == 0 ? b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24
                         : step == 4    ? b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)
                                        : b(0) << 16 | b(1) << 8 | b(2);
      s.rgb[size_t(y) * width + x] = channel(p, redMask) << 16 | channel(p, greenMask) << 8 | channel(p, blueMask);
    }
  }
  return s;
}

// The box shows its title, its whole message with the file, and its button's
// label, each as the game's rasteriser draws it, wherever the box is shown;
// under a window manager the title is the frame's. A file's name is shown
// whole, its control characters and bytes that are not UTF-8 spelled out,
// and the box with its frame keeps to the screen's usable part however long
// the name.
TEST_P(BoxTest, TheBoxShowsItsWholeText) {
  const fs::path screens = dir_ / "screen";
  fs::create_directories(screens);
  ASSERT_NO_FATAL_FAILURE(StartDesktop(screens.string(), "800x600x24"));
  const XServer& x = *x_;
  // Folders of 200 letters each, to a path of some 3000 bytes.
  std::string deep;
  for (char letter = 'a'; deep.size() < 3000; ++letter) deep += (deep.empty() ? "" : "/") + std::string(200, letter);
  struct Case {
    const char* name;
    std::string folder;
    bool cut;  // the middle of the name gives way to "…"
  };
  const Case kCases[] = {
      {"a Japanese folder with a space", "ゲーム フォルダ", false},
      {"line ends, an escape sequence and a byte that is not UTF-8", "行\n末\t\x1b[2J\xff", false},
      {"a path longer than the screen holds", deep, true},
  };
  const auto [left, top, width, height] = UsableOf(x.Display());
  for (const Case& c : kCases) {
    const std::string program = ProgramWithoutPictures(c.folder);
    for (const BoxIn in : {BoxIn::kBoxProcess, BoxIn::kGame}) {
      SCOPED_TRACE(std::string(c.name) + (in == BoxIn::kGame ? ", box in the game" : ", box process"));
      const std::string err = (dir_ / "err.txt").string();
      BoxedGame game(XEnv(x), program, err, x.Display(), in);
      ASSERT_TRUE(game.Box()) << ReadAll(err);
      game.Xdo("mousemove 1 1");  // the pointer off the box
      const XWindow box = *game.Box();
      BoxText text = BoxOfLastLine(err);
      // The line on stderr spells the name out as the box does; the box is
      // laid out from the name as given.
      const std::string spelled = plat::VisibleName(c.folder);
      const size_t at = text.file.find(spelled);
      ASSERT_NE(at, std::string::npos) << ReadAll(err);
      text.file.replace(at, spelled.size(), c.folder);
      const plat::BoxLayout layout = LayoutOf(font_, text, RoomOf(x.Display(), box, GetParam()));
      EXPECT_EQ(box.w, layout.width);
      EXPECT_EQ(box.h, layout.height);
      EXPECT_EQ(
          std::any_of(layout.lines.begin(), layout.lines.end(), [](const plat::BoxLine& l) { return l.text == "…"; }),
          c.cut);
      const Frame f = FrameOf(x.Display(), box.id);
      EXPECT_GE(box.x - f.left, left);
      EXPECT_GE(box.y - f.top, top);
      EXPECT_LE(box.x + box.w + f.right, left + width);
      EXPECT_LE(box.y + box.h + f.bottom, top + height);
      std::vector<std::pair<plat::BoxLine, uint32_t>> drawn = {{layout.buttonLabel[0], 0x000000}};
      if (GetParam() == Desktop::kBare) {
        drawn.emplace_back(layout.title, 0xFFFFFF);
      } else {
        EXPECT_NE(PropertyOf(x.Display(), box.id, "_NET_WM_NAME").find("\"エラー発生\""), std::string::npos);
      }
      for (const plat::BoxLine& line : layout.lines)
        if (!line.text.empty()) drawn.emplace_back(line, 0x000000);
      ASSERT_GE(drawn.size(), 3u) << "the message and the file";
      std::string report;
      const bool shown = Eventually([&] {
        const std::optional<Screen> screen = ReadScreen((screens / "Xvfb_screen0").string());
        if (!screen) return false;
        report = test::WrongLines(*screen, box.x, box.y, font_, drawn);
        return report.empty();
      });
      EXPECT_TRUE(shown) << report;
    }
  }
}

// Once its box is answered (a key or a click on its button, nothing on the
// game's window) the game is full-screen and active again, and its frames
// go on: the box came before the first frame, took the focus, and gave it
// back. The box is a dialog of the desktop: transient for the game's
// window, of a fixed size, and under a window manager it offers no maximize
// nor resize (icewm draws the buttons the Motif hints ask) and leaves the
// game's window full-screen behind it.
TEST_P(BoxTest, TheGameGoesOnAfterItsBox) {
  const XServer& x = *x_;
  // The title picture is the last the start-up loads before the first frame;
  // the one after it brings the second box, for the game to show itself.
  const std::string oneBox = ProgramWithout("one", {"TITLE.BMP"});
  const std::string twoBoxes = ProgramWithout("two", {"TITLE.BMP", "VRKG1.BMP"});
  const auto [screenWidth, screenHeight] = ScreenOf(x.Display());
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  for (size_t i = 0; i < std::size(kBoxAnswers); ++i) {
    const BoxAnswer& c = kBoxAnswers[i];
    SCOPED_TRACE(std::string(c.key ? c.key : "click") + (c.in == BoxIn::kGame ? ", box in the game" : ""));
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(env, c.in == BoxIn::kGame ? twoBoxes : oneBox, err, x.Display(), c.in);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const XWindow box = *game.Box();
    const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(window);
    EXPECT_EQ(ReadAll(err).find("first present"), std::string::npos) << "a frame before the box";
    EXPECT_TRUE(Above(x.Display(), box.id, window->id)) << "the box is below the game's window";
    EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == box.id; })) << "the box has no focus";

    std::ostringstream owner, size;
    owner << "window id # 0x" << std::hex << window->id;
    size << box.w << " by " << box.h;
    EXPECT_NE(PropertyOf(x.Display(), box.id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos);
    EXPECT_NE(PropertyOf(x.Display(), box.id, "WM_TRANSIENT_FOR").find(owner.str()), std::string::npos);
    const std::string hints = PropertyOf(x.Display(), box.id, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: " + size.str()), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: " + size.str()), std::string::npos) << hints;
    if (GetParam() != Desktop::kBare) {
      const std::string actions = PropertyOf(x.Display(), box.id, "_NET_WM_ALLOWED_ACTIONS");
      EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
      EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
      EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
      const Frame f = FrameOf(x.Display(), box.id);
      EXPECT_GT(f.top, f.bottom) << "the frame has no title bar";
      const std::string state = PropertyOf(x.Display(), window->id, "_NET_WM_STATE");
      EXPECT_NE(state.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state;
      EXPECT_EQ(state.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << "the game's window was minimized";
    }

    const plat::BoxLayout layout = LayoutOf(font_, BoxOfLastLine(err), RoomOf(x.Display(), box, GetParam()));
    EXPECT_TRUE(game.Answer(box, layout, c.key, true));

    EXPECT_TRUE(Eventually([&] { return ReadAll(err).find("first present") != std::string::npos; }))
        << "no frame after the box: " << ReadAll(err);
    EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == window->id; }))
        << "the focus is on " << FocusedWindow(x.Display()) << ", not the game's window";
    const std::optional<XWindow> after = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, 0);
    EXPECT_EQ(after->y, 0);
    EXPECT_EQ(after->w, screenWidth);
    EXPECT_EQ(after->h, screenHeight);
    EXPECT_NE(Output("DISPLAY=" + x.Display() + " xwininfo -id " + std::to_string(after->id)).find("IsViewable"),
              std::string::npos);
    if (GetParam() != Desktop::kBare) {
      EXPECT_NE(PropertyOf(x.Display(), after->id, "WM_STATE").find("Normal"), std::string::npos);
      EXPECT_NE(PropertyOf(x.Display(), after->id, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"),
                std::string::npos);
    }
    if (i + 1 == std::size(kBoxAnswers)) {
      // Frames all along: the count of presents the game gives every 5 s.
      // An inactive game presents none; how many an active one manages is
      // the machine's load (the sanitizers' build on a busy CI gives fewer
      // than 60 a second), not this test's matter.
      long long presents = 0;
      EXPECT_TRUE(Eventually([&] {
        const std::string out = ReadAll(err);
        const size_t at = out.find("timing: ", out.find("first present"));
        return at != std::string::npos && std::sscanf(out.c_str() + at, "timing: %lld presents", &presents) == 1;
      })) << ReadAll(err);
      EXPECT_GT(presents, 0) << "frames in 5 s";
    }
    EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
  }
}

// A stand-in for a window manager on a bare X server, made by the test
// itself: it says that one runs (a check window that the root names and that
// names itself), and may say that it answers the active-window request, but
// it answers nothing and gives no window the focus. It may hold the focus on
// a window of its own that takes no input, as awesome does once a dialog has
// gone. Its calls go to the X library, loaded here as the game loads it,
// typed as the library has them (a display an opaque pointer, windows and
// atoms unsigned longs), with the protocol's numbers for what it names.
class StandInManager {
 public:
  StandInManager(const std::string& display, bool listsActiveWindow) {
    void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    const auto take = [lib](auto& to, const char* name) {
      to = lib != nullptr ? reinterpret_cast<std::remove_reference_t<decltype(to)>>(::dlsym(lib, name)) : nullptr;
      return to != nullptr;
    };
    if (!take(open_, "XOpenDisplay") || !take(close_, "XCloseDisplay") || !take(root_, "XDefaultRootWindow") ||
        !take(create_, "XCreateWindow") || !take(atom_, "XInternAtom") || !take(change_, "XChangeProperty") ||
        !take(map_, "XMapWindow") || !take(focus_, "XSetInputFocus") || !take(sync_, "XSync"))
      return;
    display_ = open_(display.c_str());
    if (display_ == nullptr) return;
    constexpr unsigned kInputOnly = 2;
    const unsigned long root = root_(display_);
    window_ = create_(display_, root, -1, -1, 1, 1, 0, 0, kInputOnly, nullptr, 0, nullptr);
    constexpr unsigned long kAtomType = 4, kWindowType = 33;
    const unsigned long check = atom_(display_, "_NET_SUPPORTING_WM_CHECK", 0),
                        supported = atom_(display_, "_NET_SUPPORTED", 0);
    const long self = static_cast<long>(window_);
    for (const unsigned long on : {window_, root}) Change(on, check, kWindowType, {self});
    std::vector<long> listed = {static_cast<long>(supported), static_cast<long>(check)};
    if (listsActiveWindow) listed.push_back(static_cast<long>(atom_(display_, "_NET_ACTIVE_WINDOW", 0)));
    Change(root, supported, kAtomType, listed);
    sync_(display_, 0);
  }
  StandInManager(const StandInManager&) = delete;
  StandInManager& operator=(const StandInManager&) = delete;
  ~StandInManager() {
    if (display_ != nullptr) close_(display_);
  }
  bool Runs() const { return display_ != nullptr && window_ != 0; }
  unsigned long Id() const { return window_; }
  // The focus on its own window, shown beyond the screen's corner.
  void HoldFocus() const {
    constexpr int kRevertToPointerRoot = 1;
    map_(display_, window_);
    focus_(display_, window_, kRevertToPointerRoot, 0);
    sync_(display_, 0);
  }

 private:
  void Change(unsigned long window, unsigned long property, unsigned long type, const std::vector<long>& items) {
    constexpr int kReplace = 0;
    change_(display_, window, property, type, 32, kReplace, reinterpret_cast<const unsigned char*>(items.data()),
            static_cast<int>(items.size()));
  }
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  unsigned long (*create_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned, int, unsigned, void*,
                           unsigned long, void*) = nullptr;
  unsigned long (*atom_)(void*, const char*, int) = nullptr;
  int (*change_)(void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*, int) = nullptr;
  int (*map_)(void*, unsigned long) = nullptr;
  int (*focus_)(void*, unsigned long, int, unsigned long) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

// Where a window manager lets the box go and gives no window the focus
// (the focus falls back to the root with the box, or stays on a window of
// the manager's own), the game takes it, and draws, with no click on it:
// the box came before the first frame, so a present shows the game active.
// So too where the manager says it answers the active-window request and
// leaves it unanswered.
TEST_F(GameProcessTest, TheGameTakesTheFocusThatNoWindowHasAfterItsBox) {
  if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
  plat::Font* font = plat::OpenFont(plat::BoxTextFont());
  ASSERT_NE(font, nullptr) << "no IPA gothic face";
  struct Closed {
    plat::Font* font;
    ~Closed() { plat::CloseFont(font); }
  } closed{font};
  struct Case {
    const char* name;
    bool listsActiveWindow;  // the manager says it answers the request
    bool holdsFocus;         // on its own window once the box is up; else it gives the box the focus
  };
  static constexpr Case kCases[] = {
      {"the focus back to the root with the box", false, false},
      {"the focus held on the manager's own window", false, true},
      {"the active-window request unanswered", true, true},
  };
  const std::string program = ProgramWithout("one", {"TITLE.BMP"});
  const auto focusedExactly = [](const std::string& display) {
    return std::strtoul(Output("DISPLAY=" + display + " xdotool getwindowfocus -f 2>/dev/null").c_str(), nullptr, 10);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const XServer x;
    if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
    const StandInManager manager(x.Display(), c.listsActiveWindow);
    ASSERT_TRUE(manager.Runs()) << "no X library to make a window with";
    std::vector<std::string> env = XEnv(x);
    env.push_back("VARNOSK_TIMING=1");
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(env, program, err, x.Display(), BoxIn::kBoxProcess);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const XWindow box = *game.Box();
    const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(window);
    EXPECT_EQ(ReadAll(err).find("first present"), std::string::npos) << "a frame before the box";
    // As a window manager gives the focus: the game's window has it as it
    // shows, and gives it up as the box comes (the game is inactive then).
    EXPECT_EQ(game.Xdo("windowfocus " + std::to_string(window->id)), 0);
    if (c.holdsFocus) {
      manager.HoldFocus();
    } else {
      EXPECT_EQ(game.Xdo("windowfocus " + std::to_string(box.id)), 0);
    }
    const unsigned long holder = c.holdsFocus ? manager.Id() : box.id;
    EXPECT_TRUE(Eventually([&] { return focusedExactly(x.Display()) == holder; }))
        << "the focus is on " << focusedExactly(x.Display()) << ", not " << holder;
    const pid_t boxProcess = BoxProcessOf(game.Pid());
    const plat::BoxLayout layout = LayoutOf(font, BoxOfLastLine(err), RoomOf(x.Display(), box, Desktop::kBare));
    EXPECT_TRUE(game.Answer(box, layout, nullptr, true));
    EXPECT_TRUE(Eventually([&] { return !Alive(boxProcess); })) << "the box stayed";
    EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == window->id; }))
        << "the focus is on " << focusedExactly(x.Display()) << ", not the game's window";
    EXPECT_TRUE(Eventually([&] { return ReadAll(err).find("first present") != std::string::npos; }))
        << "no frame after the box: " << ReadAll(err);
    EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
  }
}

// A stderr that is gone never ends the game: on a pipe nobody reads, or
// closed at the start (then it is /dev/null, and no file the game opens
// becomes its stderr).
TEST_F(GameProcessTest, AClosedOrBrokenStderrNeverEndsTheGame) {
  const XServer x;
  if (x.Display().empty()) FAIL_WITHOUT("Xvfb");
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

// The game's 640x480 picture fit into the window's area of the screen with
// black bars round it: none of the bars' pixels lit, a good part of the picture's.
bool PictureFitsIn(const std::optional<Screen>& screen, const XWindow& area, std::string* why) {
  if (!screen || area.w <= 0 || area.h <= 0) return false;
  const plat::FitPlacement fit = plat::FitFrame(area.w, area.h, 640, 480);
  long lit = 0, barLit = 0, inside = 0;
  for (int y = 0; y < area.h; y += 3) {
    for (int x = 0; x < area.w; x += 3) {
      const bool in = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
      const bool on = (screen->At(area.x + x, area.y + y) & 0xFFFFFF) != 0;
      inside += in;
      lit += in && on;
      barLit += !in && on;
    }
  }
  *why = std::to_string(barLit) + " bar pixels lit, " + std::to_string(lit) + " of " + std::to_string(inside) +
         " picture pixels lit, for a fit of " + std::to_string(fit.width) + "x" + std::to_string(fit.height) + "+" +
         std::to_string(fit.x) + "+" + std::to_string(fit.y);
  return barLit == 0 && lit * 4 > inside;
}

// Another window, as a player starts one: xev's, 400x300, named "another window".
pid_t StartAnotherWindow(const std::string& display) {
  const pid_t other = ::fork();
  if (other == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string variable = "DISPLAY=" + display;
    const char* env[] = {variable.c_str(), nullptr};
    ::execle("/usr/bin/xev", "xev", "-name", "another window", "-geometry", "400x300", nullptr, env);
    ::_exit(127);
  }
  return other;
}

// The other window is seen: its white ground covers its whole place on the screen.
bool SeenWhole(const std::optional<Screen>& screen, const XWindow& seen, std::string* why) {
  if (!screen) return false;
  long white = 0, all = 0;
  for (int y = seen.y; y < seen.y + seen.h; y += 4)
    for (int px = seen.x; px < seen.x + seen.w; px += 4, ++all) white += (screen->At(px, y) & 0xFFFFFF) == 0xFFFFFF;
  *why = std::to_string(white) + " of " + std::to_string(all) + " pixels of the other window are its own";
  return all > 0 && white * 10 > all * 9;
}

// The game under i3, the tiling window manager, on a 16:9 screen: i3 says
// how it manages each window (tiled or floating, full-screen or not, and
// which has the focus) in its tree.
struct I3Node {
  int fullscreenMode = 0;  // 1: full-screen on its output
  std::string floating;    // "auto_off" or "user_off" where tiled
  bool focused = false;
};

void CollectI3Node(const test::Json& node, unsigned long window, std::optional<I3Node>* found) {
  if (node["window"].type == test::Json::Type::kNumber && static_cast<unsigned long>(node["window"].Int()) == window) {
    I3Node n;
    n.fullscreenMode = static_cast<int>(node["fullscreen_mode"].Int());
    n.floating = node["floating"].text;
    n.focused = node["focused"].boolean;
    *found = n;
  }
  for (const char* list : {"nodes", "floating_nodes"})
    for (const test::Json& child : node[list].items) CollectI3Node(child, window, found);
}

class I3Test : public GameProcessTest {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    if (HasFatalFailure()) return;
    if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
    if (::access("/usr/bin/xev", X_OK) != 0) FAIL_WITHOUT("xev");
    font_ = plat::OpenFont(plat::BoxTextFont());
    ASSERT_NE(font_, nullptr) << "no IPA gothic face";
    fs::create_directories(dir_ / "screen");
    x_.emplace(Desktop::kI3, (dir_ / "screen").string(), "1280x720x24");
    if (x_->Display().empty()) FAIL_WITHOUT(x_->Missing());
  }
  void TearDown() override {
    plat::CloseFont(font_);
    x_.reset();
    GameProcessTest::TearDown();
  }
  std::optional<I3Node> NodeOf(unsigned long window) const {
    std::optional<I3Node> found;
    if (const std::optional<test::Json> tree = test::ParseJson(x_->I3("-t get_tree")))
      CollectI3Node(*tree, window, &found);
    return found;
  }
  std::string Describe(unsigned long window) const {
    const std::optional<I3Node> n = NodeOf(window);
    const XWindow g = GeometryOf(x_->Display(), window);
    return n ? "i3: fullscreen_mode " + std::to_string(n->fullscreenMode) + ", floating " + n->floating +
                   (n->focused ? ", focused" : ", not focused") + "; " + std::to_string(g.w) + "x" +
                   std::to_string(g.h) + "+" + std::to_string(g.x) + "+" + std::to_string(g.y)
             : "i3 does not list the window";
  }
  // The window is a tile made full-screen, with the focus, over the whole screen.
  bool FullScreenTile(unsigned long window) const {
    const std::optional<I3Node> n = NodeOf(window);
    const XWindow g = GeometryOf(x_->Display(), window);
    const auto [w, h] = ScreenOf(x_->Display());
    return n && n->fullscreenMode == 1 && (n->floating == "auto_off" || n->floating == "user_off") && n->focused &&
           g.x == 0 && g.y == 0 && g.w == w && g.h == h && FocusedWindow(x_->Display()) == window;
  }
  std::optional<Screen> Shot() const { return ReadScreen((dir_ / "screen" / "Xvfb_screen0").string()); }
  bool PictureFits(const XWindow& area, std::string* why) const { return PictureFitsIn(Shot(), area, why); }
  std::optional<XServer> x_;
  plat::Font* font_ = nullptr;
};

// The game is a tile that i3 makes full-screen, not a floating window, and
// hears its keys. The window the player then turns to is seen, beside the
// game's picture, still fit to its smaller window with bars; once the game
// has the focus again it is full-screen again, with no click.
TEST_F(I3Test, TheGameIsAFullScreenTileThatMakesWayForAnotherWindow) {
  const XServer& x = *x_;
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  const std::string err = (dir_ / "err.txt").string();
  Child game = Spawn(env, err);
  std::optional<XWindow> window;
  ASSERT_TRUE(Eventually([&] {
    window = WindowOf(x.Display(), game.pid, "VARNOSK");
    return (window && ReadAll(err).find("first present") != std::string::npos && FullScreenTile(window->id)) ||
           !Alive(game.pid);
  })) << (window ? Describe(window->id) : "no window")
      << "; " << ReadAll(err);
  ASSERT_TRUE(Alive(game.pid)) << ReadAll(err);
  // A window of a fixed size would be floated: the game's names no size.
  EXPECT_EQ(PropertyOf(x.Display(), window->id, "WM_NORMAL_HINTS").find("maximum size"), std::string::npos)
      << PropertyOf(x.Display(), window->id, "WM_NORMAL_HINTS");
  EXPECT_EQ(PropertyOf(x.Display(), window->id, "WM_NAME"), "WM_NAME(STRING) = \"VARNOSK\"\n");
  std::string why;
  EXPECT_TRUE(Eventually([&] { return PictureFits(GeometryOf(x.Display(), window->id), &why); })) << why;

  // Another window, as a player starts one; i3 opens it behind the
  // full-screen game, and the player then picks it.
  const pid_t other = StartAnotherWindow(x.Display());
  unsigned long otherId = 0;
  ASSERT_TRUE(Eventually([&] {
    for (const XWindow& w : AllWindows(x.Display()))
      if (w.name == "another window") otherId = w.id;
    return otherId != 0 && NodeOf(otherId).has_value();
  })) << "the other window never came";
  EXPECT_NE(x.I3("'[id=" + std::to_string(otherId) + "] focus'").find("\"success\":true"), std::string::npos);
  const auto away = [&] {
    const std::optional<I3Node> n = NodeOf(otherId);
    return n && n->focused && FocusedWindow(x.Display()) == otherId && NodeOf(window->id) &&
           NodeOf(window->id)->fullscreenMode == 0;
  };
  EXPECT_TRUE(Eventually(away)) << "the other window is not in front with the focus: " << Describe(otherId)
                                << "; the game's: " << Describe(window->id);
  // It is seen: its white ground covers its whole window on the screen.
  const XWindow seen = GeometryOf(x.Display(), otherId);
  std::string shown;
  EXPECT_TRUE(Eventually([&] { return SeenWhole(Shot(), seen, &shown); })) << shown;
  EXPECT_TRUE(Eventually([&] { return away() && PictureFits(GeometryOf(x.Display(), window->id), &why); })) << why;
  EXPECT_TRUE(away()) << "the game took the focus back: " << Describe(window->id);

  EXPECT_NE(x.I3("'[id=" + std::to_string(window->id) + "] focus'").find("\"success\":true"), std::string::npos);
  EXPECT_TRUE(Eventually([&] { return FullScreenTile(window->id); }))
      << "not full-screen again: " << Describe(window->id);
  EXPECT_TRUE(Eventually([&] { return PictureFits(GeometryOf(x.Display(), window->id), &why); })) << why;
  ::kill(other, SIGTERM);
  ::waitpid(other, nullptr, 0);

  // Esc on the title ends the game.
  EXPECT_EQ(std::system(("DISPLAY=" + x.Display() + " xdotool key Escape").c_str()), 0);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << ReadAll(err);
}

// i3 floats the box, a dialog, with a title bar of its own and tells no
// frame: the box, read from where i3 put it, draws no title band of its own
// and is as large as its layout without one. Its name is typed as the X
// conventions say, its text is drawn, Enter, Esc and a click on its button
// answer it, and the game is full-screen with the focus after it.
TEST_F(I3Test, TheBoxHasOneTitle) {
  const XServer& x = *x_;
  const std::string oneBox = ProgramWithout("one", {"TITLE.BMP"});
  const std::string twoBoxes = ProgramWithout("two", {"TITLE.BMP", "VRKG1.BMP"});
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  for (const BoxAnswer& c : kBoxAnswers) {
    SCOPED_TRACE(std::string(c.key ? c.key : "click") + (c.in == BoxIn::kGame ? ", box in the game" : ""));
    const std::string err = (dir_ / "err.txt").string();
    BoxedGame game(env, c.in == BoxIn::kGame ? twoBoxes : oneBox, err, x.Display(), c.in);
    ASSERT_TRUE(game.Box()) << ReadAll(err);
    const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
    ASSERT_TRUE(window);
    XWindow box;
    Frame f;
    plat::BoxLayout layout;
    EXPECT_TRUE(Eventually([&] {
      box = GeometryOf(x.Display(), game.Box()->id);
      f = FrameOf(x.Display(), box.id);
      layout = LayoutOf(font_, BoxOfLastLine(err), RoomOf(x.Display(), box, Desktop::kI3));
      return box.w == layout.width && box.h == layout.height && f.top > 0;
    })) << "the box is "
        << box.w << "x" << box.h << " in a frame of " << f.left << "," << f.right << "," << f.top << "," << f.bottom
        << ", its layout without a title band " << layout.width << "x" << layout.height;
    EXPECT_EQ(layout.titleBand.h, 0);
    EXPECT_GE(f.top - f.bottom, 8) << "i3's frame has no title bar";
    std::printf("the box is %dx%d in i3's frame of %d, %d, %d, %d (left, right, top, bottom)\n", box.w, box.h, f.left,
                f.right, f.top, f.bottom);
    EXPECT_EQ(PropertyOf(x.Display(), box.id, "WM_NAME"), "WM_NAME(COMPOUND_TEXT) = \"エラー発生\"\n");
    EXPECT_NE(PropertyOf(x.Display(), box.id, "_NET_WM_NAME").find("(UTF8_STRING) = \"エラー発生\""),
              std::string::npos);
    EXPECT_TRUE(Above(x.Display(), box.id, window->id)) << "the box is below the game's window";
    EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == box.id; })) << "the box has no focus";
    game.Xdo("mousemove 1 1");  // the pointer off the box
    std::vector<std::pair<plat::BoxLine, uint32_t>> drawn = {{layout.buttonLabel[0], 0x000000}};
    for (const plat::BoxLine& line : layout.lines)
      if (!line.text.empty()) drawn.emplace_back(line, 0x000000);
    std::string report;
    EXPECT_TRUE(Eventually([&] {
      const std::optional<Screen> screen = Shot();
      if (!screen) return false;
      report = test::WrongLines(*screen, box.x, box.y, font_, drawn);
      return report.empty();
    })) << report;

    EXPECT_TRUE(game.Answer(box, layout, c.key, true));
    EXPECT_TRUE(Eventually([&] { return ReadAll(err).find("first present") != std::string::npos; }))
        << "no frame after the box: " << ReadAll(err);
    EXPECT_TRUE(Eventually([&] { return FullScreenTile(window->id); }))
        << "not full-screen after the box: " << Describe(window->id);
    EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
  }
}

// The monitors of the display as xrandr lists them, in its order.
std::vector<XWindow> MonitorsOf(const std::string& display) {
  std::vector<XWindow> found;
  std::istringstream lines(Output("DISPLAY=" + display + " /usr/bin/xrandr --listmonitors"));
  for (std::string line; std::getline(lines, line);) {
    // " 0: +*DUMMY0 1920/508x1080/286+0+0  DUMMY0": the size in pixels and millimetres, the place.
    std::istringstream fields(line);
    std::string index, name, geometry;
    int mmW = 0, mmH = 0;
    XWindow m;
    if (fields >> index >> name >> geometry && index.back() == ':' &&
        std::sscanf(geometry.c_str(), "%d/%dx%d/%d+%d+%d", &m.w, &mmW, &m.h, &mmH, &m.x, &m.y) == 6)
      found.push_back(m);
  }
  return found;
}

std::string Described(const XWindow& w) {
  return std::to_string(w.w) + "x" + std::to_string(w.h) + "+" + std::to_string(w.x) + "+" + std::to_string(w.y);
}

bool SamePlace(const XWindow& a, const XWindow& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The game on two monitors side by side (Xorg's dummy driver), on a bare
// server and under a window manager.
class TwoMonitorsTest : public GameProcessTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    if (HasFatalFailure()) return;
    if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
    if (::access("/usr/bin/xwd", X_OK) != 0) FAIL_WITHOUT("xwd");
    x_.emplace(GetParam(), XServer::TwoMonitors{});
    if (x_->Display().empty()) FAIL_WITHOUT(x_->Missing());
  }
  void TearDown() override {
    x_.reset();
    GameProcessTest::TearDown();
  }
  int Xdo(const std::string& args) const {
    return std::system(("DISPLAY=" + x_->Display() + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  std::optional<Screen> Shot() const {
    const std::string file = (dir_ / "screen.xwd").string();
    if (std::system(("DISPLAY=" + x_->Display() + " /usr/bin/xwd -root -silent -out " + file).c_str()) != 0)
      return std::nullopt;

    return ReadScreen(file);
  }
  // The game's window fills the monitor, its picture fit there with bars.
  bool Fills(unsigned long window, const XWindow& monitor, std::string* why) const {
    const XWindow g = GeometryOf(x_->Display(), window);
    *why = "the window is " + Described(g) + ", the monitor " + Described(monitor);
    std::string picture;
    const bool fits = SamePlace(g, monitor) && PictureFitsIn(Shot(), monitor, &picture);
    *why += "; " + picture;
    return fits;
  }
  std::optional<XServer> x_;
};
INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitorsTest, ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         [](const ::testing::TestParamInfo<Desktop>& d) { return std::string(NameOf(d.param)); });

// With the pointer on the second monitor, the game fills that one, and its
// box stands in the middle of the game there, frame and all. The game's
// window names no owner. Once the box is answered the game has the focus
// and draws, on the same monitor.
TEST_P(TwoMonitorsTest, TheGameAndItsBoxOpenOnThePlayersMonitor) {
  const XServer& x = *x_;
  const std::vector<XWindow> monitors = MonitorsOf(x.Display());
  ASSERT_EQ(monitors.size(), 2u);
  const XWindow second = monitors[1];
  ASSERT_EQ(Xdo("mousemove " + std::to_string(second.x + 580) + " " + std::to_string(second.y + 500)), 0);
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  const std::string err = (dir_ / "err.txt").string();
  BoxedGame game(env, ProgramWithout("one", {"TITLE.BMP"}), err, x.Display(), BoxIn::kBoxProcess);
  ASSERT_TRUE(game.Box()) << ReadAll(err);
  const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
  ASSERT_TRUE(window);
  EXPECT_TRUE(Eventually([&] { return SamePlace(GeometryOf(x.Display(), window->id), second); }))
      << "the game is at " << Described(GeometryOf(x.Display(), window->id)) << ", not on " << Described(second);
  EXPECT_EQ(PropertyOf(x.Display(), window->id, "WM_TRANSIENT_FOR").find("window id"), std::string::npos)
      << PropertyOf(x.Display(), window->id, "WM_TRANSIENT_FOR");
  XWindow box;
  Frame f;
  const auto centred = [&] {
    box = GeometryOf(x.Display(), game.Box()->id);
    f = FrameOf(x.Display(), box.id);
    const int middleX = box.x - f.left + (f.left + box.w + f.right) / 2;
    const int middleY = box.y - f.top + (f.top + box.h + f.bottom) / 2;
    return std::abs(middleX - (second.x + second.w / 2)) <= 1 && std::abs(middleY - (second.y + second.h / 2)) <= 1;
  };
  EXPECT_TRUE(Eventually(centred)) << "the box is at " << Described(box) << " in a frame of " << f.left << ", "
                                   << f.right << ", " << f.top << ", " << f.bottom << "; the game on "
                                   << Described(second);
  EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == box.id; })) << "the box has no focus";
  const size_t before = LineCount(err);
  EXPECT_EQ(Xdo("key Return"), 0);
  EXPECT_TRUE(Eventually([&] { return LineCount(err) > before; })) << ReadAll(err);
  EXPECT_TRUE(Eventually([&] { return ReadAll(err).find("first present") != std::string::npos; }))
      << "no frame after the box: " << ReadAll(err);
  EXPECT_TRUE(Eventually([&] { return FocusedWindow(x.Display()) == window->id; }))
      << "the focus is on " << FocusedWindow(x.Display()) << ", not the game's window";
  std::string why;
  EXPECT_TRUE(Eventually([&] { return Fills(window->id, second, &why); })) << why;
  EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
}

// A window manager may put the new window on another monitor than the
// player's (as it places a new window, or as it takes the full-screen
// request for the monitor the window lies on): moved there as soon as it
// shows, the game comes back to fill the player's monitor.
TEST_P(TwoMonitorsTest, AGamePutOnAnotherMonitorComesBackToThePlayers) {
  const XServer& x = *x_;
  const std::vector<XWindow> monitors = MonitorsOf(x.Display());
  ASSERT_EQ(monitors.size(), 2u);
  ASSERT_EQ(Xdo("mousemove " + std::to_string(monitors[1].x + 580) + " " + std::to_string(monitors[1].y + 500)), 0);
  const std::string err = (dir_ / "err.txt").string();
  const Child game = Spawn(XEnv(x), err);
  std::optional<XWindow> window;
  ASSERT_TRUE(Eventually([&] {
    window = WindowOf(x.Display(), game.pid, "VARNOSK");
    return (window &&
            Output("DISPLAY=" + x.Display() + " xwininfo -id " + std::to_string(window->id)).find("IsViewable") !=
                std::string::npos) ||
           !Alive(game.pid);
  })) << ReadAll(err);
  ASSERT_TRUE(Alive(game.pid)) << ReadAll(err);
  // Moved while the game stands still, as a window manager may place it
  // before the game has run on: however long that takes on a loaded machine.
  ASSERT_EQ(::kill(game.pid, SIGSTOP), 0);
  EXPECT_EQ(Xdo("windowmove " + std::to_string(window->id) + " 0 0"), 0);
  EXPECT_TRUE(Eventually([&] {
    const XWindow g = GeometryOf(x.Display(), window->id);
    return g.x == 0 && g.y == 0;
  })) << "not moved: "
      << Described(GeometryOf(x.Display(), window->id));
  ASSERT_EQ(::kill(game.pid, SIGCONT), 0);
  std::string why;
  EXPECT_TRUE(Eventually([&] { return Fills(window->id, monitors[1], &why); })) << why;
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(err);
}

// A monitor given another size, and the game's monitor turned off: each
// time the game fills a monitor that is there, with its picture fit to it.
TEST_P(TwoMonitorsTest, AChangedScreenIsFilledAgain) {
  const XServer& x = *x_;
  ASSERT_EQ(Xdo("mousemove 500 500"), 0);
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  const std::string err = (dir_ / "err.txt").string();
  const Child game = Spawn(env, err);
  std::optional<XWindow> window;
  ASSERT_TRUE(Eventually([&] {
    window = WindowOf(x.Display(), game.pid, "VARNOSK");
    return (window && ReadAll(err).find("first present") != std::string::npos) || !Alive(game.pid);
  })) << ReadAll(err);
  ASSERT_TRUE(Alive(game.pid)) << ReadAll(err);
  std::string why;
  EXPECT_TRUE(Eventually([&] { return Fills(window->id, MonitorsOf(x.Display())[0], &why); })) << why;
  struct Case {
    const char* name;
    const char* xrandr;
    int monitor;  // the one to fill, as xrandr then lists them
  };
  static constexpr Case kCases[] = {
      {"its monitor made smaller", "--output DUMMY0 --mode 1280x1024", 0},
      {"its monitor made larger again", "--output DUMMY0 --mode 1920x1080", 0},
      {"its monitor turned off", "--output DUMMY0 --off", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(x.Xrandr(c.xrandr), 0);
    std::vector<XWindow> monitors;
    EXPECT_TRUE(Eventually([&] {
      monitors = MonitorsOf(x.Display());
      return static_cast<int>(monitors.size()) > c.monitor &&
             Fills(window->id, monitors[static_cast<size_t>(c.monitor)], &why);
    })) << why;
  }
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(err);
}

// herbstluftwm frames the box, a floating dialog, only once it shows, and
// puts it in the corner as the box drops its own title for the frame's:
// the box with its frame stays on the screen, over the middle of the game.
TEST_F(GameProcessTest, UnderHerbstluftwmTheBoxStaysOnTheScreenOverTheGame) {
  if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
  const XServer x(Desktop::kHerbstluftwm, "", "1024x768x24");
  if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
  const std::string err = (dir_ / "err.txt").string();
  BoxedGame game(XEnv(x), ProgramWithoutPictures("bare"), err, x.Display(), BoxIn::kBoxProcess);
  ASSERT_TRUE(game.Box()) << ReadAll(err);
  const std::optional<XWindow> window = WindowOf(x.Display(), game.Pid(), "VARNOSK");
  ASSERT_TRUE(window);
  XWindow box, owner;
  Frame f;
  EXPECT_TRUE(Eventually([&] {
    box = GeometryOf(x.Display(), game.Box()->id);
    owner = GeometryOf(x.Display(), window->id);
    f = FrameOf(x.Display(), box.id);
    const int left = box.x - f.left, top = box.y - f.top, right = box.x + box.w + f.right,
              bottom = box.y + box.h + f.bottom;
    const int off =
        std::abs((left + right) / 2 - (owner.x + owner.w / 2)) + std::abs((top + bottom) / 2 - (owner.y + owner.h / 2));
    return f.top > f.bottom && left >= 0 && top >= 0 && right <= 1024 && bottom <= 768 &&
           off <= f.left + f.right + f.top + f.bottom;
  })) << "the box is at "
      << Described(box) << " in a frame of " << f.left << ", " << f.right << ", " << f.top << ", " << f.bottom
      << "; the game at " << Described(owner);
  EXPECT_EQ(game.End(SIGTERM, milliseconds(10000)), 0) << ReadAll(err);
}

// The game under bspwm, the tiling window manager that floats a window
// naming an owner: the game is a full-screen tile; the window the player
// turns to is seen beside it, not under a floating game; the game is
// full-screen again once turned back to.
TEST_F(GameProcessTest, UnderBspwmTheGameIsATileThatMakesWayForAnotherWindow) {
  if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
  if (::access("/usr/bin/xev", X_OK) != 0) FAIL_WITHOUT("xev");
  fs::create_directories(dir_ / "screen");
  const XServer x(Desktop::kBspwm, (dir_ / "screen").string(), "1280x720x24");
  if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
  const auto node = [](unsigned long id) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%08lX", id);
    return std::string(hex);
  };
  const auto is = [&](unsigned long id, const char* state) {
    return !x.Bspc("query -N -n " + node(id) + "." + state).empty();
  };
  const auto describe = [&](unsigned long id) {
    std::string states;
    for (const char* state : {"tiled", "floating", "fullscreen", "focused"})
      if (is(id, state)) states += std::string(" ") + state;
    return Described(GeometryOf(x.Display(), id)) + states;
  };
  const auto shot = [&] { return ReadScreen((dir_ / "screen" / "Xvfb_screen0").string()); };
  std::vector<std::string> env = XEnv(x);
  env.push_back("VARNOSK_TIMING=1");
  const std::string err = (dir_ / "err.txt").string();
  const Child game = Spawn(env, err);
  std::optional<XWindow> window;
  const auto fullScreen = [&] {
    const XWindow g = GeometryOf(x.Display(), window->id);
    return is(window->id, "fullscreen") && g.x == 0 && g.y == 0 && g.w == 1280 && g.h == 720 &&
           FocusedWindow(x.Display()) == window->id;
  };
  ASSERT_TRUE(Eventually([&] {
    window = WindowOf(x.Display(), game.pid, "VARNOSK");
    return (window && ReadAll(err).find("first present") != std::string::npos && fullScreen()) || !Alive(game.pid);
  })) << (window ? describe(window->id) : "no window")
      << "; " << ReadAll(err);
  ASSERT_TRUE(Alive(game.pid)) << ReadAll(err);
  EXPECT_EQ(PropertyOf(x.Display(), window->id, "WM_TRANSIENT_FOR").find("window id"), std::string::npos)
      << PropertyOf(x.Display(), window->id, "WM_TRANSIENT_FOR");

  const pid_t other = StartAnotherWindow(x.Display());
  unsigned long otherId = 0;
  EXPECT_TRUE(Eventually([&] {
    for (const XWindow& w : AllWindows(x.Display()))
      if (w.name == "another window") otherId = w.id;
    return otherId != 0 && is(otherId, "tiled");
  })) << "the other window never came";
  x.Bspc("node " + node(otherId) + " -f");
  const auto away = [&] {
    return is(otherId, "focused") && FocusedWindow(x.Display()) == otherId && is(window->id, "tiled");
  };
  EXPECT_TRUE(Eventually(away)) << "the other window: " << describe(otherId)
                                << "; the game's: " << describe(window->id);
  // It is seen: its white ground covers its whole window on the screen.
  std::string seen;
  EXPECT_TRUE(Eventually([&] { return SeenWhole(shot(), GeometryOf(x.Display(), otherId), &seen); }))
      << seen << "; the game's window: " << describe(window->id);
  x.Bspc("node " + node(window->id) + " -f");
  EXPECT_TRUE(Eventually(fullScreen)) << "not full-screen again: " << describe(window->id);
  ::kill(other, SIGTERM);
  ::waitpid(other, nullptr, 0);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(err);
}

// The line a game whose fonts fontconfig cannot find says once, at its start.
constexpr const char* kFontsLine =
    "VARNOSK: no font can draw the game's Japanese text: IPAGothic and IPAMincho are missing: install the Debian "
    "packages fonts-ipafont-gothic and fonts-ipafont-mincho (sudo apt-get install fonts-ipafont-gothic "
    "fonts-ipafont-mincho); until then the title's help line is not drawn and a box shows its text in English\n";

// A fontconfig that finds no font at all, in the test's folder.
std::string FontlessConfig(const fs::path& dir) {
  const fs::path config = dir / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>"
                        << (dir / "font-cache").string() << "</cachedir></fontconfig>\n";
  return "FONTCONFIG_FILE=" + config.string();
}

// Said once, and before the game's first frame, where the box's line would
// come too late: with every file there no box comes, and the title's help
// line is missing from the first frame on.
TEST_F(GameProcessTest, WithoutFontsTheStartSaysWhichAreMissing) {
  const XServer x;
  if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
  std::vector<std::string> env = XEnv(x);
  env.push_back(FontlessConfig(dir_));
  env.push_back("VARNOSK_TIMING=1");
  const std::string err = (dir_ / "err.txt").string();
  const Child game = Spawn(env, err);
  ASSERT_TRUE(Eventually([&] { return ReadAll(err).find("first present") != std::string::npos; })) << ReadAll(err);
  const std::string said = ReadAll(err);
  const size_t at = said.find(kFontsLine);
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_LT(at, said.find("first present")) << said;
  EXPECT_EQ(said.find(kFontsLine, at + 1), std::string::npos) << "said twice: " << said;
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(err);
}

// Where no installed font can draw the box's Japanese (fontconfig finds no
// font at all), the line of the fonts comes once, and the box shown is the
// one a player can read: the program's own font, its words in English with
// a note of the fonts, the desktop's title too; the box's own line on
// stderr keeps the Japanese.
TEST_F(GameProcessTest, WithoutFontsTheBoxIsShownInEnglish) {
  const fs::path screens = dir_ / "screen";
  fs::create_directories(screens);
  const XServer x(screens.string());
  if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
  if (!HaveXTools()) FAIL_WITHOUT("xdotool, xwininfo or xprop");
  std::vector<std::string> env = XEnv(x);
  env.push_back(FontlessConfig(dir_));
  Start how;
  how.program = ProgramWithoutPictures("fontless");
  how.errPath = (dir_ / "err.txt").string();
  const Child game = Spawn(env, how);
  const std::optional<XWindow> box = BoxShown(x.Display(), game.pid, BoxIn::kBoxProcess, "Error");
  ASSERT_TRUE(box) << ReadAll(how.errPath);
  const std::string err = ReadAll(how.errPath);
  const size_t said = err.find(kFontsLine);
  EXPECT_NE(said, std::string::npos) << err;
  EXPECT_EQ(err.find(kFontsLine, said + 1), std::string::npos) << "said twice: " << err;
  const BoxText text = BoxOfLastLine(how.errPath);
  EXPECT_EQ(text.title, "エラー発生");
  EXPECT_EQ(text.text, "zaRizi::LoadObject : BMPファイルを読み込めません");
  const plat::LegibleBox legible = plat::LegibleBoxText(text.title, text.text, text.file);
  EXPECT_EQ(legible.text, "zaRizi::LoadObject : cannot load the BMP file\n\nFile: " + text.file +
                              "\n\n(No Japanese font is installed, so this box is in English: install "
                              "fonts-ipafont-gothic and fonts-ipafont-mincho to read it in Japanese.)");
  EXPECT_NE(PropertyOf(x.Display(), box->id, "_NET_WM_NAME").find("(UTF8_STRING) = \"Error\""), std::string::npos);
  plat::Font* font = plat::OpenLegibleBoxFont();
  const plat::BoxLayout layout = plat::LayOutLegibleBox(font, legible, plat::kBoxSystemModal | plat::kBoxIconWarning,
                                                        RoomOf(x.Display(), *box, Desktop::kBare));
  EXPECT_EQ(box->w, layout.width);
  EXPECT_EQ(box->h, layout.height);
  EXPECT_EQ(layout.buttonLabel[0].text, "OK");
  std::vector<std::pair<plat::BoxLine, uint32_t>> drawn = {{layout.buttonLabel[0], 0x000000}, {layout.title, 0xFFFFFF}};
  for (const plat::BoxLine& line : layout.lines)
    if (!line.text.empty()) drawn.emplace_back(line, 0x000000);
  // The pointer off the box.
  EXPECT_EQ(std::system(("DISPLAY=" + x.Display() + " xdotool mousemove 1 1").c_str()), 0);
  std::string report;
  EXPECT_TRUE(Eventually([&] {
    const std::optional<Screen> screen = ReadScreen((screens / "Xvfb_screen0").string());
    report = screen ? test::WrongLines(*screen, box->x, box->y, font, drawn) : "no screen";
    return report.empty();
  })) << report;
  plat::CloseFont(font);
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << ReadAll(how.errPath);
}

}  // namespace
