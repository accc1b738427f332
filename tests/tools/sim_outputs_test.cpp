// varnosk-sim's outputs on a machine it shares: what another user plants where an output is to go
// never shapes, steals nor stalls it, a fault is said before the first frame, and a reader gone,
// a closed standard output or a signal loses nothing else and leaves no temporary file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/resource.h>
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
#include "tools/sim/output_temporaries.h"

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
// errFile and standard output into out (-1: closed), at most fileLimit bytes to a file; every
// signal at its default and let through, no core file, in a process group of its own (as timeout
// and a shell's job start it).
pid_t StartRunner(uid_t uid, const std::string& args, const std::string& errFile, int out,
                  rlim_t fileLimit = RLIM_INFINITY) {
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
    for (int s = 1; s < NSIG; ++s)
      if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};  // the signals that dump a core end the run with none
    setrlimit(RLIMIT_CORE, &noCore);
    umask(022);
    setpgid(0, 0);
    const rlimit limit{fileLimit, fileLimit};
    if (fileLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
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

// A runner started by a test that may leave before it ends: killed then, so that none runs on.
class Started {
 public:
  explicit Started(pid_t pid) : pid_(pid) {}
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  int Status() {
    const int status = Wait(pid_);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// The names in folder that a run's temporary files take: ".NAME.XXXXXX".
int Temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string()[0] == '.';
  return n;
}

// A report of the sanitizers' (a build with them, where their handler takes a crash signal).
bool SanitizerReport(const std::string& err) { return err.find("Sanitizer") != std::string::npos; }

// Waits (two minutes at most) until a run that writes its sound into folder is into its frames:
// the sound's temporary file holds samples past its header. The check before the run makes and
// removes an empty file of the same pattern, which this wait never takes for it.
bool WaitIntoFrames(const fs::path& folder) {
  const auto intoFrames = [&] {
    std::error_code gone;  // the check's file may go between the listing and its size
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string()[0] == '.' && fs::file_size(e.path(), gone) > 44 && !gone) return true;
    return false;
  };
  for (int wait = 0; wait < 12000 && !intoFrames(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return intoFrames();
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
// missing folder, one the caller cannot write, a file where a folder should be, a descriptor
// named through /dev/stdout, /dev/fd/N or /proc/self/fd/N that is open for reading only (as "-"
// is refused then), a sound too long for a WAV file.
TEST_F(SimOutputs, AnOutputThatCannotBeWrittenStopsTheRunBeforeItsFirstFrame) {
  const fs::path locked = dir_ / "locked", file = dir_ / "file";
  fs::create_directory(locked);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  { std::ofstream(file) << "x"; }
  const int readOnly = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  const std::string readingOnly = "it is a descriptor open for reading only";
  struct Case {
    uid_t caller;
    std::string option;  // --trace when empty
    fs::path out;
    std::string reason;
    int standardOutput = 1;  // what the runner's standard output is
    const char* frames = "--frames 100000 ";
  };
  const Case cases[] = {
      {0, "", dir_ / "missing" / "x", "No such file or directory"},
      {kNobody, "", dir_ / "missing" / "x", "No such file or directory"},
      {kNobody, "", locked / "x", "Permission denied"},
      {0, "", file / "x", "Not a directory"},
      {0, "", "/dev/stdout", readingOnly, readOnly},
      {kNobody, "--state ", "/dev/fd/1", readingOnly, readOnly},
      {0, "--audio ", "/proc/self/fd/1", readingOnly, readOnly},
      {0, "", "-", "it is closed (or open for reading only)", readOnly},
      // two frames of 46 days: known from the arguments, not after 4 GiB of it
      {0, "--audio ", dir_ / "big.wav",
       "the run's sound (352800000000 sample frames of 4 bytes) is longer than a WAV file holds (4 GiB)", 1,
       "--frames 2 --dt-ms 4000000000 "},
  };
  for (const Case& c : cases) {
    const std::string option = c.option.empty() ? "--trace " : c.option;
    SCOPED_TRACE(option + c.out.string() + " by uid " + std::to_string(c.caller));
    const std::string err = (dir_ / "stderr.txt").string();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(StartRunner(c.caller, c.frames + option + c.out.string(), err, c.standardOutput)), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the run was not stopped";
    const std::string named = c.out == "-" ? "standard output" : c.out.string();
    EXPECT_EQ(Read(err), "varnosk-sim: cannot write " + named + ": " + c.reason + "\n");
  }
  close(readOnly);
  EXPECT_EQ(Read(file), "x");
  EXPECT_FALSE(fs::exists(dir_ / "big.wav"));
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

// A reader gone from the run's only output ends the run there, as a filter ends (the run's
// million frames would take an hour): one line, status 1.
TEST_F(SimOutputs, AReaderGoneFromTheOnlyOutputEndsTheRun) {
  for (const char* option : {"--trace -", "--audio -", "--trace - --frame 2:/dev/null"}) {
    SCOPED_TRACE(option);
    const std::string err = (dir_ / "stderr.txt").string();
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]);
    Started run(StartRunner(0, std::string("--frames 1000000 ") + option, err, fds[1]));
    close(fds[1]);
    // Ended, not yet waited for (the run's own wait takes its status).
    const auto ended = [&] {
      siginfo_t info{};
      return waitid(P_PID, run.pid(), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == run.pid();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!ended() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(ended()) << "the run went on without a reader";
    EXPECT_EQ(run.Status(), 1);
    EXPECT_EQ(Read(err),
              "varnosk-sim: cannot write standard output: the reader closed it before the end (Broken pipe)\n");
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

// A run ended by any signal that ends a process by default and can be caught (the crash signals
// among them, sent as kill sends them) removes its temporary files and ends as the signal says.
TEST_F(SimOutputs, ASignalMidRunRemovesTheTemporaryFiles) {
  const int signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2,      SIGALRM, SIGVTALRM,
                         SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT, SIGSEGV,      SIGBUS,  SIGFPE,
                         SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGRTMIN,  SIGRTMIN + 5, SIGRTMAX};
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    const std::string err = (dir_ / "stderr.txt").string();
    const pid_t pid = StartRunner(0, "--frames 1000000 --audio " + (dir_ / "a.wav").string(), err, 1);
    ASSERT_TRUE(WaitIntoFrames(dir_)) << Read(err);
    ASSERT_EQ(Temporaries(dir_), 1) << Read(err);
    kill(pid, signal);
    const int status = Wait(pid);
    // A sanitizer's own handler, which the runner's leaves a crash signal to, ends it its own way.
    EXPECT_TRUE(status == 128 + signal || (status != 0 && SanitizerReport(Read(err)))) << status << Read(err);
    EXPECT_EQ(Temporaries(dir_), 0);
    EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
  }
}

// A real crash, a fault of the runner's own at an instruction, on the thread the run's files are
// made on: the temporary file goes, and the fault goes on to the action it had before (the
// default, or a sanitizer's report), with its own address. The handler is the runner's, in a
// process of the test's own.
TEST_F(SimOutputs, ACrashRemovesTheTemporaryFileAndGoesOnToTheActionItHad) {
  struct Case {
    const char* what;
    int signal;
    void (*fault)(const fs::path& folder);
  };
  static const Case cases[] = {
      {"a page it may not touch", SIGSEGV,
       [](const fs::path&) {
         void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile int*>(page) = 1;
       }},
      {"a mapped file cut short", SIGBUS,
       [](const fs::path& folder) {
         const int fd = open((folder / "short").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
         if (fd < 0 || ftruncate(fd, 4096) != 0) return;
         void* map = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
         if (map == MAP_FAILED || ftruncate(fd, 0) != 0) return;
         *static_cast<volatile int*>(map) = 1;
       }},
      {"an integer division by zero", SIGFPE,
       [](const fs::path&) {
         // The machine's own division: the sanitizers check a division of the language first.
         int n = 1;
         const int zero = 0;
         asm volatile("cltd; idivl %1" : "+a"(n) : "r"(zero) : "edx");
       }},
      {"an illegal instruction", SIGILL, [](const fs::path&) { __builtin_trap(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / std::to_string(c.signal);
    fs::create_directory(folder);
    const std::string err = (dir_ / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
      const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (errFd < 0 || dup2(errFd, 2) < 0) _exit(125);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      sim::InstallOutputSignals();
      const int at = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      sim::Temporary temporary;
      if (at < 0 || temporary.Make(at, "out") < 0 || Temporaries(folder) != 1) _exit(124);
      c.fault(folder);
      _exit(123);  // no fault came
    }
    const int status = Wait(pid);
    ASSERT_TRUE(status != 123 && status != 124 && status != 125) << "the child could not fault: " << status;
    EXPECT_TRUE(status == 128 + c.signal || (status != 0 && SanitizerReport(Read(err)))) << status << Read(err);
    EXPECT_EQ(Temporaries(folder), 0);
  }
}

// Two termination signals or many, in any order, as timeout sends them (to the runner, then to its
// process group) or as a burst: the temporary file goes all the same, and the run ends by the
// first signal its handler took (status 128 + that signal). Also the real timeout, whatever the
// run is doing when it fires.
TEST_F(SimOutputs, ManySignalsInAnyOrderLeaveNoTemporaryFile) {
  struct Case {
    const char* name;
    std::vector<int> signals;  // sent one after another once the run is into its frames
    bool group;                // each signal also to the runner's process group, as timeout sends it
    std::vector<int> endsBy;   // the signals the run may end by
  };
  const Case cases[] = {
      {"timeout's pair", {SIGTERM}, true, {SIGTERM}},
      {"two at once", {SIGTERM, SIGTERM}, false, {SIGTERM}},
      {"a burst of one", std::vector<int>(100, SIGTERM), false, {SIGTERM}},
      {"a burst of all three",
       {SIGINT, SIGTERM, SIGHUP, SIGHUP, SIGTERM, SIGINT, SIGINT, SIGHUP, SIGTERM, SIGTERM, SIGHUP, SIGINT, SIGTERM,
        SIGINT, SIGHUP, SIGINT, SIGHUP, SIGTERM},
       true,
       {SIGINT, SIGTERM, SIGHUP}},
  };
  const std::string wav = (dir_ / "a.wav").string(), err = (dir_ / "stderr.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Started run(StartRunner(0, "--frames 1000000 --audio " + wav, err, 1));
    ASSERT_TRUE(WaitIntoFrames(dir_)) << Read(err);
    for (const int signal : c.signals) {
      kill(run.pid(), signal);
      if (c.group) kill(-run.pid(), signal);
    }
    const int status = run.Status();
    EXPECT_NE(std::find(c.endsBy.begin(), c.endsBy.end(), status - 128), c.endsBy.end()) << status << Read(err);
    EXPECT_EQ(Temporaries(dir_), 0);
    EXPECT_FALSE(fs::exists(wav));
  }
  // timeout itself, with the exit status the runner gave (TERM: 143).
  const std::string sim = plat::ProgramFolder() + "varnosk-sim";
  const std::string command =
      "timeout --preserve-status -s TERM 1 " + sim + " --frames 1000000 --audio " + wav + " 2>" + err;
  for (int run = 0; run < 3; ++run) {
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "timeout failed to run";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << Read(err);
    EXPECT_EQ(Temporaries(dir_), 0);
    EXPECT_FALSE(fs::exists(wav));
  }
}

// A file-size limit fails the writes that pass it (EFBIG, its signal ignored by the runner
// itself): each output past it says its line, the run ends with status 1, the old files stay as
// they were and no temporary file is left; an output within the limit is written.
TEST_F(SimOutputs, AFileSizeLimitIsAWriteErrorThatKeepsTheOldFiles) {
  const fs::path wav = dir_ / "a.wav", trace = dir_ / "t.txt", state = dir_ / "s.json";
  for (const fs::path& p : {wav, trace}) std::ofstream(p) << "old";
  const std::string err = (dir_ / "stderr.txt").string();
  const int status = Wait(StartRunner(
      0, "--frames 2000 --audio " + wav.string() + " --trace " + trace.string() + " --state " + state.string(), err, 1,
      100 * 1024));
  EXPECT_EQ(status, 1) << Read(err);
  EXPECT_EQ(Read(err), "varnosk-sim: cannot write " + trace.string() + ": File too large\nvarnosk-sim: cannot write " +
                           wav.string() + ": File too large\n");
  EXPECT_EQ(Read(wav), "old");
  EXPECT_EQ(Read(trace), "old");
  EXPECT_NE(Read(state).find("\"Frame\":2000"), std::string::npos);
  EXPECT_EQ(Temporaries(dir_), 0);
}

// Two outputs that would end in one file are refused before the run, however their paths name
// it: one name in one folder, or one stream (standard output as "-", /dev/stdout or
// /proc/self/fd/1), or a stream that is the very file another output replaces. Outputs that only
// look alike (a link of the caller's that is replaced, not written through) are two.
TEST_F(SimOutputs, TwoOutputsInOneFileAreRefusedBeforeTheRun) {
  const std::string d = dir_.string();
  fs::create_directory(dir_ / "sub");
  ASSERT_EQ(symlink("x.out", (dir_ / "own-link").c_str()), 0);
  ASSERT_EQ(symlink("sub/..", (dir_ / "up").c_str()), 0);
  struct Case {
    std::string args;
    const char* first;  // the two outputs as the line names them; nullptr: both are written
    const char* second;
  };
  const Case cases[] = {
      {"--trace " + d + "/x.out --audio " + d + "/x.out", "--trace D/x.out", "--audio D/x.out"},
      {"--trace " + d + "/x.out --audio " + d + "/./x.out", "--trace D/x.out", "--audio D/./x.out"},
      {"--state " + d + "/sub/../x.out --reached-rows " + d + "/up/x.out", "--state D/sub/../x.out",
       "--reached-rows D/up/x.out"},
      {"--frame 1:" + d + "/f.bmp --frame 2:" + d + "//f.bmp", "--frame 1:D/f.bmp", "--frame 2:D//f.bmp"},
      {"--audio /dev/stdout --trace /dev/stdout", "--trace /dev/stdout", "--audio /dev/stdout"},
      {"--audio - --trace /proc/self/fd/1", "--trace /proc/self/fd/1", "--audio -"},
      {"--state - --audio /dev/stdout", "--state -", "--audio /dev/stdout"},
      {"--trace " + d + "/stdout.txt --audio /dev/stdout", "--trace D/stdout.txt", "--audio /dev/stdout"},
      {"--trace " + d + "/x.out --audio " + d + "/own-link", nullptr, nullptr},
      // /dev/null keeps nothing, so nothing of either output is lost there
      {"--trace /dev/null --audio /dev/null --state " + d + "/x.out", nullptr, nullptr},
      {"--trace " + d + "/x.out --audio " + d + "/y.out --frame 1:" + d + "/z.bmp --frame 2:" + d + "/w.bmp", nullptr,
       nullptr},
  };
  // D in a case stands for the test's folder (whose own name may hold a D).
  const auto named = [&](std::string text) {
    for (size_t at = 0; (at = text.find("D/", at)) != std::string::npos; at += d.size()) text.replace(at, 1, d);
    return text;
  };
  const std::string err = (dir_ / "stderr.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    for (const char* name : {"x.out", "y.out", "z.bmp", "w.bmp", "f.bmp"}) fs::remove(dir_ / name);
    const int out = open((dir_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const int status = Wait(StartRunner(0, "--frames 2 " + c.args, err, out));
    close(out);
    if (c.first) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(Read(err), "varnosk-sim: " + named(c.first) + " and " + named(c.second) +
                               " name one file: one output would be lost or run into the other\n");
      EXPECT_FALSE(fs::exists(dir_ / "x.out"));
      EXPECT_FALSE(fs::exists(dir_ / "f.bmp"));
      EXPECT_EQ(fs::file_size(dir_ / "stdout.txt"), 0u);
    } else {
      EXPECT_EQ(status, 0) << Read(err);
      EXPECT_GT(fs::file_size(dir_ / "x.out"), 0u);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "own-link") || !c.first);
    EXPECT_EQ(Temporaries(dir_), 0);
  }
  // The caller's own link was replaced by the second output, and the first was left alone.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "own-link")));
}

// A name as long as the folder takes (up to 255 bytes) is written; its temporary file's name is
// shortened to fit, never where a character is cut in two. One byte more is refused before the run.
TEST_F(SimOutputs, NamesUpToTheLongestAFolderTakesAreWritten) {
  struct Case {
    std::string name;
    const char* refused;
  };
  const std::string e = "\xc3\xa9";  // é
  std::string accents;
  for (int i = 0; i < 127; ++i) accents += e;
  const Case cases[] = {
      {std::string(247, 'n'), nullptr}, {std::string(248, 'n'), nullptr}, {std::string(251, 'n'), nullptr},
      {std::string(255, 'n'), nullptr}, {accents + "x", nullptr},         {std::string(256, 'n'), "File name too long"},
  };
  const std::string err = (dir_ / "stderr.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const fs::path state = dir_ / c.name;
    const int status = Wait(StartRunner(0, "--frames 2 --state " + state.string(), err, 1));
    if (c.refused) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(Read(err), "varnosk-sim: cannot write " + state.string() + ": " + c.refused + "\n");
    } else {
      EXPECT_EQ(status, 0) << Read(err);
      EXPECT_NE(Read(state).find("\"Frame\":2"), std::string::npos);
      fs::remove(state);
    }
    EXPECT_EQ(Temporaries(dir_), 0);
  }
}

// nobody owns a folder "out" in a sticky folder open to all, and a link of theirs to a folder of
// root's beside it, which it swaps with the folder as fast as it can. Root writes an output into
// out/ run after run: each run writes into nobody's folder or is refused (the link is nobody's),
// never into root's folder, which keeps its file and gets no temporary file.
TEST_F(SimOutputs, AFolderSwappedForALinkNeverMovesWhereTheOutputLands) {
  ASSERT_EQ(geteuid(), 0u) << "the test swaps folders as another user: it runs as root";
  const fs::path pub = dir_ / "pub", victim = dir_ / "victim", out = pub / "out", alt = pub / "alt";
  fs::create_directory(pub);
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
  fs::create_directory(victim);
  { std::ofstream(victim / "passwd") << "root's own"; }
  ASSERT_EQ(AsUser(kNobody,
                   [&] { return mkdir(out.c_str(), 0755) == 0 && symlink(victim.c_str(), alt.c_str()) == 0 ? 0 : 1; }),
            0);
  // The swapper goes on every way out of the test, before the folders are removed.
  struct Swapper {
    pid_t pid = -1;
    int status = 0;
    bool Stop() {
      if (pid <= 0) return false;
      kill(pid, SIGKILL);
      const bool stopped = waitpid(pid, &status, 0) == pid;
      pid = -1;
      return stopped;
    }
    ~Swapper() { Stop(); }
  } swapper;
  swapper.pid = fork();
  if (swapper.pid == 0) {
    if (!BecomeUser(kNobody)) _exit(126);
    for (;;)
      if (renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, alt.c_str(), RENAME_EXCHANGE) != 0) _exit(1);
  }
  ASSERT_GT(swapper.pid, 0);
  const std::string err = (dir_ / "stderr.txt").string();
  const std::string refused = "varnosk-sim: cannot write " + (out / "passwd").string() + ": its folder " +
                              out.string() + " is another user's link\n";
  int written = 0, refusals = 0;
  std::string fault;
  for (int run = 0; run < 200 && fault.empty(); ++run) {
    const int status = Wait(StartRunner(0, "--frames 1 --state " + (out / "passwd").string(), err, 1));
    const std::string at = "run " + std::to_string(run) + ": ";
    if (Read(victim / "passwd") != "root's own")
      fault = at + "root's file was replaced";
    else if (std::distance(fs::directory_iterator(victim), fs::directory_iterator()) != 1)
      fault = at + "root's folder got a file";
    else if (status != 0 && (status != 2 || Read(err) != refused))
      fault = at + "status " + std::to_string(status) + ", " + Read(err);
    written += status == 0;
    refusals += status == 2;
  }
  ASSERT_TRUE(swapper.Stop());
  ASSERT_TRUE(WIFSIGNALED(swapper.status)) << "the swapper stopped: " << WEXITSTATUS(swapper.status);
  ASSERT_EQ(fault, "");
  // Both ways came up: the swaps raced the runs.
  EXPECT_GT(written, 0);
  EXPECT_GT(refusals, 0);
  const fs::path theirs = fs::is_symlink(out) ? alt : out;
  EXPECT_EQ(Temporaries(theirs), 0);
  EXPECT_EQ(written > 0, fs::exists(theirs / "passwd"));
}

// A run whose output's folder is swapped for another user's link while it writes: its sound lands
// in the folder it was made in (moved meanwhile), or goes from there at a signal; the folder the
// link leads to gets nothing.
TEST_F(SimOutputs, AFolderSwappedMidRunKeepsTheOutputAndItsTemporaryWhereTheyWereMade) {
  ASSERT_EQ(geteuid(), 0u) << "the test swaps folders as another user: it runs as root";
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "ended by SIGTERM" : "run to its end");
    const fs::path pub = dir_ / (signalled ? "pub-signal" : "pub-end"), victim = dir_ / "victim";
    const fs::path out = pub / "out", moved = pub / "moved", alt = pub / "alt";
    fs::create_directory(pub);
    ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
    fs::create_directory(victim);
    ASSERT_EQ(
        AsUser(kNobody,
               [&] { return mkdir(out.c_str(), 0755) == 0 && symlink(victim.c_str(), alt.c_str()) == 0 ? 0 : 1; }),
        0);
    const std::string err = (dir_ / "stderr.txt").string();
    Started run(StartRunner(
        0, std::string("--frames ") + (signalled ? "1000000" : "6000") + " --audio " + (out / "a.wav").string(), err,
        1));
    ASSERT_TRUE(WaitIntoFrames(out)) << Read(err);
    // Held still while the folders move, so that the swap falls within the run.
    ASSERT_EQ(kill(run.pid(), SIGSTOP), 0);
    ASSERT_EQ(Temporaries(out), 1) << "the run ended before the swap";
    ASSERT_EQ(AsUser(kNobody,
                     [&] {
                       return rename(out.c_str(), moved.c_str()) == 0 && rename(alt.c_str(), out.c_str()) == 0 ? 0 : 1;
                     }),
              0);
    ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
    if (signalled) {
      ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
    }
    EXPECT_EQ(run.Status(), signalled ? 128 + SIGTERM : 0) << Read(err);
    EXPECT_TRUE(fs::is_empty(victim));
    EXPECT_EQ(Temporaries(moved), 0);
    EXPECT_EQ(fs::exists(moved / "a.wav"), !signalled);
    fs::remove_all(victim);
  }
}

// A stream is written as the run makes it: a reader of the runner's FIFO has the trace's lines,
// and the sound's header and samples, while the run is still going (the run's million frames
// would take an hour), and nothing of the run is kept beside its output meanwhile.
TEST_F(SimOutputs, AStreamIsWrittenAsTheRunGoes) {
  struct Case {
    const char* option;
    size_t bytes;  // what the reader waits for: the trace's header and a few frames' lines, the
                   // WAV's header and more than a block of samples
  };
  for (const Case c : {Case{"--trace ", 400}, Case{"--audio ", 44 + 65536}}) {
    SCOPED_TRACE(c.option);
    const fs::path fifo = dir_ / "fifo";
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string err = (dir_ / "stderr.txt").string();
    Started run(StartRunner(0, std::string("--frames 1000000 ") + c.option + fifo.string(), err, 1));
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (got.size() < c.bytes && std::chrono::steady_clock::now() < deadline) {
      pollfd p{reader, POLLIN, 0};
      poll(&p, 1, 100);
      char buffer[65536];
      const ssize_t n = read(reader, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
      if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(got.size(), c.bytes) << "nothing came while the run went on: " << Read(err);
    EXPECT_EQ(waitpid(run.pid(), nullptr, WNOHANG), 0) << "the run had ended";
    EXPECT_EQ(Temporaries(dir_), 0);
    if (std::string(c.option) == "--trace ") {
      EXPECT_EQ(got.rfind("# frame scene", 0), 0u) << got.substr(0, 100);
      EXPECT_NE(got.find("\n1 1 0 0 "), std::string::npos) << got.substr(0, 200);
    } else {
      EXPECT_EQ(got.compare(0, 4, "RIFF"), 0);
    }
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.Status(), 128 + SIGTERM) << Read(err);
    close(reader);
  }
}

// Root names "out", root's own link to root's FIFO, in a folder another user may write; that user
// swaps it, as fast as they can, with "x", their own link to another FIFO of root's. Each run
// reads whichever link stood at the name once and keeps to it: root's link leads it into root's
// FIFO, theirs is replaced by a file of root's. The other FIFO never gets a byte, whether the
// output goes at the run's start (--trace) or at its end (--state).
TEST_F(SimOutputs, ALinkAtTheNameSwappedForAnotherUsersNeverLeadsTheOutputAway) {
  ASSERT_EQ(geteuid(), 0u) << "the test swaps links as another user: it runs as root";
  const fs::path pub = dir_ / "pub", out = pub / "out", x = pub / "x";
  const fs::path named = dir_ / "named.fifo", other = dir_ / "other.fifo";
  fs::create_directory(pub);
  ASSERT_EQ(chmod(pub.c_str(), 0777), 0);
  for (const fs::path& f : {named, other}) ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
  const int namedReader = open(named.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int otherReader = open(other.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(namedReader, 0);
  ASSERT_GE(otherReader, 0);
  // Everything the FIFO holds now (the run has ended: its bytes fit in the pipe).
  const auto drain = [](int fd) {
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
  };
  // The two links as the race starts, whatever the run before left.
  const auto plant = [&] {
    fs::remove(out);
    fs::remove(x);
    return symlink(named.c_str(), out.c_str()) == 0 &&
           AsUser(kNobody, [&] { return symlink(other.c_str(), x.c_str()) == 0 ? 0 : 1; }) == 0;
  };
  ASSERT_TRUE(plant());
  struct Swapper {
    pid_t pid = -1;
    bool Pause() {
      int status = 0;
      return kill(pid, SIGSTOP) == 0 && waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }
    void Resume() { kill(pid, SIGCONT); }
    ~Swapper() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } swapper;
  swapper.pid = fork();
  if (swapper.pid == 0) {
    if (!BecomeUser(kNobody)) _exit(126);
    for (;;) renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, x.c_str(), RENAME_EXCHANGE);
  }
  ASSERT_GT(swapper.pid, 0);
  const std::string err = (dir_ / "stderr.txt").string();
  int intoFifo = 0, replaced = 0;
  std::string fault;
  // 50 runs at least, on until each way has come up five times (200 runs at most).
  for (int run = 0; run < 200 && fault.empty() && (run < 50 || intoFifo < 5 || replaced < 5); ++run) {
    const bool trace = run % 2 == 1;
    const int status =
        Wait(StartRunner(0, std::string("--frames 1 ") + (trace ? "--trace " : "--state ") + out.string(), err, 1));
    const std::string at = "run " + std::to_string(run) + (trace ? " (--trace): " : " (--state): ");
    if (!swapper.Pause()) {
      fault = at + "the swapper could not be stopped";
      break;
    }
    const std::string toNamed = drain(namedReader), toOther = drain(otherReader);
    struct stat a {
    }, b{};
    const bool outFile = lstat(out.c_str(), &a) == 0 && S_ISREG(a.st_mode) && a.st_uid == 0;
    const bool xFile = lstat(x.c_str(), &b) == 0 && S_ISREG(b.st_mode) && b.st_uid == 0;
    if (!toOther.empty())
      fault = at + "root's output went into the other user's link's FIFO";
    else if (status != 0)
      fault = at + "status " + std::to_string(status) + ", " + Read(err);
    else if (!toNamed.empty() == (outFile || xFile))
      fault = at + "the output went " + (toNamed.empty() ? "nowhere" : "both into the FIFO and into a file");
    intoFifo += !toNamed.empty();
    replaced += outFile || xFile;
    if (outFile || xFile) {
      ASSERT_TRUE(plant());
    }
    swapper.Resume();
  }
  ASSERT_EQ(fault, "");
  // Both ways came up: the swaps raced the runs.
  EXPECT_GE(intoFifo, 5);
  EXPECT_GE(replaced, 5);
  close(namedReader);
  close(otherReader);
}

}  // namespace
