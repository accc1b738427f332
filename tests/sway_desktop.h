// A private Wayland desktop for the tests that start the game: a headless
// sway (with its Xwayland, or without one), what it says of its windows, its
// output's picture, and a keyboard and mouse on its seat.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "game_process.h"
#include "private_network.h"
#include "virtual_seat.h"

namespace test {

// A JSON value, as swaymsg prints its answers.
struct Json {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  const Json& operator[](const std::string& key) const {
    static const Json kNone;
    const auto it = members.find(key);
    return it == members.end() ? kNone : it->second;
  }
  long long Int() const { return static_cast<long long>(number); }
};

// Reads one JSON text; nesting deeper than any answer of sway's is refused.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}
  std::optional<Json> Read() {
    Json root;
    if (!Value(root, 0)) return std::nullopt;
    Space();
    if (at_ != text_.size()) return std::nullopt;
    return root;
  }

 private:
  bool More() const { return at_ < text_.size(); }
  void Space() {
    while (More() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    Space();
    if (!More() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    for (; More() && text_[at_] != '"'; ++at_) {
      if (text_[at_] != '\\') {
        out += text_[at_];
        continue;
      }
      if (++at_ >= text_.size()) return false;
      switch (const char c = text_[at_]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 >= text_.size()) return false;
          const unsigned long code = std::strtoul(std::string(text_.substr(at_ + 1, 4)).c_str(), nullptr, 16);
          // Names are compared as ASCII here; another character keeps a mark.
          out += code < 0x80 ? static_cast<char>(code) : '?';
          at_ += 4;
          break;
        }
        default: out += c;
      }
    }
    return More() && text_[at_++] == '"';
  }
  // A list of values or members up to its closing bracket.
  template <class One>
  bool List(char close, One one) {
    if (Take(close)) return true;
    do {
      if (!one()) return false;
    } while (Take(','));
    return Take(close);
  }
  bool Value(Json& v, int depth) {
    if (depth > 64) return false;
    Space();
    if (!More()) return false;
    if (Take('{')) {
      v.type = Json::Type::kObject;
      return List('}', [&] {
        std::string key;
        Space();
        return String(key) && Take(':') && Value(v.members[key], depth + 1);
      });
    }
    if (Take('[')) {
      v.type = Json::Type::kArray;
      return List(']', [&] { return Value(v.items.emplace_back(), depth + 1); });
    }
    if (text_[at_] == '"') {
      v.type = Json::Type::kString;
      return String(v.text);
    }
    if (Word("true") || Word("false")) {
      v.type = Json::Type::kBool;
      v.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return true;
    }
    if (Word("null")) return true;
    const std::string rest(text_.substr(at_, 40));
    char* end = nullptr;
    v.number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    v.type = Json::Type::kNumber;
    at_ += static_cast<size_t>(end - rest.c_str());
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
};

inline std::optional<Json> ParseJson(std::string_view text) { return JsonReader(text).Read(); }

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// A window (a "view") as sway's tree lists it.
struct SwayView {
  long long id = 0;
  pid_t pid = 0;
  std::string name, appId, shell;  // shell: "xdg_shell" or "xwayland"
  std::string output, workspace;
  int fullscreenMode = 0;  // 0 none, 1 on its output, 2 over the whole layout
  Rect rect;
  bool focused = false, visible = false;
};

// A picture of the output, as 0xRRGGBB pixels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? rgb[size_t(y) * w + x] : 0xFF000000u; }
};

// A binary PPM (P6, 8 bits a channel), as grim writes one.
inline std::optional<Picture> ParsePpm(const std::string& d) {
  size_t at = 0;
  const auto field = [&]() -> long {
    for (;;) {
      while (at < d.size() && std::isspace(static_cast<unsigned char>(d[at]))) ++at;
      if (at < d.size() && d[at] == '#') {
        while (at < d.size() && d[at] != '\n') ++at;
        continue;
      }
      break;
    }
    long n = 0;
    const size_t from = at;
    while (at < d.size() && std::isdigit(static_cast<unsigned char>(d[at])) && at - from < 6)
      n = n * 10 + (d[at++] - '0');
    return at == from ? -1 : n;
  };
  if (d.compare(0, 2, "P6") != 0) return std::nullopt;
  at = 2;
  const long w = field(), h = field(), max = field();
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || max != 255 || at >= d.size()) return std::nullopt;
  ++at;  // the one white-space character after the maximum
  if (d.size() - at < size_t(w) * size_t(h) * 3) return std::nullopt;
  Picture p;
  p.w = static_cast<int>(w);
  p.h = static_cast<int>(h);
  p.rgb.resize(size_t(w) * size_t(h));
  for (size_t i = 0; i < p.rgb.size(); ++i, at += 3)
    p.rgb[i] = uint32_t(uint8_t(d[at])) << 16 | uint32_t(uint8_t(d[at + 1])) << 8 | uint8_t(d[at + 2]);
  return p;
}

// A wlroots compositor on its headless back end (the pixman renderer, no
// input devices but the tests' own), run as the unprivileged user nobody
// where the test is root's (sway and cage refuse root), with the runtime
// folder dir (nobody's) and its log there: the child's pid, or -1.
inline pid_t StartCompositor(const std::string& dir, const char* program, const std::vector<std::string>& args,
                             const std::string& log) {
  constexpr uid_t kUser = 65534;
  constexpr gid_t kGroup = 65534;
  const bool root = ::geteuid() == 0;
  const pid_t test = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Its Xwayland's display number must be unique on the machine, as
    // the X servers' numbers of the other tests are.
    ReturnToOriginalNetwork();
    ::setsid();
    const int null = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)) ::_exit(126);
    // It ends with the test, also where the test is killed (the change of
    // user has cleared any earlier such wish).
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != test) ::_exit(126);
    const std::string home = "HOME=" + dir, runtime = "XDG_RUNTIME_DIR=" + dir;
    const char* env[] = {home.c_str(),
                         runtime.c_str(),
                         "WLR_BACKENDS=headless",
                         "WLR_RENDERER=pixman",
                         "WLR_LIBINPUT_NO_DEVICES=1",
                         "PATH=/usr/bin:/bin",
                         nullptr};
    std::vector<const char*> argv = {program};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    ::execve(program, const_cast<char* const*>(argv.data()), const_cast<char* const*>(env));
    ::_exit(127);
  }
  return pid;
}

// Ends what StartCompositor started, and what it started in turn
// (Xwayland, the windows a test opened: they left its process tree, but
// each still has its runtime folder), and removes that folder.
inline void EndCompositor(pid_t pid, const std::string& dir) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    WaitFor(pid, std::chrono::milliseconds(5000));
  }
  if (dir.empty()) return;
  for (const std::filesystem::path& p : EntriesOf("/proc")) {
    const std::string name = p.filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    const std::string env = ReadAll(p / "environ");
    if (env.find("XDG_RUNTIME_DIR=" + dir + '\0') != std::string::npos) ::kill(std::stoi(name), SIGKILL);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Sway on its headless back end with one output of width by height, run as
// the unprivileged user nobody where the test is root's (sway refuses root)
// with a runtime folder of its own, its configuration only, and its Xwayland
// when asked for: started at once, letting the test's user (the game's) in,
// its display number written where the test reads it. Absent where a tool
// is not installed or sway does not start: Missing() names what is missing.
class Sway {
 public:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;

  explicit Sway(bool xwayland = true, int width = 1920, int height = 1080) : width_(width), height_(height) {
    std::vector<const char*> tools = {"/usr/bin/sway", "/usr/bin/swaymsg", "/usr/bin/grim"};
    if (xwayland) {
      tools.push_back("/usr/bin/Xwayland");
      tools.push_back("/usr/bin/xhost");
    }
    for (const char* tool : tools) {
      if (::access(tool, X_OK) != 0) {
        missing_ = std::filesystem::path(tool).filename().string();
        return;
      }
    }
    const bool root = ::geteuid() == 0;
    char folder[] = "/tmp/varnosk-sway-XXXXXX";
    if (::mkdtemp(folder) == nullptr || (root && ::chown(folder, kUser, kGroup) != 0) || ::chmod(folder, 0700) != 0) {
      missing_ = "a runtime folder for sway";
      return;
    }
    dir_ = folder;
    // Xwayland makes its socket folder where none is; as nobody's it would
    // shut out every other user's X server, so it is made as the system does.
    if (xwayland && ::mkdir("/tmp/.X11-unix", 01777) == 0) ::chmod("/tmp/.X11-unix", 01777);
    const std::string config = dir_ + "/config", displayFile = dir_ + "/display";
    {
      std::ofstream c(config);
      c << "output HEADLESS-1 resolution " << width << "x" << height << "\n";
      // A key is held for as long as a test waits, on a loaded machine
      // longer than a repeat's 600 ms: a repeat would reach the game after
      // the press the test meant (an Esc that answered a box, then ended it).
      c << "input type:keyboard repeat_delay 60000\n";
      if (xwayland) {
        c << "xwayland force\n"
          << "exec xhost +si:localuser:" << UserName() << " >/dev/null 2>&1 && echo $DISPLAY >" << displayFile
          << ".part && mv " << displayFile << ".part " << displayFile << "\n";
      } else {
        c << "xwayland disable\n";
      }
    }
    const std::string log = dir_ + "/log";
    pid_ = StartCompositor(dir_, "/usr/bin/sway", {"-c", config}, log);
    // Ready once it answers on its socket, and (with Xwayland) once its
    // Xwayland lets the test's user in.
    for (int i = 0; i < 1500 && missing_.empty(); ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        missing_ = "sway that starts (" + ReadAll(log) + ")";
        break;
      }
      if (ipc_.empty()) {
        for (const std::filesystem::path& e : EntriesOf(dir_))
          if (e.filename().string().rfind("sway-ipc.", 0) == 0) ipc_ = e.string();
      }
      if (!ipc_.empty() && (!xwayland || !(display_ = Trimmed(ReadAll(displayFile))).empty()) &&
          Msg("-t get_version").find("\"major\"") != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (missing_.empty() && (ipc_.empty() || (xwayland && display_.empty())))
      missing_ = xwayland ? "sway with an Xwayland that starts" : "sway that starts";
    if (!missing_.empty()) return;
    seat_ = std::make_unique<VirtualSeat>(dir_ + "/" + WaylandDisplay(), width, height);
    if (!seat_->Ready()) {
      missing_ = seat_->Missing();
    } else if (!seat_->Rest()) {
      missing_ = "a virtual pointer that moves";
    }
  }
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;
  ~Sway() {
    seat_.reset();
    if (pid_ > 0) ::kill(pid_, SIGCONT);
    EndCompositor(pid_, dir_);
  }
  // Stops sway (SIGSTOP) or lets it go on: a compositor that answers
  // nothing for a while. True when the signal went.
  bool Pause(bool paused) { return pid_ > 0 && ::kill(pid_, paused ? SIGSTOP : SIGCONT) == 0; }

  const std::string& Missing() const { return missing_; }
  bool Ready() const { return missing_.empty(); }
  // The environment a client of this desktop has: its runtime folder and
  // Wayland socket, and its Xwayland's display (empty without one).
  const std::string& RuntimeDir() const { return dir_; }
  static std::string WaylandDisplay() { return "wayland-1"; }
  const std::string& XDisplay() const { return display_; }
  Rect OutputRect() const { return {0, 0, width_, height_}; }
  // Where the pointer may show in the output's picture while it rests.
  Rect PointerRest() const { return {width_ - 48, height_ - 48, 48, 48}; }
  VirtualSeat& Seat() { return *seat_; }
  // What the desktop keeps as its log (sway's own lines), for a report.
  std::string Log() const { return ReadAll(dir_ + "/log"); }

  // What swaymsg answers to the arguments (shell words).
  std::string Msg(const std::string& args) const {
    return Output("/usr/bin/swaymsg -s '" + ipc_ + "' " + args + " 2>&1");
  }
  // A command for sway (a criteria and a command, such as "[pid=5] focus"):
  // true when sway says it was done.
  bool Command(const std::string& command) const {
    return Msg("-- '" + command + "'").find("\"success\": true") != std::string::npos;
  }
  // Every window, in the tree's order (tiled ones, then floating ones, of
  // each workspace).
  std::vector<SwayView> Views() const {
    std::vector<SwayView> views;
    const std::optional<Json> tree = ParseJson(Msg("-t get_tree"));
    if (tree) Collect(*tree, "", "", views);
    return views;
  }
  std::optional<SwayView> ViewOf(pid_t pid) const {
    for (const SwayView& v : Views())
      if (v.pid == pid) return v;
    return std::nullopt;
  }
  // The output's picture as the compositor shows it (without the pointer),
  // in the output's pixels; of the one output named, where it is named.
  std::optional<Picture> Shot(const std::string& output = "") const {
    return ParsePpm(Output("XDG_RUNTIME_DIR='" + dir_ + "' WAYLAND_DISPLAY=" + WaylandDisplay() + " /usr/bin/grim " +
                           (output.empty() ? "" : "-o '" + output + "' ") + "-s " + scale_ + " -t ppm - 2>/dev/null"));
  }
  // The first output at the scale ("2", "1.5"): its pixels stay the same,
  // the layout's units grow. The pictures stay in the output's pixels
  // (grim would otherwise draw them at the integer scale sway tells its
  // clients, 2 for 1.5). True once sway has it so.
  bool ScaleFirstOutput(const std::string& scale) {
    if (!Command("output " + FirstOutput() + " scale " + scale)) return false;
    scale_ = scale;
    const int wide = static_cast<int>(width_ / std::strtod(scale.c_str(), nullptr) + 0.5);
    for (int i = 0; i < 250; ++i) {
      const std::optional<Rect> r = OutputRectOf(FirstOutput());
      if (r && r->w == wide) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The first output's name, and a second headless output of width by
  // height beside it on the right: its name, empty when sway made none.
  static std::string FirstOutput() { return "HEADLESS-1"; }
  std::string AddOutput(int width, int height) {
    std::vector<std::string> before;
    for (const auto& [name, rect] : Outputs()) before.push_back(name);
    if (Msg("create_output").find("\"success\": true") == std::string::npos) return "";
    std::string added;
    for (int i = 0; i < 250 && added.empty(); ++i) {
      for (const auto& [name, rect] : Outputs())
        if (std::find(before.begin(), before.end(), name) == before.end()) added = name;
      if (added.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (added.empty() || !Command("output " + added + " resolution " + std::to_string(width) + "x" +
                                  std::to_string(height) + " position " + std::to_string(width_) + " 0"))
      return "";
    return added;
  }
  // Each output by name, with its place and size in the layout (logical
  // units: an output at scale 2 is half its pixels wide there).
  std::vector<std::pair<std::string, Rect>> Outputs() const {
    std::vector<std::pair<std::string, Rect>> outputs;
    if (const std::optional<Json> list = ParseJson(Msg("-t get_outputs"))) {
      for (const Json& o : list->items) {
        const Json& r = o["rect"];
        outputs.emplace_back(o["name"].text,
                             Rect{static_cast<int>(r["x"].Int()), static_cast<int>(r["y"].Int()),
                                  static_cast<int>(r["width"].Int()), static_cast<int>(r["height"].Int())});
      }
    }
    return outputs;
  }
  std::optional<Rect> OutputRectOf(const std::string& name) const {
    for (const auto& [n, rect] : Outputs())
      if (n == name) return rect;
    return std::nullopt;
  }
  // The name of the output with the focus.
  std::string FocusedOutput() const {
    if (const std::optional<Json> list = ParseJson(Msg("-t get_outputs")))
      for (const Json& o : list->items)
        if (o["focused"].boolean) return o["name"].text;
    return "";
  }

 private:
  static std::string UserName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr ? user->pw_name : "#" + std::to_string(::geteuid());
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
  }
  static void Collect(const Json& node, const std::string& output, const std::string& workspace,
                      std::vector<SwayView>& views) {
    const std::string type = node["type"].text;
    const std::string here = type == "workspace" ? node["name"].text : workspace;
    const std::string on = type == "output" ? node["name"].text : output;
    if ((type == "con" || type == "floating_con") && node["pid"].type == Json::Type::kNumber) {
      SwayView v;
      v.id = node["id"].Int();
      v.pid = static_cast<pid_t>(node["pid"].Int());
      v.name = node["name"].text;
      v.appId = node["app_id"].text;
      v.shell = node["shell"].text;
      v.output = on;
      v.workspace = here;
      v.fullscreenMode = static_cast<int>(node["fullscreen_mode"].Int());
      const Json& r = node["rect"];
      v.rect = {static_cast<int>(r["x"].Int()), static_cast<int>(r["y"].Int()), static_cast<int>(r["width"].Int()),
                static_cast<int>(r["height"].Int())};
      v.focused = node["focused"].boolean;
      v.visible = node["visible"].boolean;
      views.push_back(v);
    }
    for (const char* list : {"nodes", "floating_nodes"})
      for (const Json& child : node[list].items) Collect(child, on, here, views);
  }

  int width_, height_;
  pid_t pid_ = -1;
  std::string dir_, ipc_, display_, missing_;
  std::string scale_ = "1";
  std::unique_ptr<VirtualSeat> seat_;
};

}  // namespace test
