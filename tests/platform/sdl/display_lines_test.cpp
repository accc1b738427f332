// The game's line on stderr where no display can be opened, as a player
// meets it: what failed (the variable that is missing or wrong, never one
// that is not set, the driver SDL could not start, the drivers it has) and
// what to do, in one line that is the whole of stderr: nothing of
// libwayland's own. Runs ./varnosk from the build's bin folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"
#include "process_fixture.h"

namespace {

using std::chrono::milliseconds;
using test::GameProcessTest;
using test::ReadAll;
using test::WaitFor;

constexpr const char* kDesktop =
    "start the game from a running desktop, or set DISPLAY (an X server's, as \":0\") or WAYLAND_DISPLAY (a "
    "compositor's socket) to the display of one";

// Where the expected line has "{drivers}", SDL's list of its video drivers
// stands, which holds at least these (Debian's SDL builds them all).
constexpr const char* kDriversMark = "{drivers}";
bool LineMatches(const std::string& said, const std::string& expected) {
  const size_t mark = expected.find(kDriversMark);
  if (mark == std::string::npos) return said == expected;
  const std::string head = expected.substr(0, mark), tail = expected.substr(mark + std::string(kDriversMark).size());
  if (said.size() < head.size() + tail.size() || said.compare(0, head.size(), head) != 0 ||
      said.compare(said.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string list = said.substr(head.size(), said.size() - head.size() - tail.size());
  for (const char* driver : {"x11", "wayland", "dummy"})
    if (list.find(driver) == std::string::npos) return false;
  return list.find(')') == std::string::npos;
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
       "cannot open the display: SDL_VIDEODRIVER=nosuch names no video driver SDL has (it has {drivers}): set "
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
    EXPECT_TRUE(LineMatches(said, "VARNOSK: " + c.said + "\n"))
        << "said:     " << said << "expected: VARNOSK: " << c.said;
  }
}

}  // namespace
