// The game binary on a Wayland desktop as a player meets it: a headless sway
// of its own for each test (1920×1080), the game on SDL's Wayland driver
// (asked for with an Xwayland beside it, or chosen because there is no X
// display at all) and on SDL's X11 driver through sway's Xwayland. Sway says
// where its windows are and which has the focus; its output's picture is
// read back; keys and clicks come from a keyboard and a mouse on its seat.
// Runs ./varnosk from the test's working directory (the build's bin folder).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/box/box_layout.h"
#include "platform/font_raster.h"
#include "cage_desktop.h"
#include "game_process.h"
#include "mutter_desktop.h"
#include "process_fixture.h"
#include "sway_desktop.h"
#include "virtual_seat.h"

namespace {

using std::chrono::milliseconds;
using test::BoxOfLastLine;
using test::BoxText;
using test::Child;
using test::GameProcessTest;
using test::Key;
using test::Picture;
using test::ReadAll;
using test::Rect;
using test::Start;
using test::Sway;
using test::SwayView;
using test::WaitFor;

// How the game reaches the compositor.
enum class Route {
  kWayland,       // SDL_VIDEODRIVER=wayland, with DISPLAY set for the Xwayland beside it
  kWaylandAlone,  // WAYLAND_DISPLAY only: no Xwayland, no DISPLAY, no driver named
  kXwayland,      // DISPLAY and WAYLAND_DISPLAY, no driver named: SDL's X11 driver on Xwayland
};
struct RouteRow {
  const char* name;
  bool xwayland;      // the desktop runs an Xwayland
  const char* shell;  // how sway lists the game's window
};
constexpr RouteRow kRoutes[] = {
    {"wayland", true, "xdg_shell"}, {"wayland_alone", false, "xdg_shell"}, {"xwayland", true, "xwayland"}};
const RouteRow& RowOf(Route r) { return kRoutes[static_cast<int>(r)]; }
void PrintTo(Route r, std::ostream* out) { *out << RowOf(r).name; }

// The colour of the box's title band, and of nothing the game draws.
constexpr uint32_t kTitleBand = 0x2B579A;
// The title of the box a file that cannot be loaded brings up.
constexpr const char* kBoxTitle = "エラー発生";

// True once the error's whole line for the box of a missing file is on
// stderr: a read as the game writes it may take in only its start.
bool BoxLineFor(const std::string& errPath, const std::string& missing) {
  const BoxText b = BoxOfLastLine(errPath);
  return b.title == kBoxTitle && b.file.size() >= missing.size() &&
         b.file.compare(b.file.size() - missing.size(), missing.size(), missing) == 0;
}

// Polls until the condition holds, at most the limit (a start under the
// sanitizers, a compositor's round trips, a picture read back).
template <class Cond>
bool Eventually(Cond cond, milliseconds limit = milliseconds(20000)) {
  for (const auto end = std::chrono::steady_clock::now() + limit;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
}

// The processor time the process spends over the span, in milliseconds
// (its user and system time, as /proc tells them).
long long CpuMsOver(pid_t pid, milliseconds span) {
  const auto cpu = [pid] {
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t after = stat.rfind(')');
    unsigned long long user = 0, system = 0;
    if (after == std::string::npos ||
        std::sscanf(stat.c_str() + after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system) != 2)
      return -1LL;
    return static_cast<long long>((user + system) * 1000 / static_cast<unsigned long long>(::sysconf(_SC_CLK_TCK)));
  };
  const long long before = cpu();
  std::this_thread::sleep_for(span);
  const long long after = cpu();
  return before < 0 || after < 0 ? 1000000 : after - before;
}

// The 5-s lines of presents: "<n> presents in <s> s", with " (<us> us a
// present)" after them where the game measures the present's cost.
struct Presents {
  long long count = 0;
  double seconds = 0;
  double usEach = -1;  // -1 where the line does not say
};
std::vector<Presents> PresentLines(const std::string& err) {
  std::vector<Presents> lines;
  const std::string head = "VARNOSK: timing: ";
  for (size_t at = err.find(head); at != std::string::npos; at = err.find(head, at + 1)) {
    Presents p;
    int used = 0;
    if (std::sscanf(err.c_str() + at + head.size(), "%lld presents in %lf s%n", &p.count, &p.seconds, &used) < 2)
      continue;
    std::sscanf(err.c_str() + at + head.size() + used, " (%lf us a present)", &p.usEach);
    lines.push_back(p);
  }
  return lines;
}

// True once a 5-s line of presents after the first `after` lines counts a
// few: the game's frames go on (only its frames are counted, some twenty
// in 5 s under the sanitizers, 300 in a build of its own).
bool FramesGoOn(const std::string& err, size_t after = 0) {
  const std::vector<Presents> lines = PresentLines(err);
  return lines.size() > after && lines.back().count >= 5;
}

// The sizes the game last fitted its picture into, as its timing lines
// say them ("picture fitted (1280x1024)"); empty before the first.
std::string LastFit(const std::string& err) {
  const std::string head = "timing: picture fitted (";
  const size_t at = err.rfind(head);
  if (at == std::string::npos) return "";
  const size_t end = err.find(')', at);
  return end == std::string::npos ? "" : err.substr(at + head.size(), end - at - head.size());
}

// Where the 640×480 picture lies on the output: the largest 4:3 rectangle,
// centred, black bars beside it.
Rect PictureOn(const Rect& output) {
  if (output.w * 3 >= output.h * 4) {
    const int w = output.h * 4 / 3;
    return {(output.w - w) / 2, 0, w, output.h};
  }
  const int h = output.w * 3 / 4;
  return {0, (output.h - h) / 2, output.w, h};
}

// Parts of the output a check leaves out: the box, where the pointer rests.
using Areas = std::vector<Rect>;
bool Inside(const Areas& areas, int x, int y) {
  for (const Rect& r : areas)
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  return false;
}

// The pixels of the area (every third in each direction) that are not black,
// leaving out those in `except`.
int LitPixels(const Picture& p, const Rect& area, const Areas& except) {
  int lit = 0;
  for (int y = area.y; y < area.y + area.h; y += 3)
    for (int x = area.x; x < area.x + area.w; x += 3) lit += !Inside(except, x, y) && p.At(x, y) != 0;
  return lit;
}

// The bars beside the picture, less the two columns next to it that its
// smooth scale may blend.
std::vector<Rect> BarsOf(const Rect& output) {
  const Rect pic = PictureOn(output);
  if (pic.x > 2) return {{0, 0, pic.x - 2, output.h}, {pic.x + pic.w + 2, 0, output.w - pic.x - pic.w - 2, output.h}};
  if (pic.y > 2) return {{0, 0, output.w, pic.y - 2}, {0, pic.y + pic.h + 2, output.w, output.h - pic.y - pic.h - 2}};
  return {};
}

// What is wrong with the picture as the game's full-screen frame: its 4:3
// part shows something, the bars beside it are black. Empty when right.
std::string PictureFaults(const Picture& p, const Rect& output, const Areas& except) {
  std::string faults;
  const Rect pic = PictureOn(output);
  if (LitPixels(p, {pic.x + 2, pic.y + 2, pic.w - 4, pic.h - 4}, except) == 0)
    faults += "the 4:3 picture is all black; ";
  for (const Rect& bar : BarsOf(output)) {
    if (const int lit = LitPixels(p, bar, except); lit != 0) {
      char line[160];
      std::snprintf(line, sizeof line, "%d pixels lit in the bar at x %d..%d (0x%06X at its corner); ", lit, bar.x,
                    bar.x + bar.w, p.At(bar.x, bar.y));
      faults += line;
    }
  }
  return faults;
}

// How many pixels outside `except` differ between the two pictures (every
// third one in each direction).
int ChangedPixels(const Picture& a, const Picture& b, const Areas& except) {
  int changed = 0;
  for (int y = 0; y < a.h; y += 3)
    for (int x = 0; x < a.w; x += 3) changed += !Inside(except, x, y) && a.At(x, y) != b.At(x, y);
  return changed;
}

// The 2×2 blocks of the area, on even pixels, that are not of one colour:
// none where the compositor doubles a picture of half the output's pixels.
int MixedBlocks(const Picture& p, const Rect& area) {
  int mixed = 0;
  for (int y = area.y & ~1; y + 1 < area.y + area.h; y += 2) {
    for (int x = area.x & ~1; x + 1 < area.x + area.w; x += 2) {
      const uint32_t c = p.At(x, y);
      mixed += p.At(x + 1, y) != c || p.At(x, y + 1) != c || p.At(x + 1, y + 1) != c;
    }
  }
  return mixed;
}

// What is wrong with the box as drawn with its top left at (x, y): its title
// band, its title, its text and its button's label each as the game lays
// them out and its rasteriser draws them. Empty when right.
std::string BoxFaults(const Picture& p, int x, int y, plat::Font* font, const plat::BoxLayout& layout) {
  const plat::BoxRect& band = layout.titleBand;
  if (band.h == 0) return "the layout has no title band";
  for (const auto& [bx, by] : {std::pair{band.x + 1, band.y + 1}, std::pair{band.x + band.w - 2, band.y + band.h - 2}})
    if (p.At(x + bx, y + by) != kTitleBand) return "no title band there";
  std::vector<std::pair<plat::BoxLine, uint32_t>> drawn = {{layout.title, 0xFFFFFF}, {layout.buttonLabel[0], 0x000000}};
  for (const plat::BoxLine& line : layout.lines)
    if (!line.text.empty()) drawn.emplace_back(line, 0x000000);
  return test::WrongLines(p, x, y, font, drawn);
}

// The game on the test's sway, with each test's checks of the desktop.
class WaylandTest : public GameProcessTest, public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    if (HasFatalFailure()) return;
    font_ = plat::OpenFont(plat::BoxTextFont());
    ASSERT_NE(font_, nullptr) << "no IPA gothic face";
    sway_.emplace(RowOf(GetParam()).xwayland);
    if (!sway_->Ready()) FAIL_WITHOUT(sway_->Missing());
  }
  void TearDown() override {
    if (game_.pid > 0) End(SIGKILL);
    plat::CloseFont(font_);
    sway_.reset();
    GameProcessTest::TearDown();
  }
  // A player's environment on this desktop: its runtime folder and socket,
  // DISPLAY where it has an Xwayland, the driver as the route names it.
  std::vector<std::string> Env() const {
    std::vector<std::string> env = BaseEnv();
    env[0] = "XDG_RUNTIME_DIR=" + sway_->RuntimeDir();
    env.push_back("WAYLAND_DISPLAY=" + Sway::WaylandDisplay());
    if (GetParam() != Route::kWaylandAlone) env.push_back("DISPLAY=" + sway_->XDisplay());
    if (GetParam() == Route::kWayland) env.push_back("SDL_VIDEODRIVER=wayland");
    env.push_back("VARNOSK_TIMING=1");
    return env;
  }
  void StartGame(const std::string& program = test::kGame) {
    Start how;
    how.program = program;
    how.errPath = (dir_ / ("err" + std::to_string(++starts_) + ".txt")).string();
    game_ = test::Spawn(Env(), how);
  }
  int End(int signal) {
    ::kill(game_.pid, signal);
    const int status = WaitFor(game_.pid, milliseconds(10000));
    game_.pid = -1;
    return status;
  }
  std::string Err() const { return ReadAll(game_.errPath); }
  // The game's stderr and sway's log, for a failure's report.
  std::string Report() const { return "game's stderr:\n" + Err() + "sway's log (tail):\n" + Tail(sway_->Log()); }
  static std::string Tail(const std::string& s) { return s.size() > 3000 ? s.substr(s.size() - 3000) : s; }
  bool FirstPresent() const { return Err().find("timing: first present") != std::string::npos; }
  std::optional<SwayView> View() const { return sway_->ViewOf(game_.pid); }
  // The game's window full-screen over the output with the focus.
  bool FullScreenWithFocus() const {
    const std::optional<SwayView> v = View();
    return v && v->fullscreenMode == 1 && v->rect == sway_->OutputRect() && v->focused && v->visible;
  }
  // Sway's picture of the output shows the game's, 4:3 with black bars.
  void ExpectPictureDrawn() const {
    std::string faults;
    EXPECT_TRUE(Eventually([&] {
      const std::optional<Picture> shot = sway_->Shot();
      faults = shot ? PictureFaults(*shot, sway_->OutputRect(), {sway_->PointerRest()}) : "grim took no picture";
      return faults.empty();
    })) << faults;
  }
  // Sway's picture of the named output, of the output's size, shows the
  // game's (the pointer may rest in its corner).
  void ExpectPictureOn(const std::string& name, const Rect& output) const {
    std::string faults;
    EXPECT_TRUE(Eventually([&] {
      const std::optional<Picture> shot = sway_->Shot(name);
      faults = !shot ? "grim took no picture"
               : shot->w != output.w || shot->h != output.h
                   ? "a picture of another size"
                   : PictureFaults(*shot, output, {{output.w - 48, output.h - 48, 48, 48}});
      return faults.empty();
    })) << faults;
  }
  std::string Describe() const {
    std::string out;
    for (const SwayView& v : sway_->Views()) {
      char line[256];
      std::snprintf(line, sizeof line, "view pid %d \"%s\" %s on %s workspace %s fullscreen %d at %d,%d %dx%d%s%s\n",
                    v.pid, v.name.c_str(), v.shell.c_str(), v.output.c_str(), v.workspace.c_str(), v.fullscreenMode,
                    v.rect.x, v.rect.y, v.rect.w, v.rect.h, v.focused ? " focused" : "", v.visible ? " visible" : "");
      out += line;
    }
    return out.empty() ? "no views\n" : out;
  }

  std::optional<Sway> sway_;
  plat::Font* font_ = nullptr;
  Child game_;
  int starts_ = 0;
};

std::string NameOf(const ::testing::TestParamInfo<Route>& r) { return RowOf(r.param).name; }
INSTANTIATE_TEST_SUITE_P(Routes, WaylandTest,
                         ::testing::Values(Route::kWayland, Route::kWaylandAlone, Route::kXwayland), NameOf);

// The game's one window is full-screen over the output with the focus, on
// the driver the route takes; the picture fills its 4:3 part with black
// bars beside it; frames go on; Esc reaches the game and ends it.
TEST_P(WaylandTest, TheGameFillsTheOutputDrawsAndTakesKeys) {
  StartGame();
  ASSERT_TRUE(Eventually([&] { return FirstPresent() || !test::Alive(game_.pid); })) << Report();
  ASSERT_TRUE(FirstPresent()) << "no frame: " << Report();
  EXPECT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << Describe();
  const std::optional<SwayView> view = View();
  ASSERT_TRUE(view) << Describe();
  EXPECT_EQ(view->shell, RowOf(GetParam()).shell) << "the game's window is on another driver than the route's";
  EXPECT_EQ(sway_->Views().size(), 1u) << Describe();

  ExpectPictureDrawn();

  std::vector<Presents> lines;
  EXPECT_TRUE(Eventually([&] { return !(lines = PresentLines(Err())).empty(); })) << "no 5-s line: " << Report();
  if (!lines.empty()) {
    EXPECT_GT(lines[0].count, 0);
    std::printf("%s: %lld presents in %.3f s, %.0f us a present\n", RowOf(GetParam()).name, lines[0].count,
                lines[0].seconds, lines[0].usEach);
  }

  ASSERT_TRUE(sway_->Seat().Press(Key::kEscape));
  EXPECT_EQ(WaitFor(game_.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << Report();
  game_.pid = -1;
}

// Another window on the game's workspace takes the focus: the game stops
// presenting, and sway (as a tiling window manager does) takes it out of
// full-screen, or the test does where sway leaves it. Once the game has the
// focus back it is full-screen over the output again and presenting.
TEST_P(WaylandTest, TheGameIsFullScreenAgainAfterAnotherWindowHadTheFocus) {
  StartGame();
  ASSERT_TRUE(Eventually([&] { return FirstPresent() || !test::Alive(game_.pid); })) << Report();
  ASSERT_TRUE(FirstPresent()) << "no frame: " << Report();
  ASSERT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << Describe();

  // An X client through the Xwayland where the game is one, else a Wayland one.
  const std::string other =
      GetParam() == Route::kXwayland ? "xmessage -geometry 400x100 another window" : "foot sleep 60";
  ASSERT_TRUE(sway_->Command("exec " + other));
  pid_t otherPid = 0;
  ASSERT_TRUE(Eventually([&] {
    for (const SwayView& v : sway_->Views())
      if (v.pid != game_.pid) otherPid = v.pid;
    return otherPid != 0;
  })) << "the other window never came: "
      << Describe();
  // Sway opens it behind the full-screen game; the player then picks it.
  ASSERT_TRUE(sway_->Command("[pid=" + std::to_string(otherPid) + "] focus"));
  ASSERT_TRUE(Eventually([&] {
    const std::optional<SwayView> v = sway_->ViewOf(otherPid);
    return v && v->focused;
  })) << "the other window never took the focus: "
      << Describe();
  const std::optional<SwayView> away = View();
  ASSERT_TRUE(away) << Describe();
  EXPECT_FALSE(away->focused);
  std::printf("%s: with another window focused, sway %s\n", RowOf(GetParam()).name,
              away->fullscreenMode != 0 ? "kept the game full-screen" : "took the game out of full-screen");
  if (away->fullscreenMode != 0) {
    EXPECT_TRUE(sway_->Command("[pid=" + std::to_string(game_.pid) + "] fullscreen disable"));
  }
  EXPECT_TRUE(Eventually([&] { return View() && View()->fullscreenMode == 0; })) << Describe();

  // Paused: no present for longer than a 5-s line's span (one more frame
  // may come while the focus goes).
  std::this_thread::sleep_for(milliseconds(500));
  const size_t before = PresentLines(Err()).size();
  std::this_thread::sleep_for(milliseconds(5500));
  EXPECT_EQ(PresentLines(Err()).size(), before) << "frames while another window had the focus: " << Report();

  ASSERT_TRUE(sway_->Command("[pid=" + std::to_string(game_.pid) + "] focus"));
  EXPECT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << "not full-screen again: " << Describe();
  // The first frame after the pause closes the 5-s span the pause began.
  EXPECT_TRUE(Eventually([&] { return PresentLines(Err()).size() > before; })) << "no frames after: " << Report();
  ExpectPictureDrawn();
}

// The error box is drawn in the game's own full-screen window (no second
// window), centred on the output at its layout's size with its own title
// band, with the keyboard focus: over the game's last frame, or over black
// where it comes before the first frame. Enter, Esc and a click on its
// button answer it; then the game is full-screen and drawing, with no click.
// A box after the first frame needs Enter and F5 to reach the game (the
// ship's picture is loaded when it is picked).
TEST_P(WaylandTest, TheBoxIsDrawnInTheGamesWindowAndAnswered) {
  enum class Answer { kReturn, kEscape, kClick };
  struct Case {
    const char* name;
    bool afterFirstFrame;
    Answer answer;
  };
  static constexpr Case kCases[] = {
      {"Enter, before the first frame", false, Answer::kReturn},
      {"Esc, after the first frame", true, Answer::kEscape},
      {"a click, before the first frame", false, Answer::kClick},
      {"a click, after the first frame", true, Answer::kClick},
  };
  const std::string before = ProgramWithout("before", {"TITLE.BMP"});
  const std::string after = ProgramWithout("after", {"MY.BMP"});
  const Rect output = sway_->OutputRect();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StartGame(c.afterFirstFrame ? after : before);
    const auto boxLine = [&] { return BoxLineFor(game_.errPath, c.afterFirstFrame ? "MY.BMP" : "TITLE.BMP"); };
    if (c.afterFirstFrame) {
      ASSERT_TRUE(Eventually([&] { return FirstPresent() || !test::Alive(game_.pid); })) << Report();
      ASSERT_TRUE(FirstPresent()) << Report();
      ASSERT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << Describe();
      // Each key is held until the game has taken it: the scenes read them
      // once a frame, which the sanitizers' build draws at a few a second.
      // Enter on the title starts the wipe to the ship's choice, F5 there
      // picks the ship (the title takes no F5, that choice no Enter).
      const std::optional<Picture> title = sway_->Shot();
      ASSERT_TRUE(title);
      ASSERT_TRUE(sway_->Seat().Down(Key::kReturn));
      EXPECT_TRUE(Eventually([&] {
        const std::optional<Picture> now = sway_->Shot();
        return now && ChangedPixels(*title, *now, {sway_->PointerRest()}) > 0;
      })) << "Enter changed nothing on the title";
      ASSERT_TRUE(sway_->Seat().Up(Key::kReturn));
      ASSERT_TRUE(sway_->Seat().Down(Key::kF5));
      const bool boxed = Eventually([&] { return boxLine() || !test::Alive(game_.pid); }, milliseconds(40000));
      ASSERT_TRUE(sway_->Seat().Up(Key::kF5));
      ASSERT_TRUE(boxed && boxLine()) << "Enter and F5 brought no box: " << Report();
    } else {
      ASSERT_TRUE(Eventually([&] { return boxLine() || !test::Alive(game_.pid); })) << Report();
      ASSERT_TRUE(boxLine()) << Report();
      EXPECT_FALSE(FirstPresent()) << "a frame before the box";
    }
    const BoxText text = BoxOfLastLine(game_.errPath);
    const std::string missing = c.afterFirstFrame ? "MY.BMP" : "TITLE.BMP";
    EXPECT_EQ(text.file.substr(text.file.size() - std::min(text.file.size(), missing.size())), missing) << Err();
    plat::BoxRoom room;
    room.width = output.w;
    room.height = output.h;
    const plat::BoxLayout layout = test::LayoutOf(font_, text, room);
    const int centreX = (output.w - layout.width) / 2, centreY = (output.h - layout.height) / 2;

    // Found where its layout puts it, within a pixel of the centre.
    std::optional<Picture> during;
    int boxX = centreX, boxY = centreY;
    std::string faults;
    const bool seen = Eventually([&] {
      during = sway_->Shot();
      if (!during) return faults = "grim took no picture", false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const std::string here = BoxFaults(*during, centreX + dx, centreY + dy, font_, layout);
          if (here.empty()) {
            boxX = centreX + dx;
            boxY = centreY + dy;
            return true;
          }
          if (dx == 0 && dy == 0) faults = here;
        }
      }
      return false;
    });
    ASSERT_TRUE(seen) << "no box of " << layout.width << "x" << layout.height << " at the centre (" << centreX << ", "
                      << centreY << "): " << faults << "\n"
                      << Describe() << Report();
    const Rect box{boxX, boxY, layout.width, layout.height};
    EXPECT_EQ(sway_->Views().size(), 1u) << "a second window: " << Describe();
    EXPECT_TRUE(FullScreenWithFocus()) << Describe();
    if (c.afterFirstFrame) {
      EXPECT_EQ(PictureFaults(*during, output, {box, sway_->PointerRest()}), "") << "not over the game's last frame";
    } else {
      EXPECT_EQ(LitPixels(*during, output, {box, sway_->PointerRest()}), 0)
          << "not over a black full-screen window (0x" << std::hex << during->At(5, 5) << " at a corner)";
    }

    switch (c.answer) {
      case Answer::kReturn: ASSERT_TRUE(sway_->Seat().Press(Key::kReturn)); break;
      case Answer::kEscape: ASSERT_TRUE(sway_->Seat().Press(Key::kEscape)); break;
      case Answer::kClick: {
        const plat::BoxRect& ok = layout.buttonRect[0];
        ASSERT_TRUE(sway_->Seat().Click(boxX + ok.x + ok.w / 2, boxY + ok.y + ok.h / 2));
        break;
      }
    }
    // The box goes, and the game draws on: the start-up goes on to the
    // title, or the ship's choice to the level's.
    if (!c.afterFirstFrame) {
      EXPECT_TRUE(Eventually([&] { return FirstPresent(); })) << "no frame after the box: " << Report();
    }
    int changed = 0;
    std::optional<Picture> later;
    EXPECT_TRUE(Eventually([&] {
      later = sway_->Shot();
      changed = later ? ChangedPixels(*during, *later, {box, sway_->PointerRest()}) : 0;
      const plat::BoxRect& band = layout.titleBand;
      return later && changed > 0 && later->At(boxX + band.x + 1, boxY + band.y + 1) != kTitleBand;
    })) << "the box stays, or nothing is drawn after it ("
        << changed << " pixels changed): " << Report();
    EXPECT_TRUE(test::Alive(game_.pid)) << "the answer ended the game: " << Report();
    EXPECT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << Describe();
    if (later) {
      EXPECT_EQ(PictureFaults(*later, output, {sway_->PointerRest()}), "") << "after the box";
    }
    EXPECT_EQ(sway_->Views().size(), 1u) << Describe();
    EXPECT_EQ(End(SIGTERM), 0) << Report();
  }
}

// Two outputs, the second (1280×1024, right of the first) with sway's
// focus, as a player who works there has it: the game is full-screen on
// that one, with the focus, draws its 4:3 picture there between black bars,
// and Esc reaches it.
TEST_P(WaylandTest, OnTwoOutputsTheGameOpensOnTheFocusedOne) {
  const std::string second = sway_->AddOutput(1280, 1024);
  ASSERT_FALSE(second.empty()) << "sway made no second output: " << Report();
  const std::optional<Rect> there = sway_->OutputRectOf(second);
  ASSERT_TRUE(there) << Report();
  // The pointer rests in the second output's corner (sway keeps it in the
  // layout), where sway's focus then goes.
  ASSERT_TRUE(Eventually([&] {
    return sway_->Seat().Rest() && sway_->Command("focus output " + second) && sway_->FocusedOutput() == second;
  })) << "the focus is on "
      << sway_->FocusedOutput() << ": " << sway_->Msg("-t get_outputs") << Report();
  StartGame();
  ASSERT_TRUE(Eventually([&] { return FirstPresent() || !test::Alive(game_.pid); })) << Report();
  ASSERT_TRUE(FirstPresent()) << "no frame: " << Report();
  EXPECT_TRUE(Eventually([&] {
    const std::optional<SwayView> v = View();
    return v && v->output == second && v->fullscreenMode == 1 && v->rect == *there && v->focused && v->visible;
  })) << "not full-screen with the focus on "
      << second << ": " << Describe();
  const Rect output{0, 0, there->w, there->h};
  ExpectPictureOn(second, output);
  ASSERT_TRUE(sway_->Seat().Press(Key::kEscape));
  EXPECT_EQ(WaitFor(game_.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << Report();
  game_.pid = -1;
}

// A start whose first frame the compositor holds back: sway stopped for
// 7 s once the display opened, before it shows the buffer that maps the
// window (sway shows windows on a workspace not in view all the same). The
// game does not end, says once that its window is not shown and why, and
// waits spending no processor time; once sway goes on it is full-screen
// with the focus, draws, its frames go on and Esc ends it. A stop that came
// after sway had shown the first frame tells nothing: that start is made
// again.
// The game on SDL's Wayland driver, chosen with no Xwayland beside it.
class NativeWaylandTest : public WaylandTest {};
INSTANTIATE_TEST_SUITE_P(Native, NativeWaylandTest, ::testing::Values(Route::kWaylandAlone), NameOf);

TEST_P(NativeWaylandTest, AStartTheCompositorHoldsBackWaitsThenPlays) {
  const std::string waits =
      "VARNOSK: the compositor has shown none of the window's frames in 3 s: the window is on "
      "a workspace not in view";
  bool held = false;
  for (int attempt = 0; attempt < 4 && !held; ++attempt) {
    StartGame();
    // The buffer that maps the window goes a moment after this line.
    const auto end = std::chrono::steady_clock::now() + milliseconds(20000);
    while (Err().find("timing: display opened") == std::string::npos && test::Alive(game_.pid) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(1));
    ASSERT_NE(Err().find("timing: display opened"), std::string::npos) << Report();
    ASSERT_TRUE(sway_->Pause(true));
    const auto stopped = std::chrono::steady_clock::now();
    const bool said = Eventually([&] { return Err().find(waits) != std::string::npos || !test::Alive(game_.pid); },
                                 milliseconds(6500));
    const bool alive = test::Alive(game_.pid);
    const long long cpu = alive && said ? CpuMsOver(game_.pid, milliseconds(1500)) : 0;
    std::this_thread::sleep_until(stopped + milliseconds(7000));
    ASSERT_TRUE(sway_->Pause(false));
    ASSERT_TRUE(alive) << "the game ended while its window was not shown: " << Report();
    if (!said) {
      End(SIGKILL);
      continue;
    }
    held = true;
    EXPECT_LT(cpu, 300) << "frames ran unseen: " << Report();
    EXPECT_TRUE(Eventually([&] { return FullScreenWithFocus(); })) << Describe() << Report();
    ExpectPictureDrawn();
    EXPECT_TRUE(Eventually([&] { return FramesGoOn(Err()); })) << "frames do not go on: " << Report();
    ASSERT_TRUE(sway_->Seat().Press(Key::kEscape));
    EXPECT_EQ(WaitFor(game_.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << Report();
    game_.pid = -1;
  }
  EXPECT_TRUE(held) << "sway had shown the first frame before each stop";
}

// The output the game is full-screen on changes its mode under it,
// mid-game: made 1280x1024, then 1920x1080 again. Each time the game is
// full-screen over the output again, with the focus, its picture fitted
// into the output's pixels with its bars (above and below, then beside),
// and its frames go on. (Sway 1.7 turns off no headless output: its
// "disable" fails to commit, and "unplug" came later.)
TEST_P(NativeWaylandTest, AnOutputThatChangesItsModeIsFilledAgain) {
  static constexpr Rect kModes[] = {{0, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  StartGame();
  const auto filled = [&](const Rect& mode) {
    const std::optional<SwayView> v = View();
    return v && v->fullscreenMode == 1 && v->focused && v->rect == sway_->OutputRectOf(Sway::FirstOutput()) &&
           LastFit(Err()) == std::to_string(mode.w) + "x" + std::to_string(mode.h);
  };
  ASSERT_TRUE(Eventually([&] { return filled(kModes[1]) || !test::Alive(game_.pid); })) << Describe() << Report();
  for (const Rect& mode : kModes) {
    SCOPED_TRACE(std::to_string(mode.w) + "x" + std::to_string(mode.h));
    ASSERT_TRUE(sway_->Command("output " + Sway::FirstOutput() + " resolution " + std::to_string(mode.w) + "x" +
                               std::to_string(mode.h)))
        << Report();
    EXPECT_TRUE(Eventually([&] { return filled(mode); })) << Describe() << Report();
    ExpectPictureOn(Sway::FirstOutput(), mode);
  }
  const size_t lines = PresentLines(Err()).size();
  EXPECT_TRUE(Eventually([&] { return FramesGoOn(Err(), lines); })) << "frames do not go on: " << Report();
  EXPECT_EQ(End(SIGTERM), 0) << Report();
}

// The game on SDL's Wayland driver on a scaled output: it draws in the
// output's pixels, not in its logical units enlarged by the compositor.
// The box (before the first frame) is its layout for the output's pixels,
// its text drawn pixel for pixel as the rasteriser draws it, and a click at
// its button answers it; the picture after it has detail finer than 2×2
// blocks.
class ScaledWaylandTest : public WaylandTest {};
INSTANTIATE_TEST_SUITE_P(Native, ScaledWaylandTest, ::testing::Values(Route::kWayland), NameOf);

TEST_P(ScaledWaylandTest, TheBoxAndThePictureAreInTheOutputsPixels) {
  struct Case {
    const char* scale;
  };
  static constexpr Case kCases[] = {{"2"}, {"1.5"}};
  const std::string program = ProgramWithout("before", {"TITLE.BMP"});
  const Rect output = sway_->OutputRect();
  // The pointer as sway draws it at scale 2, in the output's corner.
  const Rect pointer{output.w - 96, output.h - 96, 96, 96};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("scale ") + c.scale);
    ASSERT_TRUE(sway_->ScaleFirstOutput(c.scale)) << Report();
    ASSERT_TRUE(sway_->Seat().Rest());
    StartGame(program);
    ASSERT_TRUE(Eventually([&] { return BoxLineFor(game_.errPath, "TITLE.BMP") || !test::Alive(game_.pid); }))
        << Report();
    const BoxText text = BoxOfLastLine(game_.errPath);
    plat::BoxRoom room;
    room.width = output.w;
    room.height = output.h;
    const plat::BoxLayout layout = test::LayoutOf(font_, text, room);
    const int centreX = (output.w - layout.width) / 2, centreY = (output.h - layout.height) / 2;
    int boxX = centreX, boxY = centreY;
    std::string faults;
    const bool seen = Eventually([&] {
      const std::optional<Picture> shot = sway_->Shot();
      if (!shot || shot->w != output.w || shot->h != output.h)
        return faults = "no picture of the output's pixels", false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const std::string here = BoxFaults(*shot, centreX + dx, centreY + dy, font_, layout);
          if (here.empty()) {
            boxX = centreX + dx;
            boxY = centreY + dy;
            return true;
          }
          if (dx == 0 && dy == 0) faults = here;
        }
      }
      return false;
    });
    ASSERT_TRUE(seen) << "no box of " << layout.width << "x" << layout.height << " in the output's pixels at ("
                      << centreX << ", " << centreY << "): " << faults << "\n"
                      << Describe() << Report();
    const std::optional<SwayView> view = View();
    EXPECT_TRUE(view && view->fullscreenMode == 1 && view->focused) << Describe();

    const plat::BoxRect& ok = layout.buttonRect[0];
    ASSERT_TRUE(sway_->Seat().Click(boxX + ok.x + ok.w / 2, boxY + ok.y + ok.h / 2));
    EXPECT_TRUE(Eventually([&] { return FirstPresent(); })) << "the click did not answer the box: " << Report();
    int mixed = 0;
    EXPECT_TRUE(Eventually([&] {
      const std::optional<Picture> shot = sway_->Shot();
      if (!shot || shot->w != output.w) return faults = "no picture of the output's pixels", false;
      faults = PictureFaults(*shot, output, {pointer});
      mixed = MixedBlocks(*shot, PictureOn(output));
      return faults.empty() && shot->At(boxX + layout.titleBand.x + 1, boxY + layout.titleBand.y + 1) != kTitleBand &&
             mixed > 1000;
    })) << faults
        << "; " << mixed << " of the picture's 2x2 blocks are not of one colour";
    std::printf("scale %s: %d of the picture's 2x2 blocks are not of one colour\n", c.scale, mixed);
    EXPECT_EQ(End(SIGTERM), 0) << Report();
  }
}

// The game on cage, the kiosk compositor, on SDL's Wayland driver (named,
// or chosen where only WAYLAND_DISPLAY is set): cage offers client-side
// decorations, which a full-screen game does without, so it is shown. The
// box of a picture that cannot be loaded, drawn in the game's window before
// its first frame (the title's picture fades in frame by frame, some
// seconds under the sanitizers), is seen at the centre of cage's output by
// its title band, over black; nothing of libdecor's is on stderr; a close
// request ends the game. (Cage 0.1.4 takes keys from libinput's devices
// only, none of a test's.) Where libdecor is asked for all the same (it
// finds no plugin, and SDL leaves the window without a role), nothing of
// the game is shown: as for any window not shown yet, it says so with the
// cause and waits, spending no time, until a close request ends it.
TEST_F(GameProcessTest, OnCageTheGameIsShown) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool shown;
  };
  const Case kCases[] = {
      {"driver named", {"SDL_VIDEODRIVER=wayland"}, true},
      {"driver chosen", {}, true},
      {"libdecor asked for", {"SDL_VIDEODRIVER=wayland", "SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=1"}, false},
  };
  const std::string program = ProgramWithout("cage", {"TITLE.BMP"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::Cage cage;
    ASSERT_TRUE(cage.Ready()) << "no " << cage.Missing() << " (scripts/install-deps brings cage)";
    std::vector<std::string> env = BaseEnv();
    env[0] = "XDG_RUNTIME_DIR=" + cage.RuntimeDir();
    env.push_back("WAYLAND_DISPLAY=" + cage.WaylandDisplay());
    env.insert(env.end(), c.env.begin(), c.env.end());
    test::Start how;
    how.program = program;
    how.errPath = (dir_ / "err.txt").string();
    const Child game = test::Spawn(env, how);
    const std::string& err = how.errPath;
    const auto report = [&] { return "game's stderr:\n" + ReadAll(err) + "cage's log:\n" + cage.Log(); };
    if (!c.shown) {
      ASSERT_TRUE(Eventually(
          [&] {
            return ReadAll(err).find(
                       "VARNOSK: the compositor has shown none of the window's frames in 3 s: SDL gave "
                       "the window no role") != std::string::npos ||
                   !test::Alive(game.pid);
          },
          milliseconds(30000)))
          << report();
      EXPECT_TRUE(test::Alive(game.pid)) << "a window not shown ended the game: " << report();
      EXPECT_LT(CpuMsOver(game.pid, milliseconds(2000)), 300) << "frames run unseen: " << report();
      ::kill(game.pid, SIGTERM);
      EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << report();
      continue;
    }
    ASSERT_TRUE(Eventually([&] { return BoxLineFor(err, "TITLE.BMP") || !test::Alive(game.pid); })) << report();
    // The box's title band, found by its colour: a band of the box's width
    // across the output's centre, nothing else lit.
    const Rect output = cage.OutputRect();
    std::string faults;
    EXPECT_TRUE(Eventually(
        [&] {
          const std::optional<Picture> shot = cage.Shot();
          if (!shot) return faults = "grim took no picture", false;
          int left = shot->w, right = -1, top = shot->h, bottom = -1;
          for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x)
              if (shot->At(x, y) == kTitleBand) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
              }
          if (right < 0) return faults = "no title band", false;
          const Rect band{left, top, right - left + 1, bottom - top + 1};
          char said[160];
          std::snprintf(said, sizeof said, "a title band of %dx%d at (%d, %d)", band.w, band.h, band.x, band.y);
          faults = said;
          if (band.w < 200 || band.h < 12 || std::abs(band.x + band.w / 2 - output.w / 2) > 2 || band.y > output.h / 2)
            return false;
          // Below the band lies the rest of the box, as tall as the band is wide at most.
          const Rect box{band.x - 2, band.y - 2, band.w + 4, band.w};
          if (const int lit = LitPixels(*shot, output, {box}); lit != 0)
            return faults += ", and " + std::to_string(lit) + " pixels lit beside the box", false;
          return true;
        },
        milliseconds(40000)))
        << faults << "\n"
        << report();
    for (const char* line : {"plugin", "libdecor"}) EXPECT_EQ(ReadAll(err).find(line), std::string::npos) << report();
    ::kill(game.pid, SIGTERM);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << report();
  }
}

// Mutter (GNOME's compositor) with two monitors, 1920x1080 and 1280x1024
// right of it, the pointer on the second: mutter puts a new window on the
// monitor with the pointer, where the player is, and the game is
// full-screen there, on SDL's Wayland driver: its picture is fitted into
// that monitor's pixels. The box of a picture that cannot be loaded, drawn
// in the game's window before the first frame, is centred on that monitor
// and answered by a click at its button; frames go on there after. That
// monitor turned off, the game fills the one left, its frames going on,
// and Esc ends it.
TEST_F(GameProcessTest, OnMutterTheGameFillsTheMonitorWhereThePlayerIs) {
  test::Mutter mutter({{1920, 1080}, {1280, 1024}});
  if (!mutter.Ready()) FAIL_WITHOUT(mutter.Missing());
  plat::Font* font = plat::OpenFont(plat::BoxTextFont());
  ASSERT_NE(font, nullptr) << "no IPA gothic face";
  const Rect second = mutter.MonitorRect(1);
  ASSERT_TRUE(mutter.MovePointer(second.x + second.w / 2, second.y + second.h / 2)) << mutter.Log();
  std::vector<std::string> env = BaseEnv();
  env[0] = "XDG_RUNTIME_DIR=" + mutter.RuntimeDir();
  env.push_back("WAYLAND_DISPLAY=" + test::Mutter::WaylandDisplay());
  env.push_back("SDL_VIDEODRIVER=wayland");
  env.push_back("VARNOSK_TIMING=1");
  test::Start how;
  how.program = ProgramWithout("mutter", {"TITLE.BMP"});
  how.errPath = (dir_ / "err.txt").string();
  Child game = test::Spawn(env, how);
  const std::string& err = how.errPath;
  const auto report = [&] { return "game's stderr:\n" + ReadAll(err) + "mutter's log:\n" + mutter.Log(); };
  const std::string size = std::to_string(second.w) + "x" + std::to_string(second.h);
  ASSERT_TRUE(Eventually([&] {
    return (BoxLineFor(err, "TITLE.BMP") && LastFit(ReadAll(err)) == size) || !test::Alive(game.pid);
  })) << "not full-screen on the monitor with the pointer: "
      << report();
  plat::BoxRoom room;
  room.width = second.w;
  room.height = second.h;
  const plat::BoxLayout layout = test::LayoutOf(font, BoxOfLastLine(err), room);
  plat::CloseFont(font);
  const plat::BoxRect& ok = layout.buttonRect[0];
  // The box is laid out again for the window's new size a moment after
  // the picture is (seconds under the sanitizers), and no picture of
  // mutter's tells when: a click that came before is made again.
  const auto answered = [&] { return ReadAll(err).find("timing: first present") != std::string::npos; };
  for (int click = 0; click < 5 && !answered(); ++click) {
    ASSERT_TRUE(mutter.Click(second.x + (second.w - layout.width) / 2 + ok.x + ok.w / 2,
                             second.y + (second.h - layout.height) / 2 + ok.y + ok.h / 2));
    Eventually(answered, milliseconds(3000));
  }
  EXPECT_TRUE(answered()) << "the click did not answer the box: " << report();
  EXPECT_TRUE(Eventually([&] { return FramesGoOn(ReadAll(err)); })) << "frames do not go on: " << report();
  EXPECT_EQ(LastFit(ReadAll(err)), size) << report();
  // The game's monitor turned off: the game fills the one left.
  ASSERT_TRUE(mutter.KeepFirstMonitorOnly()) << mutter.Log();
  EXPECT_TRUE(Eventually([&] { return LastFit(ReadAll(err)) == "1920x1080"; }))
      << "not re-fitted into the monitor left: " << report();
  const size_t lines = PresentLines(ReadAll(err)).size();
  EXPECT_TRUE(Eventually([&] { return FramesGoOn(ReadAll(err), lines); })) << "frames do not go on: " << report();
  ASSERT_TRUE(mutter.Press(1));
  EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << report();
}

// Mutter, the player turning to its other workspace as the game starts:
// the window is mapped on the workspace it was made on, out of view, and
// mutter shows none of its frames. The game does not end, says once that
// its window is not shown and why, and waits spending no processor time;
// once the player turns back it is full-screen, its frames go on, and Esc
// ends it. (The game is stopped between its window's making and mapping
// while the workspace changes: a start that was mapped first, and shown,
// tells nothing and is made again.)
TEST_F(GameProcessTest, OnMutterAStartOnAWorkspaceOutOfViewWaitsThenPlays) {
  test::Mutter mutter({{1920, 1080}});
  if (!mutter.Ready()) FAIL_WITHOUT(mutter.Missing());
  std::vector<std::string> env = BaseEnv();
  env[0] = "XDG_RUNTIME_DIR=" + mutter.RuntimeDir();
  env.push_back("WAYLAND_DISPLAY=" + test::Mutter::WaylandDisplay());
  env.push_back("SDL_VIDEODRIVER=wayland");
  env.push_back("VARNOSK_TIMING=1");
  const std::string waits =
      "VARNOSK: the compositor has shown none of the window's frames in 3 s: the window is on "
      "a workspace not in view";
  bool held = false;
  for (int attempt = 0; attempt < 4 && !held; ++attempt) {
    ASSERT_TRUE(mutter.ShowWorkspace(true));
    test::Start how;
    how.errPath = (dir_ / ("err" + std::to_string(attempt) + ".txt")).string();
    Child game = test::Spawn(env, how);
    const std::string& err = how.errPath;
    const auto report = [&] { return "game's stderr:\n" + ReadAll(err) + "mutter's log:\n" + mutter.Log(); };
    const auto end = std::chrono::steady_clock::now() + milliseconds(20000);
    while (ReadAll(err).find("timing: window shown") == std::string::npos && test::Alive(game.pid) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(1));
    ::kill(game.pid, SIGSTOP);
    ASSERT_TRUE(mutter.ShowWorkspace(false));
    // Mutter has taken the keys once it answers the next call.
    ASSERT_TRUE(mutter.Press(42));
    ::kill(game.pid, SIGCONT);
    const bool said = Eventually(
        [&] { return ReadAll(err).find(waits) != std::string::npos || !test::Alive(game.pid); }, milliseconds(8000));
    ASSERT_TRUE(test::Alive(game.pid)) << "the game ended while its window was not shown: " << report();
    if (!said) {
      ::kill(game.pid, SIGKILL);
      WaitFor(game.pid, milliseconds(10000));
      continue;
    }
    held = true;
    EXPECT_LT(CpuMsOver(game.pid, milliseconds(1500)), 300) << "frames ran unseen: " << report();
    ASSERT_TRUE(mutter.ShowWorkspace(true));
    EXPECT_TRUE(Eventually([&] { return FramesGoOn(ReadAll(err)) && LastFit(ReadAll(err)) == "1920x1080"; }))
        << "frames do not go on: " << report();
    ASSERT_TRUE(mutter.Press(1));
    EXPECT_EQ(WaitFor(game.pid, milliseconds(10000)), 0) << "Esc did not end the game: " << report();
  }
  EXPECT_TRUE(held) << "mutter had shown the first frame before each change of workspace";
}

// A compositor that takes the connection and never answers: the game says
// so within its bound (10 s) and exits with a failure status; SIGTERM,
// SIGINT and SIGHUP while it waits end it at once, by the signal, with a
// line that says so. Named or chosen, SDL's Wayland driver waits the same.
TEST_F(GameProcessTest, ADisplayThatNeverAnswersIsSaidAndSignalsEndTheWait) {
  struct Case {
    const char* name;
    int signal;  // 0: none, the bound runs out
    bool named;
  };
  static constexpr Case kCases[] = {
      {"the bound", 0, false},  {"SIGTERM", SIGTERM, true},  {"SIGINT", SIGINT, false},
      {"SIGHUP", SIGHUP, true}, {"SIGTERM", SIGTERM, false},
  };
  const std::string path = (dir_ / "silent-0").string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof at.sun_path);
  std::memcpy(at.sun_path, path.c_str(), path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.named ? ", driver named" : ", driver chosen"));
    std::vector<std::string> env = BaseEnv();
    env.push_back("WAYLAND_DISPLAY=" + path);
    if (c.named) env.push_back("SDL_VIDEODRIVER=wayland");
    const std::string err = (dir_ / "err.txt").string();
    const Child game = test::Spawn(env, err);
    // The game is in its wait once the socket has its connection.
    pollfd p{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1) << "the game never connected: " << ReadAll(err);
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(connection, 0);
    const auto asked = std::chrono::steady_clock::now();
    if (c.signal != 0) ::kill(game.pid, c.signal);
    const int status = WaitFor(game.pid, milliseconds(30000));
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - asked);
    ::close(connection);
    EXPECT_NE(status, -1) << "hung: " << ReadAll(err);
    if (c.signal == 0) {
      EXPECT_EQ(status, 1) << ReadAll(err);
      EXPECT_NE(ReadAll(err).find("VARNOSK: cannot open the display: the compositor at WAYLAND_DISPLAY=" + path +
                                  " has not answered in 10 s"),
                std::string::npos)
          << ReadAll(err);
      EXPECT_GE(took.count(), 9000);
    } else {
      EXPECT_EQ(status, 128 + c.signal) << ReadAll(err);
      EXPECT_NE(ReadAll(err).find("VARNOSK: ended by SIG"), std::string::npos) << ReadAll(err);
      EXPECT_LT(took.count(), 5000) << "not at once";
    }
  }
  ::close(listener);
}

}  // namespace
