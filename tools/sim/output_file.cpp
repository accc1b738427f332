#include "output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/visible_text.h"

namespace sim {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

// The signals that remove the run's temporary files.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary files that stand beside their targets, for the signal handler: a name is written
// whole before its slot is marked in use, and the slot is freed before the name changes, with the
// signals held meanwhile.
constexpr int kTempSlots = 16;
char g_tempNames[kTempSlots][PATH_MAX];
volatile sig_atomic_t g_tempUsed[kTempSlots];

// Standard output as the process found it: closed, or open for reading only.
bool g_standardOutputUnwritable = false;

void RemoveTemporaries(int signal) {
  for (int i = 0; i < kTempSlots; ++i)
    if (g_tempUsed[i]) unlink(g_tempNames[i]);
  // SA_RESETHAND has put the default back: the signal ends the process once this returns.
  raise(signal);
}

class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCleanupSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// A descriptor of its own above the standard ones (a run in a process that left them closed).
int AboveStandard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int e = errno;
  close(fd);
  errno = e;
  return moved;
}

// Makes the temporary file for pattern ("….XXXXXX") and notes it in *slot for the signal
// handler: its descriptor, or -1 with errno set (EMFILE where every slot is taken).
int MakeTemporary(std::string pattern, std::string* name, int* slot) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const SignalsHeld held;
  int free = 0;
  while (free < kTempSlots && g_tempUsed[free]) ++free;
  if (free == kTempSlots || buffer.size() > PATH_MAX) {
    errno = free == kTempSlots ? EMFILE : ENAMETOOLONG;
    return -1;
  }
  const int fd = AboveStandard(mkostemp(buffer.data(), O_CLOEXEC));
  if (fd < 0) return -1;
  std::memcpy(g_tempNames[free], buffer.data(), buffer.size());
  g_tempUsed[free] = 1;
  *name = buffer.data();
  *slot = free;
  return fd;
}

void ForgetTemporary(int* slot) {
  if (*slot < 0) return;
  const SignalsHeld held;
  g_tempUsed[*slot] = 0;
  *slot = -1;
}

// The caller's own, or root's: what may be written into as it is.
bool Trusted(uid_t owner) { return owner == geteuid() || owner == 0; }

// The temporary file's name pattern beside path as given.
std::string TemporaryPattern(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

std::string Reason(int error) {
  if (error == EPIPE) return "the reader closed it before the end (Broken pipe)";
  return std::strerror(error);
}

// The folder the last part of path lies in.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the links from path while each is the caller's or root's; false at the first that is
// another user's (or one that cannot be read). *process is set when the way reaches a link of
// /proc: an open file of a process, which is whatever the process has open, a regular file too.
bool OwnLinks(const std::string& path, bool* process) {
  std::string at = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    const std::string folder = FolderOf(at);
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
      *process = true;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return false;
    const std::string next(target, static_cast<size_t>(n));
    at = next[0] == '/' ? next : folder + "/" + next;
  }
  return false;
}

enum class Way { kFile, kStream, kRefused };

struct Target {
  Way way = Way::kFile;
  bool standardOutput = false;
  bool throughLinks = false;    // a stream reached through links (opened following them)
  bool regularAllowed = false;  // a stream that is a process's open file, a regular file among them
  std::string reason;           // why it is refused
};

Target Refused(const std::string& reason) {
  Target t;
  t.way = Way::kRefused;
  t.reason = reason;
  return t;
}

Target Stream(bool throughLinks, bool regularAllowed) {
  Target t;
  t.way = Way::kStream;
  t.throughLinks = throughLinks;
  t.regularAllowed = regularAllowed;
  return t;
}

// The first folder on the way to path's last part that is another user's link ("" none): what
// it leads to is theirs to choose, and the output would land there.
std::string ForeignLinkOnTheWay(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !Trusted(st.st_uid)) return folder;
  }
  return std::string();
}

Target Classify(const std::string& path) {
  if (path.empty()) return Refused("no file name");
  if (path == kStandardOutput) {
    Target t = Stream(false, true);
    t.standardOutput = true;
    return t;
  }
  if (const std::string link = ForeignLinkOnTheWay(path); !link.empty())
    return Refused("its folder " + plat::VisibleName(link) + " is another user's link");
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return Target();  // made new (a missing folder fails at the open)
  if (S_ISLNK(st.st_mode)) {
    bool process = false;
    struct stat to {};
    // Another user's link, or one that leads nowhere, is replaced: what it points to is never written.
    if (!OwnLinks(path, &process) || stat(path.c_str(), &to) != 0) return Target();
    if (S_ISDIR(to.st_mode)) return Refused("it leads to a folder");
    if (S_ISSOCK(to.st_mode)) return Refused("it leads to a socket (- writes to standard output as it is)");
    if (S_ISBLK(to.st_mode)) return Refused("it leads to a block device");
    // A process's open file is whatever that process holds (the caller's own descriptors); any
    // other stream at the links' end is written into only where it is the caller's or root's.
    if ((S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode)) && !process && !Trusted(to.st_uid))
      return Refused(S_ISFIFO(to.st_mode) ? "it leads to another user's FIFO, which is never written into"
                                          : "it leads to another user's device, which is never written into");
    if (S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode) || (process && S_ISREG(to.st_mode))) return Stream(true, process);
    return Target();  // a link to a file is replaced
  }
  if (S_ISREG(st.st_mode)) return Target();
  if ((S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) && !Trusted(st.st_uid))
    return Refused(S_ISFIFO(st.st_mode) ? "it is another user's FIFO, which is never written into"
                                        : "it is another user's device, which is never written into");
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Stream(false, false);
  if (S_ISDIR(st.st_mode)) return Refused("it is a folder");
  if (S_ISSOCK(st.st_mode)) return Refused("it is a socket");
  if (S_ISBLK(st.st_mode)) return Refused("it is a block device");
  return Refused("not a regular file");
}

}  // namespace

std::string OutputMessage(const std::string& path, const std::string& reason) {
  return "cannot write " + (path == kStandardOutput ? std::string("standard output") : plat::VisibleName(path)) + ": " +
         reason;
}

std::string CheckOutputTarget(const std::string& path) {
  const Target t = Classify(path);
  if (t.way == Way::kRefused) return OutputMessage(path, t.reason);
  if (t.standardOutput) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (g_standardOutputUnwritable || flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
      return OutputMessage(path, "it is closed (or open for reading only)");
    return std::string();
  }
  if (t.way == Way::kStream) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return OutputMessage(path, Reason(errno));
    return std::string();
  }
  // What stands at the path is renamed over at the end: in a sticky folder only its owner, the
  // folder's owner or root may do that.
  struct stat entry {
  }, folder{};
  if (lstat(path.c_str(), &entry) == 0 && stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
      geteuid() != 0 && entry.st_uid != geteuid() && folder.st_uid != geteuid())
    return OutputMessage(path, std::string("it is another user's ") + (S_ISLNK(entry.st_mode) ? "link" : "file") +
                                   ", which only they may replace in this sticky folder");
  std::string probe;
  int slot = -1;
  const int fd = MakeTemporary(TemporaryPattern(path), &probe, &slot);
  if (fd < 0) return OutputMessage(path, Reason(errno));
  close(fd);
  unlink(probe.c_str());
  ForgetTemporary(&slot);
  return std::string();
}

void GuardStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (fd == STDOUT_FILENO) g_standardOutputUnwritable = flags < 0 || (flags & O_ACCMODE) == O_RDONLY;
    if (flags >= 0) continue;
    // The lowest free number is fd itself.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

void InstallOutputSignals() {
  struct sigaction cleanup {};
  cleanup.sa_handler = RemoveTemporaries;
  cleanup.sa_flags = SA_RESETHAND;
  sigemptyset(&cleanup.sa_mask);
  for (int s : kCleanupSignals) sigaddset(&cleanup.sa_mask, s);
  for (int s : kCleanupSignals) {
    // A signal ignored by whoever started the run stays ignored (nohup, a shell's background job).
    struct sigaction before {};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &cleanup, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = OutputMessage(path_, reason);
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (stream_ >= 0) close(stream_);
  stream_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  ForgetTemporary(&tempSlot_);
}

bool OutputFile::OpenStream(bool followLinks, bool regularAllowed) {
  // The bytes wait in an unnamed file until the output is complete: a stream cannot be sought
  // back to (the WAV header), and a failed output sends nothing.
  file_ = std::tmpfile();
  if (!file_) return Fail(std::strerror(errno));
  const int fd = path_ == kStandardOutput
                     ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)
                     : AboveStandard(open(path_.c_str(),
                                          O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW)));
  if (fd < 0) return Fail(std::strerror(errno));
  stream_ = fd;
  if (path_ == kStandardOutput) return true;
  // What was opened is what was looked at: a path changed in between into a regular file or a
  // link to one gets nothing (nothing was truncated, and nothing is written).
  struct stat st {};
  if (fstat(fd, &st) != 0) return Fail(std::strerror(errno));
  if (!(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || (regularAllowed && S_ISREG(st.st_mode))) ||
      (!regularAllowed && !Trusted(st.st_uid)))
    return Fail("it changed while it was opened");
  return true;
}

bool OutputFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  error_.clear();
  const Target target = Classify(path);
  if (target.way == Way::kRefused) return Fail(target.reason);
  if (target.way == Way::kStream) return OpenStream(target.throughLinks, target.regularAllowed);
  // The temporary file lies beside the path as given and is renamed over it: a link there is
  // replaced, and whatever it pointed to is never written (another user may have planted it).
  const int fd = MakeTemporary(TemporaryPattern(path_), &temp_, &tempSlot_);
  if (fd < 0) return Fail(std::strerror(errno));
  // The new file keeps the permission bits of the caller's own file that it replaces (never its
  // setuid, setgid or sticky bit); anything else at the path says nothing of the new file's mode,
  // which is then a newly made file's.
  struct stat st {};
  mode_t mode;
  if (lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
    mode = st.st_mode & 0777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) {
    const int e = errno;
    close(fd);
    return Fail(std::strerror(e));
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int e = errno;
    close(fd);
    return Fail(std::strerror(e));
  }
  return true;
}

bool OutputFile::Write(const void* data, size_t bytes) {
  if (!file_) return Fail("not open");
  if (bytes != 0 && std::fwrite(data, 1, bytes, file_) != bytes) return Fail(std::strerror(errno));
  return true;
}

bool OutputFile::WriteAt(uint64_t offset, const void* data, size_t bytes) {
  if (!file_) return Fail("not open");
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return Fail(std::strerror(errno));
  if (!Write(data, bytes)) return false;
  if (fseeko(file_, 0, SEEK_END) != 0) return Fail(std::strerror(errno));
  return true;
}

bool OutputFile::CopyToStream() {
  if (std::fflush(file_) != 0 || fseeko(file_, 0, SEEK_SET) != 0) return Fail(std::strerror(errno));
  std::vector<char> buffer(size_t{1} << 16);
  for (;;) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), file_);
    if (n == 0) break;
    for (size_t done = 0; done < n;) {
      const ssize_t w = write(stream_, buffer.data() + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return Fail(w < 0 ? Reason(errno) : "nothing could be written");
      done += static_cast<size_t>(w);
    }
  }
  if (std::ferror(file_)) return Fail(std::strerror(errno));
  std::fclose(file_);
  file_ = nullptr;
  const int fd = stream_;
  stream_ = -1;
  if (close(fd) != 0 && errno != EINTR) return Fail(std::strerror(errno));
  return true;
}

bool OutputFile::Commit() {
  if (!file_) return Fail("not open");
  if (stream_ >= 0) return CopyToStream();
  if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) return Fail(std::strerror(errno));
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) return Fail(std::strerror(errno));
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) return Fail(std::strerror(errno));
  temp_.clear();
  ForgetTemporary(&tempSlot_);
  return true;
}

std::string WriteWholeOutput(const std::string& path, const void* data, size_t bytes) {
  OutputFile out;
  if (out.Open(path) && out.Write(data, bytes) && out.Commit()) return std::string();
  return out.Error();
}

}  // namespace sim
