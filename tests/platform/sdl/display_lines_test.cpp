// The game's lines on stderr about the display, as a player meets them:
// where no display can be opened, what failed (the variable that is missing
// or wrong, never one that is not set, the driver SDL could not start, the
// drivers it has) and what to do, in one line that is the whole of stderr
// (nothing of libwayland's own); a renderer named that SDL does not make;
// and the vector tier the timing lines name. Runs ./varnosk from the build's
// bin folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "platform/vector_tier.h"
#include "process_fixture.h"

namespace {

using std::chrono::milliseconds;
using test::GameProcessTest;
using test::ReadAll;
using test::WaitFor;
using test::XServer;

constexpr const char* kDesktop =
    "start the game from a running desktop, or set DISPLAY (an X server's, as \":0\") or WAYLAND_DISPLAY (a "
    "compositor's socket) to the display of one";

// Where the expected line has "{list}", a list of SDL's stands (its video
// drivers, its renderers) that holds at least the names given (Debian's SDL
// builds them all); "{name}" stands for one name.
bool LineMatches(const std::string& said, const std::string& expected, const std::vector<std::string>& listed = {}) {
  const size_t list = expected.find("{list}"), name = expected.find("{name}");
  if (list == std::string::npos) return said == expected;
  const std::string head = expected.substr(0, list);
  const std::string between = name == std::string::npos ? "" : expected.substr(list + 6, name - list - 6);
  const std::string tail = expected.substr(name == std::string::npos ? list + 6 : name + 6);
  if (said.size() < head.size() + between.size() + tail.size() || said.compare(0, head.size(), head) != 0 ||
      said.compare(said.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string middle = said.substr(head.size(), said.size() - head.size() - tail.size());
  const size_t split = between.empty() ? middle.size() : middle.find(between);
  if (split == std::string::npos) return false;
  const std::string names = middle.substr(0, split);
  for (const std::string& n : listed)
    if (names.find(n) == std::string::npos) return false;
  const std::string one = between.empty() ? "" : middle.substr(split + between.size());
  return names.find_first_of("()") == std::string::npos && one.find_first_of(" ,()") == std::string::npos;
}

TEST_F(GameProcessTest, ADisplayThatCannotBeOpenedIsSaidWithWhatToDo) {
  // An X display number no server of the machine holds (from :59 on).
  std::string unused;
  for (int n = 59; n < 1059 && unused.empty(); ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) unused = ":" + std::to_string(n);
  ASSERT_FALSE(unused.empty());
  const std::string runtime = "/run/user/" + std::to_string(::getuid());
  const std::string setRuntime = "set XDG_RUNTIME_DIR to the session's runtime folder (as " + runtime + ")";
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool runtimeDir;  // XDG_RUNTIME_DIR set to a folder of the test's
    std::string said;
  };
  const Case kCases[] = {
      {"no display at all",
       {},
       true,
       "no display: neither DISPLAY nor WAYLAND_DISPLAY is set: " + std::string(kDesktop)},
      {"DISPLAY names no display",
       {"DISPLAY=foo"},
       true,
       "cannot open the display: DISPLAY=foo names no X display (one is named as \":0\", or as \"host:0\" for another "
       "machine's): " +
           std::string(kDesktop)},
      {"no X server",
       {"DISPLAY=" + unused},
       true,
       "cannot open the display: nothing answers at DISPLAY=" + unused + " (no X server runs there): " + kDesktop},
      {"no X server, no runtime folder",
       {"DISPLAY=" + unused},
       false,
       "cannot open the display: nothing answers at DISPLAY=" + unused + " (no X server runs there): " + kDesktop},
      {"no compositor, driver chosen",
       {"WAYLAND_DISPLAY=wayland-9"},
       true,
       "cannot open the display: nothing answers at WAYLAND_DISPLAY=wayland-9 (no Wayland compositor runs there): "
       "start the game from a running desktop, or set WAYLAND_DISPLAY to the socket of one"},
      {"no compositor, driver named",
       {"WAYLAND_DISPLAY=wayland-9", "SDL_VIDEODRIVER=wayland"},
       true,
       "cannot open the display: nothing answers at WAYLAND_DISPLAY=wayland-9 (no Wayland compositor runs there): "
       "start the game from a running desktop, or set WAYLAND_DISPLAY to the socket of one"},
      {"WAYLAND_DISPLAY without the runtime folder",
       {"WAYLAND_DISPLAY=wayland-9"},
       false,
       "cannot open the display: WAYLAND_DISPLAY=wayland-9 names a socket in XDG_RUNTIME_DIR, but XDG_RUNTIME_DIR is "
       "not set: " +
           setRuntime + ", or WAYLAND_DISPLAY to the socket's full path"},
      {"WAYLAND_DISPLAY without the runtime folder, driver named",
       {"WAYLAND_DISPLAY=wayland-9", "SDL_VIDEODRIVER=wayland"},
       false,
       "cannot open the display: WAYLAND_DISPLAY=wayland-9 names a socket in XDG_RUNTIME_DIR, but XDG_RUNTIME_DIR is "
       "not set: " +
           setRuntime + ", or WAYLAND_DISPLAY to the socket's full path"},
      {"a runtime folder that is no full path",
       {"WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR=run"},
       false,
       "cannot open the display: WAYLAND_DISPLAY=wayland-9 names a socket in XDG_RUNTIME_DIR, but XDG_RUNTIME_DIR=run "
       "is no full path: " +
           setRuntime + ", or WAYLAND_DISPLAY to the socket's full path"},
      {"no X server, WAYLAND_DISPLAY without the runtime folder",
       {"DISPLAY=" + unused, "WAYLAND_DISPLAY=wayland-9"},
       false,
       "cannot open the display: nothing answers at DISPLAY=" + unused +
           " (no X server runs there), and WAYLAND_DISPLAY=wayland-9 names a socket in XDG_RUNTIME_DIR, but "
           "XDG_RUNTIME_DIR is not set: " +
           setRuntime +
           ", or WAYLAND_DISPLAY to the socket's full path, or set DISPLAY to a running X server's display"},
      {"Wayland driver named, neither variable",
       {"SDL_VIDEODRIVER=wayland"},
       false,
       "cannot open the display: neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR is set (a compositor's socket is looked "
       "for in that folder): start the game from a running Wayland desktop, or " +
           setRuntime + " and WAYLAND_DISPLAY to the socket of its compositor"},
      {"Wayland driver named, no WAYLAND_DISPLAY",
       {"SDL_VIDEODRIVER=wayland"},
       true,
       "cannot open the display: WAYLAND_DISPLAY is not set, and nothing answers at wayland-0, the socket taken then "
       "(no Wayland compositor runs there): start the game from a running Wayland desktop, or set WAYLAND_DISPLAY to "
       "the socket of one"},
      {"X11 driver named, no DISPLAY",
       {"SDL_VIDEODRIVER=x11"},
       true,
       "cannot open the display: SDL_VIDEODRIVER=x11 names SDL's X11 driver, but DISPLAY is not set: set DISPLAY to a "
       "running X server's display (as \":0\"), or unset SDL_VIDEODRIVER to let SDL choose"},
      {"a driver SDL does not have",
       {"SDL_VIDEODRIVER=nosuch", "DISPLAY=" + unused},
       true,
       "cannot open the display: SDL_VIDEODRIVER=nosuch names no video driver SDL has (it has {list}): set "
       "SDL_VIDEODRIVER to one of them, or unset it to let SDL choose"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> env = BaseEnv();
    if (!c.runtimeDir) env.erase(env.begin());
    env.insert(env.end(), c.env.begin(), c.env.end());
    const std::string err = (dir_ / "err.txt").string();
    const test::Child game = test::Spawn(env, err);
    const int status = WaitFor(game.pid, milliseconds(20000));
    EXPECT_EQ(status, 1) << ReadAll(err);
    const std::string said = ReadAll(err);
    EXPECT_TRUE(LineMatches(said, "VARNOSK: " + c.said + "\n", {"x11", "wayland", "dummy"}))
        << "said:     " << said << "expected: VARNOSK: " << c.said;
  }
}

// The line of the text that starts so; none where no line does.
std::optional<std::string> LineStarting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return line;
  return std::nullopt;
}

// VARNOSK_TIMING names the tier the draws run at and how it was chosen: an
// empty VARNOSK_ISA as an unset one, a tier above the CPU's as its best.
TEST_F(GameProcessTest, TheTimingLinesNameTheVectorTier) {
  const std::string best = plat::VectorTierName(plat::CpuVectorTier());
  const bool avx2 = plat::CpuVectorTier() == plat::VectorTier::kAvx2;
  struct Case {
    const char* isa;  // null: unset
    std::string said;
  };
  const Case kCases[] = {
      {nullptr, "vector tier " + best + " (VARNOSK_ISA unset: the CPU's best)"},
      {"", "vector tier " + best + " (VARNOSK_ISA empty, as if unset: the CPU's best)"},
      {"scalar", "vector tier scalar (VARNOSK_ISA=scalar)"},
      {"avx2", avx2 ? "vector tier avx2 (VARNOSK_ISA=avx2)"
                    : "vector tier " + best + " (VARNOSK_ISA=avx2, above what the CPU runs: the CPU's best)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.isa == nullptr ? "unset" : c.isa);
    std::vector<std::string> env = BaseEnv();
    env.push_back("VARNOSK_TIMING=1");
    if (c.isa != nullptr) env.push_back(std::string("VARNOSK_ISA=") + c.isa);
    const std::string err = (dir_ / "err.txt").string();
    // No display: the game says so and ends, its tier named before.
    EXPECT_EQ(WaitFor(test::Spawn(env, err).pid, milliseconds(20000)), 1) << ReadAll(err);
    EXPECT_EQ(LineStarting(ReadAll(err), "VARNOSK: timing: vector tier"), "VARNOSK: timing: " + c.said) << ReadAll(err);
  }
}

// A renderer SDL_RENDER_DRIVER names that SDL has not is said, with the
// ones it has and the one it made; the game goes on. One it has is taken
// without a word.
TEST_F(GameProcessTest, ARendererNamedThatSdlHasNotIsSaid) {
  const XServer x;
  if (x.Display().empty()) FAIL_WITHOUT(x.Missing());
  struct Case {
    const char* renderer;
    std::optional<std::string> said;
  };
  const Case kCases[] = {
      {"nosuch",
       "VARNOSK: SDL_RENDER_DRIVER=nosuch names no renderer SDL has (it has {list}): SDL made its {name} renderer "
       "instead; set SDL_RENDER_DRIVER to one of those, or unset it"},
      {"software", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.renderer);
    std::vector<std::string> env = XEnv(x);
    env.push_back("VARNOSK_TIMING=1");
    env.push_back(std::string("SDL_RENDER_DRIVER=") + c.renderer);
    const std::string err = (dir_ / (std::string(c.renderer) + ".txt")).string();
    const test::Child game = test::Spawn(env, err);
    EXPECT_TRUE(test::Eventually([&] { return ReadAll(err).find("timing: first present") != std::string::npos; }))
        << ReadAll(err);
    const std::optional<std::string> line = LineStarting(ReadAll(err), "VARNOSK: SDL_RENDER_DRIVER");
    if (c.said) {
      EXPECT_TRUE(line && LineMatches(*line, *c.said, {"software"})) << ReadAll(err);
    } else {
      EXPECT_EQ(line, std::nullopt);
    }
    ::kill(game.pid, SIGTERM);
    EXPECT_EQ(WaitFor(game.pid, milliseconds(20000)), 0) << ReadAll(err);
  }
}

}  // namespace
