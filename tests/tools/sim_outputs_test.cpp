// varnosk-sim's outputs on a machine it shares: what another user plants where an output is to go
// never shapes, steals nor stalls it, a fault is said before the first frame, and a reader gone,
// a closed standard output or a signal loses nothing else and leaves no temporary file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// nobody: the other user of the machine, and the caller that is not root; a second unprivileged
// user plants things for it.
constexpr uid_t kNobody = 65534;
constexpr uid_t kSecondUser = 65533;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves root for uid (its own group too, no others); false when the system will not.
bool BecomeUser(uid_t uid) { return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0; }

// Runs what as uid in a child and returns its exit status (-1 when it could not run as uid).
template <typename F>
int AsUser(uid_t uid, F what) {
  const pid_t pid = fork();
  if (pid == 0) _exit(BecomeUser(uid) ? what() : 126);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 126) return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Starts the runner with args (split at spaces) as uid (root stays root), umask 022, stderr into
// errFile and standard output into out (-1: closed); the signals at their defaults.
pid_t StartRunner(uid_t uid, const std::string& args, const std::string& errFile, int out) {
  const std::string sim = plat::ProgramFolder() + "varnosk-sim";
  std::vector<std::string> words = Words(args);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0 || dup2(err, 2) < 0) _exit(125);
    if (out < 0)
      close(1);
    else if (out != 1 && dup2(out, 1) < 0)
      _exit(125);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    umask(022);
    if (uid != 0 && !BecomeUser(uid)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(sim.c_str())};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(sim.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names in folder that a run's temporary files take: ".NAME.XXXXXX".
int Temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string()[0] == '.';
  return n;
}

class SimOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-simout-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);  // the other users reach the folders inside
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Another user's file, link, FIFO or folder where an output is to go, in a sticky folder open to
// everyone (as /tmp) and in one without the sticky bit, with root and nobody as the caller. What
// the caller may replace is replaced by a file of its own with a new file's mode; a FIFO of theirs
// is refused before the run (it is never written into, nor waited on), and so is what the caller
// cannot replace. A refusal is one line and status 2, and no other output of the run is written.
TEST_F(SimOutputs, AnotherUsersEntryIsReplacedOrRefusedBeforeTheRun) {
  ASSERT_EQ(geteuid(), 0u) << "the test plants things as other users: it runs as root";
  enum class Kind { kFile, kLink, kFifo, kFolder, kInTheirFolder, kThroughTheirLink };
  struct Case {
    Kind kind;
    bool sticky;
    uid_t caller;
    const char* option;
    const char* refused;  // the reason, or nullptr where the output replaces what was there
  };
  const char* kFileRefused = "it is another user's file, which only they may replace in this sticky folder";
  const char* kLinkRefused = "it is another user's link, which only they may replace in this sticky folder";
  const char* kFifoRefused = "it is another user's FIFO, which is never written into";
  const Case cases[] = {
      {Kind::kFile, true, 0, "--state ", nullptr},
      {Kind::kFile, false, 0, "--state ", nullptr},
      {Kind::kFile, true, kNobody, "--state ", kFileRefused},
      {Kind::kFile, false, kNobody, "--state ", nullptr},
      {Kind::kLink, true, 0, "--trace ", nullptr},
      {Kind::kLink, false, 0, "--trace ", nullptr},
      {Kind::kLink, true, kNobody, "--trace ", kLinkRefused},
      {Kind::kLink, false, kNobody, "--trace ", nullptr},
      {Kind::kFifo, true, 0, "--audio ", kFifoRefused},
      {Kind::kFifo, false, 0, "--trace ", kFifoRefused},
      {Kind::kFifo, true, kNobody, "--audio ", kFifoRefused},
      {Kind::kFifo, false, kNobody, "--state ", kFifoRefused},
      {Kind::kFolder, true, 0, "--frame 2:", "it is a folder"},
      {Kind::kFolder, false, kNobody, "--frame 2:", "it is a folder"},
      {Kind::kInTheirFolder, true, 0, "--reached-rows ", nullptr},
      {Kind::kInTheirFolder, false, kNobody, "--reached-rows ", "Permission denied"},
      // Their link to a folder on the way: the output would land where they chose.
      {Kind::kThroughTheirLink, true, 0, "--state ", "its folder * is another user's link"},
      {Kind::kThroughTheirLink, false, kNobody, "--trace ", "its folder * is another user's link"},
  };
  const fs::path precious = dir_ / "precious", openFolder = dir_ / "open";
  { std::ofstream(precious) << "root's own"; }
  fs::create_directory(openFolder);
  ASSERT_EQ(chmod(openFolder.c_str(), 0777), 0);
  int row = 0;
  for (const Case& c : cases) {
    const uid_t planter = c.caller == 0 ? kNobody : kSecondUser;
    const fs::path shared = dir_ / ("shared" + std::to_string(row++));
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), c.sticky ? 01777 : 0777), 0);
    const fs::path out = c.kind == Kind::kInTheirFolder      ? shared / "theirs" / "out"
                         : c.kind == Kind::kThroughTheirLink ? shared / "via" / "out"
                                                             : shared / "out";
    const fs::path spare = shared / "spare.bmp";
    SCOPED_TRACE(std::string(c.option) + out.string() + " by uid " + std::to_string(c.caller) +
                 (c.sticky ? ", sticky" : ", plain"));
    ASSERT_EQ(AsUser(planter,
                     [&] {
                       switch (c.kind) {
                         case Kind::kFile: {
                           const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                           const bool ok = fd >= 0 && write(fd, "theirs", 6) == 6 && fchmod(fd, 06777) == 0;
                           return ok ? 0 : 1;
                         }
                         case Kind::kLink: return symlink(precious.c_str(), out.c_str()) == 0 ? 0 : 1;
                         case Kind::kFifo:
                           return mkfifo(out.c_str(), 0666) == 0 && chmod(out.c_str(), 0666) == 0 ? 0 : 1;
                         case Kind::kFolder:
                           return mkdir(out.c_str(), 0777) == 0 && chmod(out.c_str(), 0777) == 0 ? 0 : 1;
                         case Kind::kInTheirFolder: return mkdir(out.parent_path().c_str(), 0755) == 0 ? 0 : 1;
                         case Kind::kThroughTheirLink:
                           return symlink(openFolder.c_str(), out.parent_path().c_str()) == 0 ? 0 : 1;
                       }
                       return 1;
                     }),
              0);
    struct stat before {};
    const bool inFolder = c.kind == Kind::kInTheirFolder || c.kind == Kind::kThroughTheirLink;
    ASSERT_EQ(lstat(inFolder ? out.parent_path().c_str() : out.c_str(), &before), 0);
    ASSERT_EQ(before.st_uid, planter);
    const std::string err = (dir_ / "stderr.txt").string();
    const int status =
        Wait(StartRunner(c.caller, "--frames 2 --frame 2:" + spare.string() + " " + c.option + out.string(), err, 1));
    struct stat after {};
    if (c.refused) {
      std::string reason = c.refused;
      if (const size_t star = reason.find('*'); star != std::string::npos)
        reason.replace(star, 1, out.parent_path().string());
      EXPECT_EQ(status, 2) << Read(err);
      EXPECT_EQ(Read(err), "varnosk-sim: cannot write " + out.string() + ": " + reason + "\n");
      EXPECT_FALSE(fs::exists(spare));
      EXPECT_TRUE(fs::is_empty(openFolder));
      if (!inFolder) {
        ASSERT_EQ(lstat(out.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, planter);
        EXPECT_EQ(after.st_mode, before.st_mode);
      }
      if (c.kind == Kind::kFile) {
        EXPECT_EQ(Read(out), "theirs");
      }
    } else {
      EXPECT_EQ(status, 0) << Read(err);
      ASSERT_EQ(lstat(out.c_str(), &after), 0);
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_EQ(after.st_uid, c.caller);
      // A new file's mode: nothing of the 6777 that stood there.
      EXPECT_EQ(after.st_mode & 07777, 0644u) << std::oct << (after.st_mode & 07777);
      EXPECT_GT(after.st_size, 0);
      EXPECT_TRUE(fs::exists(spare));
    }
    EXPECT_EQ(Read(precious), "root's own");
    EXPECT_EQ(Temporaries(shared), 0);
  }
}

// The caller's own file keeps its permission bits when an output replaces it, less the setuid,
// setgid and sticky bits.
TEST_F(SimOutputs, ReplacingTheCallersOwnFileKeepsOnlyItsPermissionBits) {
  struct Case {
    mode_t before, after;
  };
  for (const Case c : {Case{0600, 0600}, Case{0664, 0664}, Case{06755, 0755}, Case{01777, 0777}}) {
    const fs::path state = dir_ / "s.json";
    fs::remove(state);
    { std::ofstream(state) << "old"; }
    ASSERT_EQ(chmod(state.c_str(), c.before), 0);
    const std::string err = (dir_ / "stderr.txt").string();
    EXPECT_EQ(Wait(StartRunner(0, "--frames 2 --state " + state.string(), err, 1)), 0) << Read(err);
    struct stat st {};
    ASSERT_EQ(stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
  }
}

// A fault that can be seen before the first frame stops the run there, whoever the caller: a
// missing folder, one the caller cannot write, a file where a folder should be.
TEST_F(SimOutputs, AnOutputThatCannotBeWrittenStopsTheRunBeforeItsFirstFrame) {
  const fs::path locked = dir_ / "locked", file = dir_ / "file";
  fs::create_directory(locked);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  { std::ofstream(file) << "x"; }
  struct Case {
    uid_t caller;
    fs::path out;
    const char* reason;
  };
  const Case cases[] = {
      {0, dir_ / "missing" / "x", "No such file or directory"},
      {kNobody, dir_ / "missing" / "x", "No such file or directory"},
      {kNobody, locked / "x", "Permission denied"},
      {0, file / "x", "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out.string() + " by uid " + std::to_string(c.caller));
    const std::string err = (dir_ / "stderr.txt").string();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(StartRunner(c.caller, "--frames 100000 --trace " + c.out.string(), err, 1)), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the run was not stopped";
    EXPECT_EQ(Read(err), "varnosk-sim: cannot write " + c.out.string() + ": " + c.reason + "\n");
  }
}

// A reader that goes before the end (standard output or the caller's own FIFO, closed at once or
// after its first bytes) gives one line and status 1; the run's other output is still written.
TEST_F(SimOutputs, AReaderGoneIsOneLineAndTheOtherOutputsAreWritten) {
  enum class Reader { kPipeClosedAtOnce, kPipeAfter100Bytes, kFifoAfter100Bytes };
  for (const Reader r : {Reader::kPipeClosedAtOnce, Reader::kPipeAfter100Bytes, Reader::kFifoAfter100Bytes}) {
    SCOPED_TRACE(static_cast<int>(r));
    const fs::path state = dir_ / "s.json", fifo = dir_ / "fifo";
    fs::remove(state);
    fs::remove(fifo);
    const std::string err = (dir_ / "stderr.txt").string();
    const bool toFifo = r == Reader::kFifoAfter100Bytes;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    int reader = fds[0];
    if (toFifo) {
      close(fds[0]);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
    }
    if (r == Reader::kPipeClosedAtOnce) close(reader);
    const std::string trace = toFifo ? fifo.string() : "-";
    const pid_t pid = StartRunner(0, "--frames 3000 --trace " + trace + " --state " + state.string(), err, fds[1]);
    close(fds[1]);
    if (r != Reader::kPipeClosedAtOnce) {
      // (A FIFO reads as at its end until the runner opens it.)
      char buffer[100];
      size_t got = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (got < sizeof buffer && std::chrono::steady_clock::now() < deadline) {
        pollfd p{reader, POLLIN, 0};
        poll(&p, 1, 100);
        const ssize_t n = read(reader, buffer + got, sizeof buffer - got);
        if (n > 0)
          got += static_cast<size_t>(n);
        else if (n == 0 && !toFifo)
          break;
        else if (n <= 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_EQ(got, sizeof buffer);
      close(reader);
    }
    EXPECT_EQ(Wait(pid), 1);
    const std::string named = toFifo ? fifo.string() : "standard output";
    EXPECT_EQ(Read(err),
              "varnosk-sim: cannot write " + named + ": the reader closed it before the end (Broken pipe)\n");
    EXPECT_NE(Read(state).find("\"Frame\":3000"), std::string::npos);
  }
}

// Standard output closed: "-" is an error before the run, and a temporary file that would take its
// number (and be written as the stream) never does; the run's files are written as ever.
TEST_F(SimOutputs, AClosedStandardOutput) {
  const std::string err = (dir_ / "stderr.txt").string();
  const fs::path state = dir_ / "s.json";
  EXPECT_EQ(Wait(StartRunner(0, "--frames 100 --trace - --state " + state.string(), err, -1)), 2);
  EXPECT_EQ(Read(err), "varnosk-sim: cannot write standard output: it is closed (or open for reading only)\n");
  EXPECT_FALSE(fs::exists(state));
  EXPECT_EQ(Temporaries(dir_), 0);
  EXPECT_EQ(
      Wait(StartRunner(0, "--frames 100 --trace " + (dir_ / "t.txt").string() + " --state " + state.string(), err, -1)),
      0)
      << Read(err);
  EXPECT_NE(Read(state).find("\"Frame\":100"), std::string::npos);
  const std::string trace = Read(dir_ / "t.txt");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 101);  // the header and a line a frame
}

// A run ended by SIGINT, SIGTERM or SIGHUP removes its temporary files and ends as the signal says.
TEST_F(SimOutputs, ASignalMidRunRemovesTheTemporaryFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const std::string err = (dir_ / "stderr.txt").string();
    const pid_t pid = StartRunner(0, "--frames 1000000 --audio " + (dir_ / "a.wav").string(), err, 1);
    // The run is into its frames once the sound's temporary file holds samples past its header;
    // the check before the run makes and removes an empty file of the same pattern, which this
    // wait never takes for it.
    const auto into_frames = [&] {
      std::error_code gone;  // the check's file may go between the listing and its size
      for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string()[0] == '.' && fs::file_size(e.path(), gone) > 44 && !gone) return true;
      return false;
    };
    for (int wait = 0; wait < 12000 && !into_frames(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(into_frames()) << Read(err);
    ASSERT_EQ(Temporaries(dir_), 1) << Read(err);
    kill(pid, signal);
    EXPECT_EQ(Wait(pid), 128 + signal) << Read(err);
    EXPECT_EQ(Temporaries(dir_), 0);
    EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
  }
}

}  // namespace
