#include "sim_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output_place.h"
#include "platform/keys.h"
#include "platform/visible_text.h"

namespace sim {
namespace {

constexpr double kMaxFrameMs = 4294967296.0;      // 2^32 ms
constexpr double kMaxRunUs = 9007199254740992.0;  // 2^53 us, the doubles' exact integers
// Far beyond any script of keys, and small enough that no argument file can
// take the runner's memory.
constexpr uint64_t kMaxArgumentsFile = uint64_t{4} << 20;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

// "FRAME:REST": the frame number (1 or more) and what follows the first colon.
bool SplitFrame(std::string_view text, int* frame, std::string_view* rest) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  if (!ParseNumber(text.substr(0, colon), frame) || *frame < 1) return false;
  *rest = text.substr(colon + 1);
  return true;
}

// An argument as an error line shows it: spelled out as the error box spells a file's name, so
// that a line end or an escape sequence in it neither splits the line nor reaches the terminal.
std::string Shown(std::string_view argument) { return plat::VisibleName(argument); }

std::string CapText() {
  return std::to_string(kMaxArgumentsFile >> 20) + " MiB (" + std::to_string(kMaxArgumentsFile) + " bytes)";
}

// "" with the whole of a regular file appended to *text, else why it was not
// read: a folder, FIFO or device is refused (reading one would fail or wait),
// and so is a file over kMaxArgumentsFile, or over what the run's earlier
// argument files left of it (*used bytes), before any of it is read. The type
// is checked on what was opened (without waiting), not on a name that may
// change.
std::string ReadArgumentsFile(const std::string& path, uint64_t* used, std::string* text) {
  const std::string cannot = "cannot read " + Shown(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cannot + ": " + std::strerror(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return cannot + ": " + std::strerror(e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return cannot + (S_ISDIR(st.st_mode) ? ": it is a folder" : ": not a regular file");
  }
  const std::string tooLarge = cannot + ": an argument file holds at most " + CapText();
  const std::string tooMuch = cannot + ": the argument files of a run hold at most " + CapText() + " together";
  const uint64_t left = kMaxArgumentsFile - *used;
  auto refuse = [&](uint64_t size) {
    ::close(fd);
    return size > kMaxArgumentsFile ? tooLarge : tooMuch;
  };
  if (static_cast<uint64_t>(st.st_size) > left) return refuse(static_cast<uint64_t>(st.st_size));
  // A file that grows while it is read is refused at the cap all the same.
  char buffer[4096];
  uint64_t read = 0;
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    read += static_cast<uint64_t>(n);
    if (read > left) return refuse(read);
    text->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  *used += read;
  return error == 0 ? std::string() : cannot + ": " + std::strerror(error);
}

}  // namespace

std::vector<std::string> ArgumentsFromText(std::string_view text) {
  std::vector<std::string> args;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    args.emplace_back(line);
  }
  return args;
}

int ParseKeyName(std::string_view name) {
  const std::string key = Upper(name);
  if (key.empty()) return -1;
  struct Named {
    const char* name;
    int code;
  };
  static constexpr Named kNames[] = {
      {"RETURN", plat::kKeyReturn}, {"ENTER", plat::kKeyReturn},    {"ESCAPE", plat::kKeyEscape},
      {"ESC", plat::kKeyEscape},    {"SPACE", plat::kKeySpace},     {"LEFT", plat::kKeyLeft},
      {"RIGHT", plat::kKeyRight},   {"UP", plat::kKeyUp},           {"DOWN", plat::kKeyDown},
      {"SHIFT", plat::kKeyShift},   {"CONTROL", plat::kKeyControl}, {"CTRL", plat::kKeyControl},
  };
  for (const Named& n : kNames)
    if (key == n.name) return n.code;
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) return plat::KeyLetter(key[0]);
  if (key[0] == 'F' && key.size() >= 2) {
    int n = 0;
    if (ParseNumber(std::string_view(key).substr(1), &n) && n >= 1 && n <= 12) return plat::KeyF(n);
    return -1;
  }
  // A single digit is the digit key; longer numbers are virtual-key codes.
  if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]))) return plat::kKey0 + (key[0] - '0');
  int code = 0;
  if (ParseNumber(std::string_view(key), &code) && code >= 0 && code < plat::kKeyCount) return code;
  return -1;
}

std::string Usage() {
  return "usage: varnosk-sim --frames N [--dt-ms MS] [--seed S] [--key FRAME:KEY:down|up]...\n"
         "                   [--state FILE.json] [--frame FRAME:FILE.bmp]... [--trace FILE]\n"
         "                   [--audio FILE.wav] [--reached-rows FILE]\n"
         "                   [--answer-continue] [@ARGS-FILE]...\n"
         "       varnosk-sim --help | -h\n"
         "  Runs the game headless for N frames. Each --key event is delivered before\n"
         "  its frame, each --frame dump written after it; both must lie within N.\n"
         "  --state writes the state after the last frame as one JSON object: the frames\n"
         "  run (Frame), every field of the engine's and the game's state under its own\n"
         "  name, Transition, the eight Bosses, the message boxes shown (ErrorBoxCount,\n"
         "  ErrorBoxes, ErrorBoxTitles), the MIDI file playing (MidiFile, null for none),\n"
         "  every scene entered with its first frame (SceneLog) and the live slots of\n"
         "  each family (Live).\n"
         "  --trace writes one line per frame: frame, scene, score, lives, a digest of\n"
         "  each group of the game's state and, every 4th frame, of the screen.\n"
         "  --audio writes the mixed sound and music of the run as the sound device\n"
         "  would play it, in the game's output format; a run whose music cannot be made\n"
         "  (no soundfont or song could be read) fails it with status 1, and one longer\n"
         "  than a WAV file holds (4 GiB: --frames x --dt-ms past 6 h 45 min at 44,100 Hz)\n"
         "  is refused before the run.\n"
         "  --reached-rows writes the rows of the weapon tables that the run reaches\n"
         "  (hit or locked by), one per line with its count.\n"
         "  --answer-continue holds Y while the continue prompt is up.\n"
         "  A file is written once it is complete. FILE - is standard output, for one\n"
         "  output at most (./- names a file called -). A FIFO or a device (a terminal,\n"
         "  /dev/null) is written as the run makes it, and so is one reached through links\n"
         "  that are all the caller's or root's (/dev/stdout, a link to /proc/self/fd/N),\n"
         "  where the FIFO or device itself is the caller's or root's: another user's is\n"
         "  refused before the run. /dev/stdout, /dev/fd/N and /proc/self/fd/N are written\n"
         "  only where that descriptor is open for writing. Into a stream --audio's header\n"
         "  gives the length of all N frames; a run the game ends sooner is made up to it\n"
         "  with silence. Any other FILE is written beside its path and renamed over it: a\n"
         "  link or file there of another user's (one planted in /tmp, say) is replaced,\n"
         "  never written through. A new file takes the umask's mode; one that replaces\n"
         "  the caller's own keeps its permissions, less setuid, setgid, sticky.\n"
         "  Every output is checked before the first frame; the run stops with status 2\n"
         "  where one cannot be written: a folder, a socket, a block device, a missing or\n"
         "  unwritable folder, a folder on the way that is another user's link, another\n"
         "  user's entry in a sticky folder, a closed standard output for -. A write that\n"
         "  fails during the run (a reader gone, | head; a full disk) fails that output\n"
         "  alone, with its line and status 1; a run left with nothing to write ends\n"
         "  there. Two outputs that would end in one file (x and ./x, - and /dev/stdout)\n"
         "  are refused before the run (/dev/null takes any number).\n"
         "  Each path is resolved once, before the run, a folder and a link at a time, and\n"
         "  each output is written to what stood there then: nothing another user does\n"
         "  during the run (swapping a folder, a link, a FIFO or a file) makes an output\n"
         "  land where they chose.\n"
         "  No end of a run short of SIGKILL leaves a temporary file: a file-size limit,\n"
         "  a full disk, and each of SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,\n"
         "  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT, the real-time\n"
         "  signals and the crash signals SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,\n"
         "  SIGTRAP and SIGSYS, once or many times: the run then ends by that signal. One\n"
         "  ignored by whoever started the run stays ignored, and one that a library loaded\n"
         "  before the run handles (a profiler's SIGPROF) is left to it. SIGPIPE and\n"
         "  SIGXFSZ are ignored: each is that output's write error.\n"
         "  @ARGS-FILE reads more arguments from a file, one per line ('#' comments);\n"
         "  the argument files of a run hold at most 4 MiB together. An option of one\n"
         "  value is given once; one from an @ARGS-FILE may be given again after it, and\n"
         "  that one holds.\n"
         "  Frames count from 1. KEY: RETURN, ESCAPE, SPACE, F1..F12, LEFT, RIGHT, UP, DOWN,\n"
         "  SHIFT, CONTROL, A..Z, 0..9, or a virtual-key code of two or more digits.\n"
         "  --dt-ms defaults to 1000/60, --seed to 1.\n";
}

bool ParseArguments(const std::vector<std::string>& given, Options* options, std::string* error) {
  // Argument files are read in place, once: an argument file's own "@" lines
  // are arguments like any other.
  std::vector<std::string> args;
  std::vector<int> sources;    // where each argument came from: 0 the command line, k the k-th file
  uint64_t argumentBytes = 0;  // one cap for all of them: "@F @F @F" reads F three times
  int files = 0;
  for (const std::string& arg : given) {
    if (arg.size() < 2 || arg[0] != '@') {
      args.push_back(arg);
      sources.push_back(0);
      continue;
    }
    std::string text;
    if (std::string why = ReadArgumentsFile(arg.substr(1), &argumentBytes, &text); !why.empty()) {
      *error = std::move(why);
      return false;
    }
    ++files;
    for (std::string& a : ArgumentsFromText(text)) {
      args.push_back(std::move(a));
      sources.push_back(files);
    }
  }
  bool framesGiven = false;
  // The options that take one value, where each was given (its source and value): one from an
  // argument file may be given again after it, which then holds (a recorded run's file with
  // fewer frames, say); one given twice in one place, or again after the command line's, is
  // refused, since only one of the two could hold.
  struct Given {
    int source;
    std::string value;
  };
  std::vector<std::pair<std::string, Given>> single;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    const int source = sources[i];
    if (flag == "--help" || flag == "-h") {
      options->help = true;
      return true;
    }
    if (flag == "--answer-continue") {
      options->answerContinue = true;
      continue;
    }
    // An unknown option is named as such, whether or not a value follows it.
    static constexpr std::string_view kValued[] = {"--frames", "--dt-ms", "--seed",  "--key",         "--state",
                                                   "--frame",  "--trace", "--audio", "--reached-rows"};
    if (std::find(std::begin(kValued), std::end(kValued), flag) == std::end(kValued)) {
      *error = "unknown option: " + Shown(flag);
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = flag + " needs a value";
      return false;
    }
    const std::string_view value = args[++i];
    if (flag != "--key" && flag != "--frame") {
      const auto earlier = std::find_if(single.begin(), single.end(), [&](const auto& s) { return s.first == flag; });
      if (earlier != single.end() && (earlier->second.source == 0 || earlier->second.source == source)) {
        *error = flag + " is given twice (" + Shown(earlier->second.value) + " and " + Shown(value) +
                 "): it takes one value";
        return false;
      }
      if (earlier != single.end())
        earlier->second = {source, std::string(value)};
      else
        single.push_back({flag, {source, std::string(value)}});
    }
    if (flag == "--frames") {
      if (!ParseNumber(value, &options->frames) || options->frames < 0) {
        *error = "bad frame count: " + Shown(value);
        return false;
      }
      framesGiven = true;
    } else if (flag == "--dt-ms") {
      double dt = 0;
      // The game measures a frame on a 32-bit millisecond clock: a longer frame would wrap.
      if (!ParseNumber(value, &dt) || !std::isfinite(dt) || dt < 0 || dt >= kMaxFrameMs) {
        *error = "bad frame time: " + Shown(value);
        return false;
      }
      options->dtMs = dt;
    } else if (flag == "--seed") {
      uint32_t seed = 0;
      if (!ParseNumber(value, &seed)) {
        *error = "bad seed: " + Shown(value);
        return false;
      }
      options->seed = seed;
    } else if (flag == "--key") {
      KeyEvent event;
      std::string_view rest;
      const size_t lastColon = value.rfind(':');
      if (!SplitFrame(value, &event.frame, &rest) || lastColon == std::string_view::npos ||
          lastColon <= value.find(':')) {
        *error = "bad key event (FRAME:KEY:down|up): " + Shown(value);
        return false;
      }
      const std::string_view keyName = rest.substr(0, rest.rfind(':'));
      const std::string action = Upper(rest.substr(rest.rfind(':') + 1));
      event.key = ParseKeyName(keyName);
      if (event.key < 0 || (action != "DOWN" && action != "UP")) {
        *error = "bad key event (FRAME:KEY:down|up): " + Shown(value);
        return false;
      }
      event.down = action == "DOWN";
      options->keys.push_back(event);
    } else if (flag == "--state") {
      options->statePath = std::string(value);
    } else if (flag == "--trace") {
      options->tracePath = std::string(value);
    } else if (flag == "--audio") {
      options->audioPath = std::string(value);
    } else if (flag == "--reached-rows") {
      options->reachedRowsPath = std::string(value);
    } else if (flag == "--frame") {
      FrameDump dump;
      std::string_view path;
      if (!SplitFrame(value, &dump.frame, &path) || path.empty()) {
        *error = "bad frame dump (FRAME:FILE.bmp): " + Shown(value);
        return false;
      }
      dump.path = std::string(path);
      options->frameDumps.push_back(dump);
    }
  }
  if (!framesGiven) {
    *error = "--frames is required";
    return false;
  }
  // Frame times are summed on a microsecond clock that must stay exact to the last frame.
  if (static_cast<double>(options->frames) * options->dtMs * 1000.0 > kMaxRunUs) {
    *error = "the run of " + std::to_string(options->frames) + " frames at " + std::to_string(options->dtMs) +
             " ms is too long for the clock";
    return false;
  }
  // An event the run never reaches would be dropped without a word.
  const std::string past = " is past --frames " + std::to_string(options->frames);
  for (const KeyEvent& e : options->keys)
    if (e.frame > options->frames) {
      *error = "the key event at frame " + std::to_string(e.frame) + past;
      return false;
    }
  for (const FrameDump& d : options->frameDumps)
    if (d.frame > options->frames) {
      *error = "the frame dump at frame " + std::to_string(d.frame) + past;
      return false;
    }
  // Two outputs in standard output would run into each other.
  std::vector<std::string> toStandardOutput;
  const std::pair<const char*, const std::string*> named[] = {{"--state", &options->statePath},
                                                              {"--trace", &options->tracePath},
                                                              {"--audio", &options->audioPath},
                                                              {"--reached-rows", &options->reachedRowsPath}};
  for (const auto& [flag, path] : named)
    if (*path == kStandardOutput) toStandardOutput.push_back(flag);
  for (const FrameDump& d : options->frameDumps)
    if (d.path == kStandardOutput) toStandardOutput.push_back("--frame " + std::to_string(d.frame));
  if (toStandardOutput.size() > 1) {
    *error = toStandardOutput[0] + " and " + toStandardOutput[1] +
             " both name standard output (-); one output at most goes there";
    return false;
  }
  return true;
}

}  // namespace sim
