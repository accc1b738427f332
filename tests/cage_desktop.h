// A private cage for the tests that start the game: the kiosk compositor of
// arcade cabinets and single-game machines, on its headless back end (one
// output of 1280x720), as it is started there: with an application of its
// own (here one that shows no window), and client-side decorations where a
// client asks for them. Its output's picture is read back. Cage 0.1.4 takes
// no virtual keyboard or pointer (only libinput's devices), so its seat has
// none here.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "sway_desktop.h"

namespace test {

class Cage {
 public:
  Cage() {
    for (const char* tool : {"/usr/bin/cage", "/usr/bin/grim", "/usr/bin/sleep"}) {
      if (::access(tool, X_OK) != 0) {
        missing_ = std::filesystem::path(tool).filename().string();
        return;
      }
    }
    char folder[] = "/tmp/varnosk-cage-XXXXXX";
    if (::mkdtemp(folder) == nullptr || (::geteuid() == 0 && ::chown(folder, 65534, 65534) != 0) ||
        ::chmod(folder, 0700) != 0) {
      missing_ = "a runtime folder for cage";
      return;
    }
    dir_ = folder;
    pid_ = StartCompositor(dir_, "/usr/bin/cage", {"--", "/usr/bin/sleep", "3600"}, dir_ + "/log");
    // Ready once its socket is there and its output's picture can be read.
    for (int i = 0; i < 1500 && !shot_; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        missing_ = "cage that starts (" + Log() + ")";
        return;
      }
      if (socket_.empty()) {
        for (const std::filesystem::path& e : EntriesOf(dir_)) {
          const std::string name = e.filename().string();
          if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) socket_ = name;
        }
      }
      if (!socket_.empty()) shot_ = Shot();
      if (!shot_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!shot_) missing_ = "cage that starts and lets grim read its output (" + Log() + ")";
  }
  Cage(const Cage&) = delete;
  Cage& operator=(const Cage&) = delete;
  ~Cage() { EndCompositor(pid_, dir_); }

  bool Ready() const { return missing_.empty(); }
  const std::string& Missing() const { return missing_; }
  const std::string& RuntimeDir() const { return dir_; }
  const std::string& WaylandDisplay() const { return socket_; }
  Rect OutputRect() const { return shot_ ? Rect{0, 0, shot_->w, shot_->h} : Rect{}; }
  std::string Log() const { return ReadAll(dir_ + "/log"); }
  std::optional<Picture> Shot() const {
    return ParsePpm(
        Output("XDG_RUNTIME_DIR='" + dir_ + "' WAYLAND_DISPLAY=" + socket_ + " /usr/bin/grim -t ppm - 2>/dev/null"));
  }

 private:
  pid_t pid_ = -1;
  std::string dir_, socket_, missing_;
  std::optional<Picture> shot_;
};

}  // namespace test
