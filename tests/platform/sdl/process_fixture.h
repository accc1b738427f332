// What the tests that start the game binary on the SDL backend share: how a
// start is made, waiting on it and on what it starts, the fixture that keeps
// each test's files and single-instance lock apart, and reading the error
// box's line on stderr back into the box the game lays out for it.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_process.h"
#include "platform/box/box_layout.h"
#include "platform/font_raster.h"
#include "platform/keys.h"
#include "private_network.h"

namespace test {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

inline constexpr const char* kGame = "./varnosk";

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

inline Child Spawn(const std::vector<std::string>& env, const Start& how) {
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

inline Child Spawn(const std::vector<std::string>& env, const std::string& errPath) {
  Start how;
  how.errPath = errPath;
  return Spawn(env, how);
}

// Every live process below pid (its box and what that starts).
inline std::vector<pid_t> Descendants(pid_t pid) {
  std::vector<pid_t> found;
  for (const fs::path& task : test::EntriesOf("/proc/" + std::to_string(pid) + "/task")) {
    std::istringstream children(ReadAll(task / "children"));
    for (pid_t child; children >> child;) {
      found.push_back(child);
      for (pid_t below : Descendants(child)) found.push_back(below);
    }
  }
  return found;
}

inline bool Alive(pid_t pid) {
  const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
  return !status.empty() && status.find("State:\tZ") == std::string::npos;
}

// Polls until the condition holds (a process starting up), at most 20 s.
template <class Cond>
inline bool Eventually(Cond cond) {
  for (int i = 0; i < 1000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

// A test that cannot run for lack of a tool fails: make test installs them
// all, so a missing one is a missing install step, never a reason to pass.
#define FAIL_WITHOUT(what) FAIL() << "no " << (what) << " (scripts/install-deps brings it)"

class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    if (::stat(kGame, &st) != 0) FAIL_WITHOUT("game binary built here");
    if (const std::string why = test::EnterPrivateNetwork(); !why.empty())
      FAIL_WITHOUT("private network namespace: " + why);
    dir_ = fs::temp_directory_path() / ("varnosk-proc-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // A private runtime folder; the network namespace SetUp entered keeps the
  // single-instance lock apart from any other game running on this machine.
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
  // The game in a folder of its own beside every file it loads but the
  // missing ones, each of which brings up the error box.
  std::string ProgramWithout(const std::string& folder, const std::vector<std::string>& missing) const {
    const fs::path to = dir_ / folder;
    fs::create_directories(to);
    for (const fs::path& f : test::EntriesOf(".")) {
      const std::string name = f.filename().string(), type = f.extension().string();
      if ((type == ".BMP" || type == ".WAV" || type == ".MID") &&
          std::find(missing.begin(), missing.end(), name) == missing.end())
        fs::create_symlink(fs::absolute(f), to / name);
    }
    fs::copy_file(kGame, to / "varnosk");
    return (to / "varnosk").string();
  }
  // The environment of a game on the private X server.
  std::vector<std::string> XEnv(const XServer& x) const {
    std::vector<std::string> env = BaseEnv();
    env.push_back("DISPLAY=" + x.Display());
    env.push_back("SDL_VIDEODRIVER=x11");
    return env;
  }
  fs::path dir_;
};

inline size_t LineCount(const std::string& path) {
  const std::string err = ReadAll(path);
  return static_cast<size_t>(std::count(err.begin(), err.end(), '\n'));
}

// The box that goes with the last error line: "VARNOSK: title: text (file:
// path)", the path as its bytes (which may hold line ends of its own).
struct BoxText {
  std::string title, text, file;
};
inline BoxText BoxOfLastLine(const std::string& errPath) {
  const std::string err = ReadAll(errPath);
  const std::string head = "VARNOSK: ";
  // The last line of a box: not one of the timing lines that may follow it.
  size_t start = std::string::npos;
  for (size_t at = err.find(head); at != std::string::npos; at = err.find(head, at + 1)) {
    const bool lineStart = at == 0 || err[at - 1] == '\n' || err[at - 1] == '\a';
    if (lineStart && err.compare(at + head.size(), 8, "timing: ") != 0) start = at;
  }
  BoxText b;
  if (start == std::string::npos) return b;
  std::string line = err.substr(start);
  // The line ends where the box's file is named, or (without one) at its end.
  const size_t file = line.rfind(" (file: ");
  const size_t end = file != std::string::npos ? line.find(")\n", file) : line.find('\n');
  line = line.substr(0, end == std::string::npos ? line.size() : end + (file != std::string::npos ? 1 : 0));
  const size_t title = line.find(": ", head.size());
  if (title == std::string::npos) return b;
  b.title = line.substr(head.size(), title - head.size());
  const size_t textEnd = file == std::string::npos ? line.size() : file;
  b.text = line.substr(title + 2, textEnd - title - 2);
  if (file != std::string::npos) b.file = line.substr(file + 8, line.size() - file - 9);
  return b;
}

// The box as the game lays it out, for the error box of that line.
inline plat::BoxLayout LayoutOf(plat::Font* font, const BoxText& b, const plat::BoxRoom& room = {}) {
  return plat::LayOutBox(font, b.title, b.text, b.file, plat::kBoxSystemModal | plat::kBoxIconWarning, room);
}

// How far the text drawn in a box whose top left is at (left, top) of a
// picture (pixelAt(x, y) its 0xRRGGBB pixels) is from the rasteriser's: the
// pixels of the line's cells that are the ink colour where the glyphs have no
// pixel, or another colour where they have one. -1 when the line draws no pixel.
template <class PixelAt>
int TextMismatches(PixelAt pixelAt, int left, int top, plat::Font* font, const plat::BoxLine& line, uint32_t ink) {
  struct Mask {
    std::vector<std::pair<int, int>> pixels;
  } mask;
  int pen = line.x;
  for (const plat::Utf8Char& ch : plat::DecodeUtf8Text(line.text)) {
    pen += plat::RenderChar(
        font, ch.code, pen, line.y,
        [](void* user, const plat::TextSpan& s, bool) {
          for (int x = s.x0; x < s.x1; ++x) static_cast<Mask*>(user)->pixels.emplace_back(x, s.y);
        },
        &mask);
  }
  if (mask.pixels.empty()) return -1;
  std::sort(mask.pixels.begin(), mask.pixels.end());
  int wrong = 0;
  for (int y = line.y; y < line.y + plat::FontCellHeight(font); ++y) {
    for (int x = line.x; x < pen; ++x) {
      const bool glyph = std::binary_search(mask.pixels.begin(), mask.pixels.end(), std::make_pair(x, y));
      wrong += glyph != (pixelAt(left + x, top + y) == ink);
    }
  }
  return wrong;
}

// The lines of a box (each with its ink) drawn wrong on a picture (picture.At(x, y) its 0xRRGGBB
// pixels), one report line each; "" where every line is drawn as the rasteriser draws it.
template <class Picture>
std::string WrongLines(const Picture& picture, int left, int top, plat::Font* font,
                       const std::vector<std::pair<plat::BoxLine, uint32_t>>& lines) {
  std::string report;
  for (const auto& [line, ink] : lines) {
    const int wrong = TextMismatches([&](int px, int py) { return picture.At(px, py); }, left, top, font, line, ink);
    if (wrong != 0) report += "\"" + line.text + "\": " + std::to_string(wrong) + " pixels wrong\n";
  }
  return report;
}

}  // namespace test
