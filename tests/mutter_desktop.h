// A private GNOME desktop's compositor for the tests that start the game:
// mutter on its headless back end with virtual monitors side by side (each
// one right of the one before), in a D-Bus session of its own, run as the
// unprivileged user nobody where the test is root's, as sway is. Mutter
// offers no protocol for a virtual keyboard or pointer; its remote-desktop
// service on that bus moves the pointer, clicks and presses keys. A session
// of that service lives as long as the connection that made it, and the
// bus lets in only its own user: both are held by a child process of that
// user, which takes one command a line.
#pragma once
#include <dbus/dbus.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sway_desktop.h"

namespace test {

namespace mutter_input {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";

// One call; true when it was answered without an error. The session's path
// is kept where the call returns one.
inline bool Call(DBusConnection* bus, const char* path, const char* interface, const char* method,
                 const std::vector<std::pair<int, const void*>>& args, std::string* returnedPath = nullptr) {
  DBusMessage* m = dbus_message_new_method_call(kService, path, interface, method);
  if (m == nullptr) return false;
  for (const auto& [type, value] : args) dbus_message_append_args(m, type, value, DBUS_TYPE_INVALID);
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, m, 5000, &error);
  dbus_message_unref(m);
  const bool done = reply != nullptr && !dbus_error_is_set(&error);
  if (done && returnedPath != nullptr) {
    const char* said = nullptr;
    if (dbus_message_get_args(reply, &error, DBUS_TYPE_OBJECT_PATH, &said, DBUS_TYPE_INVALID) && said != nullptr)
      *returnedPath = said;
  }
  if (reply != nullptr) dbus_message_unref(reply);
  dbus_error_free(&error);
  return done;
}

// Mutter's monitors made the one connector given, alone at the layout's
// origin in the mode named (as "1920x1080@60.000"): the others are turned
// off, as a player unplugs a monitor. The display configuration's serial
// is asked first, as that service requires.
inline bool KeepOnlyMonitor(DBusConnection* bus, const char* connector, const char* mode) {
  constexpr const char* kConfig = "org.gnome.Mutter.DisplayConfig";
  constexpr const char* kPath = "/org/gnome/Mutter/DisplayConfig";
  DBusMessage* ask = dbus_message_new_method_call(kConfig, kPath, kConfig, "GetCurrentState");
  if (ask == nullptr) return false;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* state = dbus_connection_send_with_reply_and_block(bus, ask, 5000, &error);
  dbus_message_unref(ask);
  dbus_uint32_t serial = 0;
  DBusMessageIter it;
  const bool known =
      state != nullptr && dbus_message_iter_init(state, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32;
  if (known) dbus_message_iter_get_basic(&it, &serial);
  if (state != nullptr) dbus_message_unref(state);
  dbus_error_free(&error);
  if (!known) return false;
  DBusMessage* m = dbus_message_new_method_call(kConfig, kPath, kConfig, "ApplyMonitorsConfig");
  if (m == nullptr) return false;
  const dbus_uint32_t temporary = 1;
  const dbus_int32_t x = 0, y = 0;
  const double scale = 1.0;
  const dbus_uint32_t transform = 0;
  const dbus_bool_t primary = true;
  DBusMessageIter args, logical, one, monitors, monitor, props, none;
  dbus_message_iter_init_append(m, &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &serial);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &temporary);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "(iiduba(ssa{sv}))", &logical);
  dbus_message_iter_open_container(&logical, DBUS_TYPE_STRUCT, nullptr, &one);
  dbus_message_iter_append_basic(&one, DBUS_TYPE_INT32, &x);
  dbus_message_iter_append_basic(&one, DBUS_TYPE_INT32, &y);
  dbus_message_iter_append_basic(&one, DBUS_TYPE_DOUBLE, &scale);
  dbus_message_iter_append_basic(&one, DBUS_TYPE_UINT32, &transform);
  dbus_message_iter_append_basic(&one, DBUS_TYPE_BOOLEAN, &primary);
  dbus_message_iter_open_container(&one, DBUS_TYPE_ARRAY, "(ssa{sv})", &monitors);
  dbus_message_iter_open_container(&monitors, DBUS_TYPE_STRUCT, nullptr, &monitor);
  dbus_message_iter_append_basic(&monitor, DBUS_TYPE_STRING, &connector);
  dbus_message_iter_append_basic(&monitor, DBUS_TYPE_STRING, &mode);
  dbus_message_iter_open_container(&monitor, DBUS_TYPE_ARRAY, "{sv}", &props);
  dbus_message_iter_close_container(&monitor, &props);
  dbus_message_iter_close_container(&monitors, &monitor);
  dbus_message_iter_close_container(&one, &monitors);
  dbus_message_iter_close_container(&logical, &one);
  dbus_message_iter_close_container(&args, &logical);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &none);
  dbus_message_iter_close_container(&args, &none);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, m, 5000, &error);
  dbus_message_unref(m);
  const bool done = reply != nullptr && !dbus_error_is_set(&error);
  if (reply != nullptr) dbus_message_unref(reply);
  dbus_error_free(&error);
  return done;
}

// The child's life: connects to the bus, makes and starts a session, then
// reads "m dx dy" (a relative motion), "b code 0|1" (a button by its evdev
// code), "k code 0|1" (a key by its evdev code), "o connector mode" (that
// monitor alone) and answers each with 1 or 0.
[[noreturn]] inline void Serve(const std::string& address, int in, int out) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  std::string session;
  bool up = bus != nullptr && dbus_bus_register(bus, &error);
  // The service comes on the bus a moment after mutter's socket.
  for (int i = 0; up && session.empty() && i < 500; ++i) {
    if (!Call(bus, "/org/gnome/Mutter/RemoteDesktop", kService, "CreateSession", {}, &session))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  up = up && !session.empty() && Call(bus, session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", "Start", {});
  FILE* commands = ::fdopen(in, "r");
  const auto answer = [out](bool done) { (void)!::write(out, done ? "1\n" : "0\n", 2); };
  answer(up);
  char line[128];
  while (commands != nullptr && std::fgets(line, sizeof line, commands) != nullptr) {
    const char* iface = "org.gnome.Mutter.RemoteDesktop.Session";
    double dx = 0, dy = 0;
    int code = 0, pressed = 0;
    bool done = false;
    if (std::sscanf(line, "m %lf %lf", &dx, &dy) == 2) {
      done = Call(bus, session.c_str(), iface, "NotifyPointerMotionRelative",
                  {{DBUS_TYPE_DOUBLE, &dx}, {DBUS_TYPE_DOUBLE, &dy}});
    } else if (std::sscanf(line, "b %d %d", &code, &pressed) == 2) {
      const dbus_int32_t button = code;
      const dbus_bool_t down = pressed != 0;
      done = Call(bus, session.c_str(), iface, "NotifyPointerButton",
                  {{DBUS_TYPE_INT32, &button}, {DBUS_TYPE_BOOLEAN, &down}});
    } else if (char connector[32], mode[32]; std::sscanf(line, "o %31s %31s", connector, mode) == 2) {
      done = KeepOnlyMonitor(bus, connector, mode);
    } else if (std::sscanf(line, "k %d %d", &code, &pressed) == 2) {
      const dbus_uint32_t key = static_cast<dbus_uint32_t>(code);
      const dbus_bool_t down = pressed != 0;
      done = Call(bus, session.c_str(), iface, "NotifyKeyboardKeycode",
                  {{DBUS_TYPE_UINT32, &key}, {DBUS_TYPE_BOOLEAN, &down}});
    }
    answer(done);
  }
  ::_exit(0);
}

}  // namespace mutter_input

class Mutter {
 public:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;
  struct Size {
    int w, h;
  };

  explicit Mutter(std::vector<Size> monitors) : monitors_(std::move(monitors)) {
    for (const char* tool : {"/usr/bin/mutter", "/usr/bin/dbus-run-session", "/bin/sh"}) {
      if (::access(tool, X_OK) != 0) {
        missing_ = std::filesystem::path(tool).filename().string();
        return;
      }
    }
    const bool root = ::geteuid() == 0;
    char folder[] = "/tmp/varnosk-mutter-XXXXXX";
    if (::mkdtemp(folder) == nullptr || (root && ::chown(folder, kUser, kGroup) != 0) || ::chmod(folder, 0700) != 0) {
      missing_ = "a runtime folder for mutter";
      return;
    }
    dir_ = folder;
    // Two workspaces, not the ones GNOME's shell would make as they fill.
    std::error_code ec;
    const std::filesystem::path settings = dir_ + "/.config/glib-2.0/settings";
    std::filesystem::create_directories(settings, ec);
    {
      std::ofstream keyfile(settings / "keyfile");
      keyfile << "[org/gnome/mutter]\ndynamic-workspaces=false\n"
              << "[org/gnome/desktop/wm/preferences]\nnum-workspaces=2\n";
    }
    for (const std::string& p :
         {dir_ + "/.config", dir_ + "/.config/glib-2.0", settings.string(), (settings / "keyfile").string()})
      if (root && ::chown(p.c_str(), kUser, kGroup) != 0) missing_ = "mutter's settings";
    const std::string busFile = dir_ + "/bus";
    std::string run = "echo \"$DBUS_SESSION_BUS_ADDRESS\" >'" + busFile + ".part' && mv '" + busFile + ".part' '" +
                      busFile +
                      "' && exec /usr/bin/mutter --headless --wayland --no-x11 --wayland-display=" + WaylandDisplay();
    for (const Size& m : monitors_) run += " --virtual-monitor " + std::to_string(m.w) + "x" + std::to_string(m.h);
    pid_ = StartCompositor(dir_, "/usr/bin/dbus-run-session", {"--", "/bin/sh", "-c", run}, dir_ + "/log");
    for (int i = 0; i < 1500; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        missing_ = "mutter that starts (" + Log() + ")";
        return;
      }
      bus_ = ReadAll(busFile);
      while (!bus_.empty() && (bus_.back() == '\n' || bus_.back() == ' ')) bus_.pop_back();
      if (!bus_.empty() && std::filesystem::exists(dir_ + "/" + WaylandDisplay()) &&
          Log().find("Using Wayland display name") != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (bus_.empty()) {
      missing_ = "mutter that starts (" + Log() + ")";
      return;
    }
    // The seat has a keyboard from the service's first key on (a key sent
    // before a client has the keyboard's map is lost to it): Shift, here.
    if (!StartInput() || !Press(42)) missing_ = "mutter's remote-desktop service (" + Log() + ")";
  }
  Mutter(const Mutter&) = delete;
  Mutter& operator=(const Mutter&) = delete;
  ~Mutter() {
    if (toInput_ >= 0) ::close(toInput_);
    if (fromInput_ >= 0) ::close(fromInput_);
    if (input_ > 0) {
      ::kill(input_, SIGTERM);
      WaitFor(input_, std::chrono::milliseconds(5000));
    }
    EndCompositor(pid_, dir_);
  }

  const std::string& Missing() const { return missing_; }
  bool Ready() const { return missing_.empty(); }
  const std::string& RuntimeDir() const { return dir_; }
  static std::string WaylandDisplay() { return "wayland-1"; }
  std::string Log() const { return ReadAll(dir_ + "/log"); }
  // Each monitor's place in the layout.
  Rect MonitorRect(size_t i) const {
    int x = 0;
    for (size_t j = 0; j < i; ++j) x += monitors_[j].w;
    return {x, 0, monitors_[i].w, monitors_[i].h};
  }

  // The pointer to (x, y) of the layout. Mutter stops a motion that would
  // leave every monitor at the edge of the one the pointer is on: it goes to
  // the top-left corner of each monitor in turn, right to left, ending at
  // the layout's, then on from there.
  bool MovePointer(int x, int y) {
    for (size_t i = 0; i < monitors_.size(); ++i)
      if (!Send("m -100000 -100000") || !Send("m -1 0")) return false;
    // In short steps: a long one is taken as a fast motion, and sped up.
    for (int atX = 0, atY = 0; atX != x || atY != y;) {
      const int dx = std::clamp(x - atX, -8, 8), dy = std::clamp(y - atY, -8, 8);
      if (!Send("m " + std::to_string(dx) + " " + std::to_string(dy))) return false;
      atX += dx;
      atY += dy;
    }
    return true;
  }
  bool Click(int x, int y) {
    constexpr int kLeft = 272;  // BTN_LEFT
    return MovePointer(x, y) && Send("b " + std::to_string(kLeft) + " 1") && Send("b " + std::to_string(kLeft) + " 0");
  }
  // A key pressed and let go, by its evdev code (1 is Esc), with the
  // modifier held where one is named (125 is the Super key).
  bool Press(int code, int modifier = 0) {
    if (modifier != 0 && !Send("k " + std::to_string(modifier) + " 1")) return false;
    const bool pressed = Send("k " + std::to_string(code) + " 1") && Send("k " + std::to_string(code) + " 0");
    return (modifier == 0 || Send("k " + std::to_string(modifier) + " 0")) && pressed;
  }
  // The first monitor alone, the others turned off.
  bool KeepFirstMonitorOnly() {
    return Send("o Meta-0 " + std::to_string(monitors_[0].w) + "x" + std::to_string(monitors_[0].h) + "@60.000");
  }
  // The workspace in view, by mutter's keys (Super+Home the first,
  // Super+End the last).
  bool ShowWorkspace(bool first) { return Press(first ? 102 : 107, 125); }

 private:
  bool StartInput() {
    int down[2], up[2];
    if (::pipe2(down, O_CLOEXEC) != 0) return false;
    if (::pipe2(up, O_CLOEXEC) != 0) {
      ::close(down[0]), ::close(down[1]);
      return false;
    }
    const bool root = ::geteuid() == 0;
    const pid_t test = ::getpid();
    input_ = ::fork();
    if (input_ == 0) {
      if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)) ::_exit(126);
      if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != test) ::_exit(126);
      mutter_input::Serve(bus_, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    toInput_ = down[1];
    fromInput_ = up[0];
    return input_ > 0 && Answered();
  }
  bool Answered() {
    char said[2] = {0, 0};
    pollfd p{fromInput_, POLLIN, 0};
    return ::poll(&p, 1, 20000) == 1 && ::read(fromInput_, said, 2) == 2 && said[0] == '1';
  }
  bool Send(const std::string& command) {
    const std::string line = command + "\n";
    return toInput_ >= 0 && ::write(toInput_, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
           Answered();
  }

  std::vector<Size> monitors_;
  pid_t pid_ = -1, input_ = -1;
  int toInput_ = -1, fromInput_ = -1;
  std::string dir_, bus_, missing_;
};

}  // namespace test
