// varnosk-sim as others script it: run from the program folder, it writes the
// state as JSON and the chosen frames as BMP files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace {

class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-sim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int Run(const std::string& args) {
    // The runner lies beside the test binary.
    const std::string command = plat::ProgramFolder() + "varnosk-sim " + args + " 2>" + (dir_ / "stderr.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(SimCli, MenusToTheFirstStageWithStateAndFrames) {
  const std::string state = (dir_ / "state.json").string();
  const std::string bmp = (dir_ / "title.bmp").string();
  ASSERT_EQ(Run("--frames 40 --seed 3 --key 2:RETURN:down --key 3:RETURN:up --key 10:F5:down "
                "--key 11:F5:up --key 20:SPACE:down --key 21:SPACE:up --key 30:F1:down --key 31:F1:up "
                "--state " +
                state + " --frame 1:" + bmp),
            0)
      << Read(dir_ / "stderr.txt");
  const std::string json = Read(state);
  for (const char* field :
       {"\"SceneId\":2", "\"PrevSceneId\":2", "\"Lives\":111", "\"BombStock\":5", "\"HighScore\":500", "\"ShipType\":1",
        "\"StreakBackground\":1", "\"Frame\":40", "\"ErrorBoxCount\":0", "\"MidiFile\":\"VRK1.MID\"",
        "\"Transition\":", "\"Type\":3", "\"PlayerX\":290", "\"FrameDelta\":0.0"})
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  const std::string picture = Read(bmp);
  ASSERT_GT(picture.size(), 640u * 480u * 2u);
  EXPECT_EQ(picture.substr(0, 2), "BM");
}

TEST_F(SimCli, SceneLogAndLiveSlots) {
  const std::string state = (dir_ / "state.json").string();
  // Z held from the level select on: the stage's controls see it once the wipe is over.
  ASSERT_EQ(Run("--frames 80 --key 2:RETURN:down --key 3:RETURN:up --key 10:F5:down --key 11:F5:up "
                "--key 30:F1:down --key 31:F1:up --key 31:Z:down --state " +
                state),
            0)
      << Read(dir_ / "stderr.txt");
  const std::string json = Read(state);
  EXPECT_NE(json.find("\"SceneLog\":[{\n\"Scene\":1,\n\"Frame\":1},{\n\"Scene\":12,\n\"Frame\":3},"
                      "{\n\"Scene\":11,\n\"Frame\":11},{\n\"Scene\":2,\n\"Frame\":31}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Live\":{"), std::string::npos) << json;
  EXPECT_EQ(json.find("\"PlayerShots\":0"), std::string::npos) << "the held Z fires\n" << json;
  EXPECT_NE(json.find("\"BombBlasts\":0"), std::string::npos) << json;
}

TEST_F(SimCli, FrameTimeSetsTheDelta) {
  const std::string state = (dir_ / "s.json").string();
  ASSERT_EQ(Run("--frames 3 --dt-ms 125 --state " + state), 0);
  EXPECT_NE(Read(state).find("\"FrameDelta\":0.125"), std::string::npos) << Read(state);
}

TEST_F(SimCli, EscapeEndsTheRunAndTheStateStillComes) {
  const std::string state = (dir_ / "s.json").string();
  ASSERT_EQ(Run("--frames 100 --key 5:ESCAPE:down --state " + state), 0);
  const std::string json = Read(state);
  EXPECT_NE(json.find("\"CloseState\":2"), std::string::npos) << json;
  EXPECT_EQ(json.find("\"Frame\":100"), std::string::npos);
}

// A bad argument is its line and one more that points at --help, never the whole usage (which
// would scroll the line away), and status 2.
TEST_F(SimCli, BadArgumentsSayTheErrorAndPointAtTheHelp) {
  struct Case {
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"--frames", "--frames needs a value"},
      {"--frames 1 --key 1:NOKEY:down", "bad key event (FRAME:KEY:down|up): 1:NOKEY:down"},
      {"--frames 3 --key 5:Z:down", "the key event at frame 5 is past --frames 3"},
      {"--frames 1 --state - --frame 1:- >/dev/null",
       "--state and --frame 1 both name standard output (-); one output at most goes there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(Read(dir_ / "stderr.txt"),
              std::string("varnosk-sim: ") + c.error + "\nTry 'varnosk-sim --help' for more information.\n");
  }
}

TEST_F(SimCli, HelpPrintsTheUsageAndSucceeds) {
  for (const char* flag : {"--help", "-h"}) {
    const std::string out = (dir_ / "stdout.txt").string();
    EXPECT_EQ(Run(std::string(flag) + " >" + out), 0) << flag;
    EXPECT_EQ(Read(out).rfind("usage: varnosk-sim", 0), 0u) << flag << ": " << Read(out);
  }
}

// The runner's own trace file is the one the golden test compares with.
TEST_F(SimCli, TraceFileMatchesTheGoldenTraceLineForLine) {
  const std::string golden = std::string(VARNOSK_GOLDEN_DIR) + "/ship1-chain-125ms";
  const std::string trace = (dir_ / "run.trace").string();
  ASSERT_EQ(Run("@" + golden + ".args --frames 300 --trace " + trace), 0) << Read(dir_ / "stderr.txt");
  const std::string expected = Read(golden + ".trace");
  size_t end = 0;
  for (int line = 0; line <= 300 && end != std::string::npos; ++line) end = expected.find('\n', end) + 1;
  EXPECT_EQ(Read(trace), expected.substr(0, end));
}

// The WAV file --audio writes: 16-bit PCM samples of a canonical 44-byte header.
struct Capture {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};
Capture ReadCapture(const std::string& bytes) {
  Capture c;
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
      bytes.compare(36, 4, "data") != 0 || le(4, 4) + 8 != bytes.size() || le(40, 4) + 44 != bytes.size() ||
      le(20, 2) != 1)
    return c;
  c.channels = static_cast<int>(le(22, 2));
  c.rate = static_cast<int>(le(24, 4));
  c.bits = static_cast<int>(le(34, 2));
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) c.samples.push_back(static_cast<int16_t>(le(at, 2)));
  return c;
}

// A busy moment of the first stage at 60 frames a second: the stream fired into the waves, a bomb
// (whose blasts restart every buffer of the explosion in one frame), then missiles.
TEST_F(SimCli, AudioOfABusyMomentStaysBelowFullScaleOverTheMusic) {
  const std::string menus =
      "--frames 600 --key 2:RETURN:down --key 3:RETURN:up --key 10:F5:down --key 11:F5:up "
      "--key 30:F1:down --key 31:F1:up ";
  const std::string wav = (dir_ / "busy.wav").string(), state = (dir_ / "busy.json").string();
  ASSERT_EQ(Run(menus +
                "--key 40:Z:down --key 300:X:down --key 302:X:up --key 400:X:down --key 402:X:up "
                "--key 450:Z:up --key 460:X:down --key 540:X:up --audio " +
                wav + " --state " + state),
            0)
      << Read(dir_ / "stderr.txt");
  const std::string json = Read(state);
  EXPECT_NE(json.find("\"BombStock\":4"), std::string::npos) << json;
  EXPECT_EQ(json.find("\"Score\":0,"), std::string::npos) << "nothing was hit\n" << json;
  const Capture busy = ReadCapture(Read(wav));
  // The game's output format, for exactly the run's 10 seconds.
  ASSERT_EQ(busy.channels, 2);
  EXPECT_EQ(busy.rate, 44100);
  EXPECT_EQ(busy.bits, 16);
  ASSERT_EQ(busy.samples.size(), 600u * 735u * 2u);
  // Second by second from the stage's start, hardly a sample at full scale.
  const size_t second = 44100 * 2;
  int loudest = 0;
  for (size_t from = second; from + second <= busy.samples.size(); from += second) {
    size_t full = 0;
    for (size_t i = from; i < from + second; ++i) {
      full += busy.samples[i] == 32767 || busy.samples[i] == -32768;
      loudest = std::max(loudest, std::abs(int{busy.samples[i]}));
    }
    EXPECT_LE(full * 1000, second) << "second " << from / second << ": " << full << " samples at full scale";
  }
  EXPECT_GT(loudest, 16000) << "the explosions are hardly heard";

  // The same stage with no shot fired: its music is clearly heard in every second after the
  // intro (seconds 6 to 9 of the run; the one explosion of this run is earlier), and above the
  // floor from its third second on (the stage starts half a second into the run).
  const std::string calm = (dir_ / "calm.wav").string();
  ASSERT_EQ(Run(menus + "--audio " + calm), 0) << Read(dir_ / "stderr.txt");
  const Capture music = ReadCapture(Read(calm));
  ASSERT_EQ(music.samples.size(), busy.samples.size());
  for (size_t from = 6 * second; from < 10 * second; from += second) {
    int peak = 0;
    for (size_t i = from; i < from + second; ++i) peak = std::max(peak, std::abs(int{music.samples[i]}));
    EXPECT_GT(peak, 3000) << "second " << from / second;
  }
  for (size_t from = 4 * second; from < 10 * second; from += second) {
    int peak = 0;
    for (size_t i = from; i < from + second; ++i) peak = std::max(peak, std::abs(int{music.samples[i]}));
    EXPECT_GT(peak, 1500) << "second " << from / second;
  }

  // The music runs alike in both runs, so the busy run less the calm one is the effects alone. In
  // every second that carries them (the bombs' among them), the music of that second stands
  // within 10 dB of them; and the mix of either run stays centred on zero.
  auto rms = [&](auto sample, size_t from) {
    double sum = 0;
    for (size_t i = from; i < from + second; ++i) sum += double(sample(i)) * sample(i);
    return std::sqrt(sum / double(second));
  };
  int busySeconds = 0;
  for (size_t from = second; from < 10 * second; from += second) {
    const double effects = rms([&](size_t i) { return int{busy.samples[i]} - int{music.samples[i]}; }, from);
    const double tune = rms([&](size_t i) { return int{music.samples[i]}; }, from);
    if (effects < 300) continue;
    ++busySeconds;
    EXPECT_LE(std::fabs(20 * std::log10(effects / tune)), 10.0)
        << "second " << from / second << ": effects at " << effects << ", music at " << tune;
  }
  EXPECT_GE(busySeconds, 2);
  for (const Capture* run : {&busy, &music})
    for (size_t from = 0; from < run->samples.size(); from += second) {
      double sum = 0;
      for (size_t i = from; i < from + second; ++i) sum += run->samples[i];
      EXPECT_LT(std::fabs(sum / double(second)), 15.0)
          << (run == &busy ? "busy" : "calm") << " run, second " << from / second << " off centre";
    }
}

TEST_F(SimCli, UnwritableOutputFails) {
  EXPECT_EQ(Run("--frames 1 --state " + (dir_ / "missing" / "s.json").string()), 2);
  EXPECT_NE(Read(dir_ / "stderr.txt").find("cannot write " + (dir_ / "missing" / "s.json").string() + ": No such file"),
            std::string::npos)
      << Read(dir_ / "stderr.txt");
}

// A folder or a socket, named as it is or through a link of the user's (which is kept), is refused
// before the run: no other output of the run is written either.
TEST_F(SimCli, OutputThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::string socket = (dir_ / "socket").string(), link = (dir_ / "to-socket").string();
  const std::string toFolder = (dir_ / "to-folder").string();
  ASSERT_EQ(symlink(dir_.c_str(), toFolder.c_str()), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  socket.copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(symlink(socket.c_str(), link.c_str()), 0);
  struct Case {
    std::string option, target, reason;
  };
  const Case cases[] = {
      {"--frame 1:", dir_.string(), "it is a folder"},
      {"--state ", socket, "it is a socket"},
      {"--trace ", link, "it leads to a socket (- writes to standard output as it is)"},
      {"--audio ", toFolder, "it leads to a folder"},
  };
  const std::string other = (dir_ / "other.bmp").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + c.target);
    EXPECT_EQ(Run("--frames 2 --frame 2:" + other + " " + c.option + c.target), 2);
    EXPECT_NE(Read(dir_ / "stderr.txt").find("cannot write " + c.target + ": " + c.reason), std::string::npos)
        << Read(dir_ / "stderr.txt");
    EXPECT_FALSE(std::filesystem::exists(other));
  }
  for (const std::string& kept : {link, toFolder}) EXPECT_TRUE(std::filesystem::is_symlink(kept)) << kept;
  close(listener);
}

// Reads a FIFO while the runner writes into it: opened without waiting for a writer, and read
// until told the runner is done (a frame does not fit in a pipe's buffer).
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    thread_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const bool last = done_;
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) got_.append(buffer, static_cast<size_t>(n));
        if (last) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~FifoReader() {
    if (thread_.joinable()) Finish();
  }
  bool Opened() const { return fd_ >= 0; }
  std::string Finish() {
    done_ = true;
    thread_.join();
    close(fd_);
    return got_;
  }

 private:
  int fd_;
  std::atomic<bool> done_{false};
  std::string got_;
  std::thread thread_;
};

// An output that names a stream is written into it as it is: "-", a FIFO or a device, or a link of
// the user's own (or root's) to one or to the runner's own standard output (a pipe or a file),
// also through a second link as /dev/stdout is one (the system's own is not used here: a runner
// that replaced the link would replace it on the machine). It gets the very bytes a file would
// (the WAV with its sizes), the links stay as they were, nothing else of the run goes to
// standard output, and no file called "-" nor a temporary file is left.
TEST_F(SimCli, AnOutputNamingAStreamIsWrittenIntoIt) {
  enum class Into { kPipe, kFile };  // the runner's standard output
  enum class Arrives { kOutput, kFifo, kNowhere };
  struct Case {
    const char* option;
    const char* path;                                        // as given, in a folder of the case's own
    bool fifo;                                               // the folder holds a FIFO "fifo"
    std::vector<std::pair<std::string, std::string>> links;  // and these links of the user's, name to target
    Into into;
    Arrives arrives;
    const char* error = nullptr;  // the run fails after it with this line
  };
  const Case cases[] = {
      {"--state ", "-", false, {}, Into::kPipe, Arrives::kOutput},
      {"--trace ", "-", false, {}, Into::kPipe, Arrives::kOutput},
      {"--audio ", "-", false, {}, Into::kPipe, Arrives::kOutput},
      {"--frame 2:", "-", false, {}, Into::kPipe, Arrives::kOutput},
      {"--reached-rows ", "-", false, {}, Into::kPipe, Arrives::kOutput},
      {"--state ", "-", false, {}, Into::kFile, Arrives::kOutput},
      {"--audio ", "out", false, {{"out", "/proc/self/fd/1"}}, Into::kPipe, Arrives::kOutput},
      {"--trace ", "out", false, {{"out", "/proc/self/fd/1"}}, Into::kFile, Arrives::kOutput},
      {"--state ", "out", false, {{"out", "std"}, {"std", "/proc/self/fd/1"}}, Into::kPipe, Arrives::kOutput},
      {"--frame 2:", "out", false, {{"out", "std"}, {"std", "/proc/self/fd/1"}}, Into::kFile, Arrives::kOutput},
      {"--frame 2:", "out", true, {{"out", "fifo"}}, Into::kFile, Arrives::kFifo},
      {"--audio ", "fifo", true, {}, Into::kPipe, Arrives::kFifo},
      {"--audio ", "/dev/null", false, {}, Into::kFile, Arrives::kNowhere},
      {"--state ",
       "/dev/full",
       false,
       {},
       Into::kFile,
       Arrives::kNowhere,
       "cannot write /dev/full: No space left on device"},
  };
  const std::string sim = plat::ProgramFolder() + "varnosk-sim --frames 2 ";
  std::map<std::string, std::string> written;  // each option's bytes in a file
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + c.path + (c.into == Into::kPipe ? " | cat" : " >file"));
    const std::filesystem::path folder = dir_ / std::to_string(row++);
    std::filesystem::create_directory(folder);
    const std::string fifo = (folder / "fifo").string();
    ASSERT_TRUE(!c.fifo || mkfifo(fifo.c_str(), 0600) == 0);
    for (const auto& [name, target] : c.links) ASSERT_EQ(symlink(target.c_str(), (folder / name).c_str()), 0);
    if (!written.count(c.option)) {
      const std::string file = (dir_ / "file").string();
      ASSERT_EQ(Run(std::string("--frames 2 ") + c.option + file), 0) << Read(dir_ / "stderr.txt");
      written[c.option] = Read(file);
      ASSERT_FALSE(written[c.option].empty());
    }
    std::unique_ptr<FifoReader> reader;
    if (c.arrives == Arrives::kFifo) {
      reader = std::make_unique<FifoReader>(fifo);
      ASSERT_TRUE(reader->Opened());
    }
    const std::string command =
        "cd " + folder.string() + " && exec " + sim + c.option + c.path + " 2>" + (folder / "runner.err").string();
    int status = -1;
    std::string output;
    if (c.into == Into::kPipe) {
      std::FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      status = pclose(pipe);
    } else {
      status = std::system((command + " >" + (folder / "runner.out").string()).c_str());
      output = Read(folder / "runner.out");
    }
    const std::string fromFifo = reader ? reader->Finish() : std::string();
    const std::string err = Read(folder / "runner.err");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.error ? 1 : 0) << err;
    EXPECT_EQ(err, c.error ? std::string("varnosk-sim: ") + c.error + "\n" : std::string());
    EXPECT_TRUE(output == (c.arrives == Arrives::kOutput ? written[c.option] : std::string()))
        << output.size() << " bytes on standard output, " << written[c.option].size() << " in the file";
    EXPECT_TRUE(fromFifo == (c.arrives == Arrives::kFifo ? written[c.option] : std::string()))
        << fromFifo.size() << " bytes in the FIFO, " << written[c.option].size() << " in the file";
    // What the folder held is still there as it was, and nothing more.
    std::error_code ec;
    for (const auto& [name, target] : c.links) EXPECT_EQ(std::filesystem::read_symlink(folder / name, ec), target);
    EXPECT_EQ(std::filesystem::is_fifo(fifo), c.fifo);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      entries += name != "runner.err" && name != "runner.out";
    }
    EXPECT_EQ(entries, c.links.size() + c.fifo);
  }
}

// A write that fails part way (here the file size limit, with its signal ignored) is reported and
// leaves the old file as it was, with no temporary file beside it.
TEST_F(SimCli, AWriteErrorKeepsTheOldFile) {
  struct Case {
    const char* option;
    const char* file;
  };
  for (const Case c : {Case{"--frame 2:", "f.bmp"}, Case{"--state ", "s.json"}, Case{"--audio ", "a.wav"}}) {
    SCOPED_TRACE(c.option);
    const std::filesystem::path target = dir_ / c.file;
    { std::ofstream(target) << "old"; }
    const std::string command = "ulimit -f 1; trap '' XFSZ; exec " + plat::ProgramFolder() + "varnosk-sim --frames 2 " +
                                c.option + target.string() + " 2>" + (dir_ / "stderr.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << Read(dir_ / "stderr.txt");
    EXPECT_NE(Read(dir_ / "stderr.txt").find("cannot write " + target.string() + ": File too large"), std::string::npos)
        << Read(dir_ / "stderr.txt");
    EXPECT_EQ(Read(target), "old");
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      leftovers += entry.path().filename().string().rfind("." + std::string(c.file), 0) == 0;
    EXPECT_EQ(leftovers, 0);
  }
  // Without the limit the new file takes the old one's place.
  const std::filesystem::path state = dir_ / "s.json";
  ASSERT_EQ(Run("--frames 2 --state " + state.string()), 0) << Read(dir_ / "stderr.txt");
  EXPECT_NE(Read(state).find("\"Frame\":2"), std::string::npos);
}

// Another user's link where an output is to go (in a sticky folder open to everyone, as /tmp) is
// replaced by the output, whatever it leads to: the file it points to, root's, stays as it was,
// and a FIFO being read (which an output named as it is would be written into) gets nothing.
TEST_F(SimCli, ALinkPlantedByAnotherUserIsReplacedNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by a second user";
  ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);  // the other user reaches the shared folder
  const std::filesystem::path shared = dir_ / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::filesystem::path precious = dir_ / "precious", fifo = dir_ / "fifo";
  { std::ofstream(precious) << "root's own"; }
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  FifoReader reader(fifo.string());
  ASSERT_TRUE(reader.Opened());
  for (const std::filesystem::path& target : {precious, fifo}) {
    for (const char* option : {"--state ", "--trace ", "--audio ", "--frame 2:"}) {
      SCOPED_TRACE(option + target.string());
      const std::filesystem::path link = shared / "out";
      std::filesystem::remove(link);
      const pid_t planter = fork();
      if (planter == 0) {
        // nobody, as a second user of the machine would
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        _exit(symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(planter, &status, 0), planter);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      struct stat st {};
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      ASSERT_TRUE(S_ISLNK(st.st_mode));
      ASSERT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(Run("--frames 2 " + std::string(option) + link.string()), 0) << Read(dir_ / "stderr.txt");
      EXPECT_EQ(Read(precious), "root's own");
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_uid, 0u);
      EXPECT_GT(st.st_size, 0);
    }
  }
  EXPECT_EQ(reader.Finish(), "");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
