// What the tests that start the game as a process share: reading its
// output, waiting for it, the lock it holds, and a private X server.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "private_network.h"

namespace test {

// The file's bytes; what was read before an error (a /proc file of a process
// that has just ended reads as ESRCH), empty where it does not open.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::string out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return out;
}

// The entries of a folder, none where it cannot be read; a folder under /proc
// that goes with its process mid-way ends the list there, not with a throw.
inline std::vector<std::filesystem::path> EntriesOf(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    found.push_back(it->path());
  return found;
}

// What the shell command prints on stdout.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The exit status, or -1 when it did not end in time (it is then killed).
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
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
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The name of the listening abstract socket the process holds (its
// single-instance lock), without the leading 0 byte; empty for none.
inline std::string HeldLockName(pid_t pid) {
  std::vector<std::string> inodes;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const std::filesystem::path& e : EntriesOf(fds)) {
    const std::string target = std::filesystem::read_symlink(e, ec).string();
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

// The desktop a private X server runs: nothing that manages windows (the
// box's own behaviour), or a window manager as a player's desktop has one:
// openbox, or icewm with its task bar (a screen whose usable part is less
// than the whole, and a frame that follows the Motif hints button by button),
// or the tiling i3 (which tells no frame, and floats dialogs with a title bar
// of its own), or the tiling bspwm (which floats a window that names an
// owner), or herbstluftwm (which frames a floating window only once it shows,
// and places it again as it takes a new size).
enum class Desktop { kBare, kOpenbox, kIcewm, kI3, kBspwm, kHerbstluftwm };

inline const char* NameOf(Desktop d) {
  switch (d) {
    case Desktop::kBare: return "bare";
    case Desktop::kOpenbox: return "openbox";
    case Desktop::kIcewm: return "icewm";
    case Desktop::kI3: return "i3";
    case Desktop::kBspwm: return "bspwm";
    case Desktop::kHerbstluftwm: return "herbstluftwm";
  }
  return "?";
}

// A private X server (Xvfb) on a display number of its choosing, so that a
// box can really be up, with the desktop asked for; absent where Xvfb (or
// the window manager) is not installed or does not start. It has only the
// server's built-in fonts (no core fonts), and keeps its screen as an XWD
// file in screenFolder when one is given.
class XServer {
 public:
  explicit XServer(const std::string& screenFolder = "") : XServer(Desktop::kBare, screenFolder) {}
  XServer(Desktop desktop, const std::string& screenFolder, const std::string& screen = "1024x768x24") {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
      missing_ = "Xvfb";
      return;
    }
    std::vector<std::string> args = {"-nolisten", "tcp", "-fp", "built-ins", "-screen", "0", screen};
    if (!screenFolder.empty()) {
      args.push_back("-fbdir");
      args.push_back(screenFolder);
    }
    const std::string number = Launch("/usr/bin/Xvfb", args);
    if (number.empty()) {
      missing_ = "Xvfb that starts";
      return;
    }
    display_ = ":" + number;
    StartDesktop(desktop);
  }
  // Two monitors side by side, as a player's desk has them: Xorg with its
  // dummy driver (run as root, with a configuration of its own and no input
  // device; xdotool's pointer and keys are the server's own), its outputs
  // DUMMY0 at 1920x1080 and DUMMY1 at 1280x1024 to its right. The screen
  // is read with xwd.
  struct TwoMonitors {};
  XServer(Desktop desktop, TwoMonitors) {
    if (::access("/usr/bin/Xorg", X_OK) != 0 || ::access("/usr/bin/xrandr", X_OK) != 0 ||
        ::access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0) {
      missing_ = "Xorg with its dummy driver, or xrandr";
      return;
    }
    if (Home().empty()) return;
    std::ofstream(home_ + "/xorg.conf")
        << "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n  Option \"AutoEnableDevices\" "
           "\"false\"\n  Option \"DontVTSwitch\" \"true\"\nEndSection\n"
        << "Section \"Device\"\n  Identifier \"card\"\n  Driver \"dummy\"\n  VideoRam 256000\nEndSection\n"
        << "Section \"Monitor\"\n  Identifier \"monitor\"\n  HorizSync 5.0-1000.0\n  VertRefresh 5.0-200.0\n"
           "EndSection\n"
        << "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"card\"\n  Monitor \"monitor\"\n  DefaultDepth "
           "24\n  SubSection \"Display\"\n    Depth 24\n    Virtual 3200 1080\n  EndSubSection\nEndSection\n";
    std::filesystem::create_directories(home_ + "/xorg.conf.d");
    // No VT of its own is switched to: the servers of tests that run at
    // once share one.
    const std::string number = Launch(
        "/usr/bin/Xorg", {"-config", home_ + "/xorg.conf", "-configdir", home_ + "/xorg.conf.d", "-logfile",
                          home_ + "/Xorg.log", "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts", "vt7"});
    if (number.empty()) {
      missing_ = "Xorg that starts (its log: " + home_ + "/Xorg.log)";
      return;
    }
    display_ = ":" + number;
    if (Xrandr("--newmode side 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync") != 0 ||
        Xrandr("--addmode DUMMY1 side") != 0 ||
        Xrandr("--output DUMMY0 --mode 1920x1080 --pos 0x0 --output DUMMY1 --mode side --pos 1920x0") != 0 ||
        Output("DISPLAY=" + display_ + " /usr/bin/xrandr --listmonitors").find("Monitors: 2") == std::string::npos) {
      missing_ = "two monitors on Xorg's dummy driver";
      display_.clear();
      return;
    }
    StartDesktop(desktop);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() {
    for (pid_t p : {managerPid_, pid_}) {
      if (p > 0) {
        ::kill(p, SIGTERM);
        ::waitpid(p, nullptr, 0);
      }
    }
    if (!home_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(home_, ec);
    }
  }
  const std::string& Display() const { return display_; }  // empty when it did not start
  // xrandr on the display with the arguments; its exit status.
  int Xrandr(const std::string& args) const {
    return std::system(("DISPLAY=" + display_ + " /usr/bin/xrandr " + args + " >/dev/null 2>&1").c_str());
  }
  // What bspwm's bspc answers (its arguments, such as "query -N -n focused");
  // empty under another desktop.
  std::string Bspc(const std::string& args) const {
    if (bspwmSocket_.empty()) return "";
    return Output("BSPWM_SOCKET=" + bspwmSocket_ + " /usr/bin/bspc " + args + " 2>/dev/null");
  }
  // What is missing when it did not start, for the test to name.
  std::string Missing() const { return missing_.empty() ? "private X server" : missing_; }
  // What i3 answers on its socket (i3-msg's arguments, such as "-t get_tree");
  // empty under another desktop.
  std::string I3(const std::string& args) const {
    if (i3Socket_.empty()) return "";
    return Output("/usr/bin/i3-msg -s " + i3Socket_ + " " + args + " 2>/dev/null");
  }

 private:
  // The display's number as the server writes it once it listens, ended by
  // a line end that it must be able to write (it gives up otherwise); the
  // descriptor is closed.
  static std::string DisplayNumberFrom(int fd) {
    std::string number;
    for (char c; ::read(fd, &c, 1) == 1 && c != '\n';) number += c;
    ::close(fd);
    return number;
  }
  // Starts the X server program with its arguments after its -displayfd,
  // outside the test's network namespace and with no standard streams of
  // the test's; its display's number once it listens, empty where it did not.
  std::string Launch(const char* program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    pid_ = ::fork();
    if (pid_ == 0) {
      test::ReturnToOriginalNetwork();
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_RDWR);
      for (int stream : {0, 1, 2}) ::dup2(null, stream);
      std::vector<const char*> argv = {program, "-displayfd", fd.c_str()};
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      ::execv(program, const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    ::close(fds[1]);
    return DisplayNumberFrom(fds[0]);
  }
  // Whether every file named is there; the first missing one is named where not.
  bool Have(std::initializer_list<const char*> files) {
    for (const char* f : files) {
      if (::access(f, R_OK) != 0) {
        missing_ = f;
        return false;
      }
    }
    return true;
  }
  void StartDesktop(Desktop desktop) {
    if (desktop == Desktop::kOpenbox && !StartOpenbox()) display_.clear();
    if (desktop == Desktop::kIcewm && !StartIcewm()) display_.clear();
    if (desktop == Desktop::kI3 && !StartI3()) display_.clear();
    if (desktop == Desktop::kBspwm && !StartBspwm()) display_.clear();
    if (desktop == Desktop::kHerbstluftwm && !StartHerbstluftwm()) display_.clear();
  }
  // herbstluftwm with Debian's start-up script (its frames, its rules: a
  // dialog floats), ready once the script has run.
  bool StartHerbstluftwm() {
    if (!Have({"/usr/bin/touch", "/bin/bash", "/etc/xdg/herbstluftwm/autostart"}) || Home().empty()) return false;
    const std::string folder = home_ + "/config/herbstluftwm";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/autostart") << "#!/bin/bash\n. /etc/xdg/herbstluftwm/autostart\n/usr/bin/touch " << home_
                                         << "/ready\n";
    std::filesystem::permissions(folder + "/autostart", std::filesystem::perms::owner_all);
    return StartManager("herbstluftwm", {}, [this] { return ::access((home_ + "/ready").c_str(), F_OK) == 0; });
  }
  // bspwm as Debian installs it, with a start-up script of its own (one
  // desktop), its socket in its home. It is ready once the script has run.
  bool StartBspwm() {
    if (!Have({"/usr/bin/touch", "/usr/bin/bspc"}) || Home().empty()) return false;
    const std::string folder = home_ + "/config/bspwm";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/bspwmrc") << "#!/bin/sh\nbspc monitor -d one\n/usr/bin/touch " << home_ << "/ready\n";
    std::filesystem::permissions(folder + "/bspwmrc", std::filesystem::perms::owner_all);
    bspwmSocket_ = home_ + "/bspwm.sock";
    if (!StartManager("bspwm", {}, [this] { return ::access((home_ + "/ready").c_str(), F_OK) == 0; })) {
      bspwmSocket_.clear();
      return false;
    }
    return true;
  }
  // Openbox as Debian installs it, with its own configuration (none of the
  // user's). It is ready once it has run its start-up command: it names its
  // check window on the root earlier, while still starting, and a window
  // mapped then may never be managed (the game would wait for it for ever).
  bool StartOpenbox() {
    if (::access("/usr/bin/touch", X_OK) != 0) {
      missing_ = "touch";
      return false;
    }
    const std::string touch = "/usr/bin/touch " + Home() + "/ready";
    return StartManager("openbox", {"--sm-disable", "--startup", touch.c_str()},
                        [this] { return ::access((home_ + "/ready").c_str(), F_OK) == 0; });
  }
  // Icewm as Debian installs it, with an empty configuration of its own. It
  // takes the windows that are there when it starts, and is ready once it
  // has laid out its task bar and told the root the part of the screen that
  // the bar leaves.
  bool StartIcewm() {
    const std::string ask = "/usr/bin/xprop -display " + display_ + " -root _NET_WORKAREA 2>/dev/null";
    return StartManager("icewm", {}, [ask] {
      FILE* p = ::popen(ask.c_str(), "r");
      if (p == nullptr) return false;
      char line[256] = {};
      const bool set = std::fgets(line, sizeof line, p) != nullptr && std::strstr(line, " = ") != nullptr;
      ::pclose(p);
      return set;
    });
  }
  // i3 as Debian installs it, with a configuration of its own (none of the
  // user's, no bar, no first-start wizard): its socket in its home, titles
  // in the IPA face. It is ready once it has run its start-up command, after
  // it has taken the windows that are there.
  bool StartI3() {
    if (::access("/usr/bin/touch", X_OK) != 0 || ::access("/usr/bin/i3-msg", X_OK) != 0) {
      missing_ = ::access("/usr/bin/touch", X_OK) != 0 ? "touch" : "i3-msg";
      return false;
    }
    if (Home().empty()) return false;
    const std::string config = home_ + "/i3.config";
    std::ofstream(config) << "# i3 config file (v4)\n"
                          << "font pango:IPAGothic 10\n"
                          << "ipc-socket " << home_ << "/i3.sock\n"
                          << "exec /usr/bin/touch " << home_ << "/ready\n";
    if (!StartManager("i3", {"-c", config.c_str()}, [this] { return ::access((home_ + "/ready").c_str(), F_OK) == 0; }))
      return false;
    i3Socket_ = home_ + "/i3.sock";
    return true;
  }
  // A private folder for the window manager's home and configuration.
  const std::string& Home() {
    if (home_.empty()) {
      char folder[] = "/tmp/varnosk-desktop-XXXXXX";
      if (::mkdtemp(folder) != nullptr) home_ = folder;
    }
    return home_;
  }
  template <class Ready>
  bool StartManager(const std::string& name, std::vector<const char*> args, Ready ready) {
    const std::string program = "/usr/bin/" + name;
    if (::access(program.c_str(), X_OK) != 0 || Home().empty()) {
      missing_ = name;
      return false;
    }
    const std::string display = "DISPLAY=" + display_, home = "HOME=" + home_,
                      config = "XDG_CONFIG_HOME=" + home_ + "/config", cache = "XDG_CACHE_HOME=" + home_ + "/cache",
                      data = "XDG_DATA_HOME=" + home_ + "/data", icewm = "ICEWM_PRIVCFG=" + home_ + "/icewm",
                      bspwm = "BSPWM_SOCKET=" + home_ + "/bspwm.sock";
    const char* env[] = {display.c_str(), home.c_str(),  config.c_str(),       cache.c_str(), data.c_str(),
                         icewm.c_str(),   bspwm.c_str(), "PATH=/usr/bin:/bin", nullptr};
    args.insert(args.begin(), name.c_str());
    args.push_back(nullptr);
    const std::string log = home_ + "/" + name + ".log";
    // A window manager that ends before it is ready (icewm does now and then
    // on a loaded machine, as it starts) is given two more tries; what it
    // said last is named where none is ready.
    for (int attempt = 0; attempt < 3; ++attempt) {
      managerPid_ = ::fork();
      if (managerPid_ == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int said = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(said >= 0 ? said : null, 2);
        ::execve(program.c_str(), const_cast<char* const*>(args.data()), const_cast<char* const*>(env));
        ::_exit(127);
      }
      bool ended = false;
      for (int i = 0; i < 2000 && !ended; ++i) {
        if (ready()) return true;
        if (::waitpid(managerPid_, nullptr, WNOHANG) == managerPid_) {
          managerPid_ = -1;  // ended, and reaped: its id is no longer its own
          ended = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!ended) break;
    }
    std::string said = ReadAll(log);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    if (const size_t last = said.rfind('\n'); last != std::string::npos) said.erase(0, last + 1);
    missing_ = name + " that starts" + (said.empty() ? std::string() : " (it said: " + said + ")");
    return false;
  }

  pid_t pid_ = -1, managerPid_ = -1;
  std::string display_, missing_, home_, i3Socket_, bspwmSocket_;
};

}  // namespace test
