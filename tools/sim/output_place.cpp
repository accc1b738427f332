#include "output_place.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "output_temporaries.h"
#include "platform/visible_text.h"

namespace sim {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

// Standard output as the process found it: closed, or open for reading only.
bool g_standardOutputUnwritable = false;

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The folder of a link of /proc (a process's open file, folder or program): where the kernel
// jumps to what the process holds, whatever the text the link reads as.
bool OnProc(int folder) {
  struct statfs fs {};
  return fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

std::deque<std::string> Parts(const std::string& text) {
  std::deque<std::string> parts;
  for (size_t at = 0; at < text.size();) {
    const size_t slash = std::min(text.find('/', at), text.size());
    if (slash > at) parts.push_back(text.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

// A path as walked, for the messages: the parts so far, a link's target in place of the link.
void Append(std::string* shown, const std::string& part) {
  if (!shown->empty() && shown->back() != '/') *shown += '/';
  *shown += part;
}
void DropLast(std::string* shown) {
  const size_t slash = shown->find_last_of('/');
  if (slash == std::string::npos)
    shown->clear();
  else
    shown->resize(slash == 0 ? 1 : slash);
}

// A folder and a name in it, as a path resolves to them.
struct Resolved {
  Descriptor folder;
  std::string name;
  std::string reason;        // why there is none
  bool namesFolder = false;  // the path ends in a folder (a slash, "." or "..")
};

// Resolves text (a path, or a link's target read in folder from) into its last folder, held open,
// and its last name. Each folder on the way is opened from the one before without following
// links; a link on the way is followed only where it is the caller's or root's, by walking its
// target in turn (a link of /proc by opening it: the kernel's jump), *links counting them.
void ResolveAt(int from, const std::string& text, std::string shown, int* links, Resolved* out) {
  std::deque<std::string> parts = Parts(text);
  if (parts.empty() && text.empty()) {
    out->reason = "no file name";
    return;
  }
  // A path that ends in a slash, "." or ".." names a folder, never a file in one.
  const bool folderOnly = parts.empty() || text.back() == '/' || parts.back() == "." || parts.back() == "..";
  const bool absolute = text[0] == '/';
  Descriptor at(absolute ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                         : openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (absolute) shown = "/";
  if (at.get() < 0) {
    out->reason = std::strerror(errno);
    return;
  }
  while (parts.size() > (folderOnly ? 0u : 1u)) {
    const std::string part = parts.front();
    parts.pop_front();
    Append(&shown, part);
    if (part == ".") continue;
    Descriptor next(openat(at.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (next.get() < 0 || fstat(next.get(), &st) != 0) {
      out->reason = std::strerror(errno);
      return;
    }
    if (S_ISDIR(st.st_mode)) {
      at.Reset(next.Release());
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      out->reason = std::strerror(ENOTDIR);
      return;
    }
    if (!Trusted(st.st_uid)) {
      out->reason = "its folder " + plat::VisibleName(shown) + " is another user's link";
      return;
    }
    if (++*links > kMaxLinks) {
      out->reason = std::strerror(ELOOP);
      return;
    }
    if (OnProc(at.get())) {
      next.Reset(openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (next.get() < 0) {
        out->reason = std::strerror(errno);
        return;
      }
      at.Reset(next.Release());
      continue;
    }
    char target[PATH_MAX];
    const ssize_t n = readlinkat(next.get(), "", target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) {
      out->reason = std::strerror(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
      return;
    }
    const std::string to(target, static_cast<size_t>(n));
    DropLast(&shown);
    if (to[0] == '/') {
      at.Reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      shown = "/";
    }
    const std::deque<std::string> more = Parts(to);
    parts.insert(parts.begin(), more.begin(), more.end());
  }
  if (folderOnly) {
    out->reason = "it is a folder";
    out->namesFolder = true;
    return;
  }
  out->name = parts.front();
  out->folder.Reset(at.Release());
}

std::shared_ptr<const HeldPath> Held(Descriptor* fd) {
  const int kept = AboveStandard(fd->Release());
  return kept < 0 ? nullptr : std::make_shared<const HeldPath>(kept);
}

Target Refused(const std::string& reason) {
  Target t;
  t.way = Way::kRefused;
  t.reason = reason;
  return t;
}

// A file made new at the name (standing: what stands there now, if anything): it keeps the
// permission bits of the caller's own file that it replaces (never its setuid, setgid or sticky
// bit); anything else at the name says nothing of the new file's mode, which is then a newly made
// file's.
Target File(const struct stat* standing) {
  Target t;
  t.exists = standing != nullptr;
  if (standing && S_ISREG(standing->st_mode) && standing->st_uid == geteuid()) {
    t.mode = standing->st_mode & 0777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    t.mode = 0666 & ~mask;
  }
  if (standing) {
    t.device = standing->st_dev;
    t.inode = standing->st_ino;
    t.owner = standing->st_uid;
    t.link = S_ISLNK(standing->st_mode);
  }
  return t;
}

Target Stream(Descriptor* held, const struct stat& st) {
  Target t;
  t.way = Way::kStream;
  t.stream = Held(held);
  if (!t.stream) return Refused(std::strerror(errno));
  t.device = st.st_dev;
  t.inode = st.st_ino;
  t.discards = S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
  return t;
}

// "" where name, in a folder of /proc, is a process's descriptor open for writing (its fdinfo
// beside the folder says the access mode), else why it is not written: reopened through the
// process's link, a descriptor open for reading only would be written all the same.
std::string ProcessDescriptorWritable(int folder, const std::string& name) {
  const char* const kNotWritable = "it is not a descriptor open for writing";
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return kNotWritable;
  Descriptor info(openat(folder, ("../fdinfo/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (info.get() < 0) return kNotWritable;
  char text[4096];
  const ssize_t n = read(info.get(), text, sizeof text - 1);
  if (n <= 0) return kNotWritable;
  text[n] = 0;
  const char* flags = std::strstr(text, "flags:");
  if (!flags) return kNotWritable;
  const unsigned long mode = std::strtoul(flags + 6, nullptr, 8);
  if ((mode & O_PATH) || (mode & O_ACCMODE) == O_RDONLY) return "it is a descriptor open for reading only";
  return std::string();
}

// What stands at the end of the caller's links from place: a stream there is written into;
// another user's link on the way, a link that leads nowhere or to a regular file is replaced as a
// file (replaced: what stands at place). Each link is opened once (link: the first, O_PATH
// without following) and read through its descriptor, so that nothing swapped at its name since
// it was opened is read in its place.
Target FollowLinks(const OutputPlace& place, Descriptor* link, const struct stat& replaced) {
  std::shared_ptr<const HeldPath> folder = place.folder;
  std::string name = place.name;
  for (int links = 1; links <= kMaxLinks; ++links) {
    struct stat to {};
    Descriptor object;
    const bool process = OnProc(folder->fd());
    if (process) {
      // A process's open file is whatever that process holds: opened through its link (the
      // kernel's jump), which no other user can swap in /proc.
      if (std::string why = ProcessDescriptorWritable(folder->fd(), name); !why.empty()) return Refused(why);
      object.Reset(openat(folder->fd(), name.c_str(), O_PATH | O_CLOEXEC));
      if (object.get() < 0 || fstat(object.get(), &to) != 0) return File(&replaced);
    } else {
      char target[PATH_MAX];
      const ssize_t n = readlinkat(link->get(), "", target, sizeof target);
      if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return File(&replaced);
      Resolved next;
      ResolveAt(folder->fd(), std::string(target, static_cast<size_t>(n)), std::string(), &links, &next);
      if (next.namesFolder) return Refused("it leads to a folder");
      if (next.folder.get() < 0) return File(&replaced);
      folder = Held(&next.folder);
      if (!folder) return File(&replaced);
      name = next.name;
      object.Reset(openat(folder->fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (object.get() < 0 || fstat(object.get(), &to) != 0) return File(&replaced);
      if (S_ISLNK(to.st_mode)) {
        if (!Trusted(to.st_uid)) return File(&replaced);
        link->Reset(object.Release());
        continue;
      }
    }
    if (S_ISDIR(to.st_mode)) return Refused("it leads to a folder");
    if (S_ISSOCK(to.st_mode)) return Refused("it leads to a socket (- writes to standard output as it is)");
    if (S_ISBLK(to.st_mode)) return Refused("it leads to a block device");
    // Any stream at the links' end other than a process's open file is written into only where it
    // is the caller's or root's.
    if ((S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode)) && !process && !Trusted(to.st_uid))
      return Refused(S_ISFIFO(to.st_mode) ? "it leads to another user's FIFO, which is never written into"
                                          : "it leads to another user's device, which is never written into");
    if (S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode) || (process && S_ISREG(to.st_mode))) return Stream(&object, to);
    return File(&replaced);  // a link to a file is replaced
  }
  return File(&replaced);
}

}  // namespace

bool Trusted(uid_t owner) { return owner == geteuid() || owner == 0; }

std::string OutputMessage(const std::string& path, const std::string& reason) {
  return "cannot write " + (path == kStandardOutput ? std::string("standard output") : plat::VisibleName(path)) + ": " +
         reason;
}

std::string OutputReason(int error) {
  if (error == EPIPE) return "the reader closed it before the end (Broken pipe)";
  return std::strerror(error);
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

HeldPath::HeldPath(int fd) : fd_(fd) {
  struct stat st {};
  if (fstat(fd, &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
}

HeldPath::~HeldPath() { close(fd_); }

OutputPlace PlaceResolver::Resolve(const std::string& path) {
  OutputPlace place;
  place.path = path;
  if (path == kStandardOutput) {
    place.standardOutput = true;
    return place;
  }
  Resolved resolved;
  int links = 0;
  ResolveAt(AT_FDCWD, path, std::string(), &links, &resolved);
  if (resolved.folder.get() < 0) {
    place.error = OutputMessage(path, resolved.reason);
    return place;
  }
  place.name = resolved.name;
  place.folder = Held(&resolved.folder);
  if (!place.folder) {
    place.error = OutputMessage(path, std::strerror(errno));
    return place;
  }
  for (const std::shared_ptr<const HeldPath>& known : folders_)
    if (known->device() == place.folder->device() && known->inode() == place.folder->inode()) {
      place.folder = known;
      return place;
    }
  folders_.push_back(place.folder);
  return place;
}

Target Classify(const OutputPlace& place) {
  if (!place.error.empty()) return Refused(place.error);
  if (place.standardOutput) {
    struct stat st {};
    fstat(STDOUT_FILENO, &st);
    Target t;
    t.way = Way::kStream;
    t.device = st.st_dev;
    t.inode = st.st_ino;
    t.discards = S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
    return t;
  }
  // What stands at the name is opened once, never followed, and looked at through that descriptor.
  Descriptor at(openat(place.folder->fd(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (at.get() < 0 || fstat(at.get(), &st) != 0)
    return errno == ENOENT ? File(nullptr) : Refused(std::strerror(errno));  // made new, or never (too long a name)
  if (S_ISLNK(st.st_mode)) {
    // Another user's link is replaced: what it points to is never written.
    if (!Trusted(st.st_uid)) return File(&st);
    return FollowLinks(place, &at, st);
  }
  if (S_ISREG(st.st_mode)) return File(&st);
  if ((S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) && !Trusted(st.st_uid))
    return Refused(S_ISFIFO(st.st_mode) ? "it is another user's FIFO, which is never written into"
                                        : "it is another user's device, which is never written into");
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Stream(&at, st);
  if (S_ISDIR(st.st_mode)) return Refused("it is a folder");
  if (S_ISSOCK(st.st_mode)) return Refused("it is a socket");
  if (S_ISBLK(st.st_mode)) return Refused("it is a block device");
  return Refused("not a regular file");
}

bool SameOutput(const OutputIdentity& a, const OutputIdentity& b) {
  if (a.file && b.file) return a.folderDevice == b.folderDevice && a.folderInode == b.folderInode && a.name == b.name;
  return a.object && b.object && a.device == b.device && a.inode == b.inode;
}

std::string CheckOutputTarget(const OutputPlace& place, Target* target, OutputIdentity* identity) {
  *target = Refused(place.error);
  if (!place.error.empty()) return place.error;
  *target = Classify(place);
  const Target& t = *target;
  if (t.way == Way::kRefused) return OutputMessage(place.path, t.reason);
  if (identity) {
    identity->file = t.way == Way::kFile;
    identity->object = (t.way == Way::kStream && !t.discards) || t.exists;
    identity->device = t.device;
    identity->inode = t.inode;
    if (identity->file) {
      identity->folderDevice = place.folder->device();
      identity->folderInode = place.folder->inode();
      identity->name = place.name;
    }
  }
  if (place.standardOutput) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (g_standardOutputUnwritable || flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
      return OutputMessage(place.path, "it is closed (or open for reading only)");
    return std::string();
  }
  if (t.way == Way::kStream) {
    if (faccessat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(t.stream->fd())).c_str(), W_OK, AT_EACCESS) != 0)
      return OutputMessage(place.path, OutputReason(errno));
    return std::string();
  }
  // What stands at the name is renamed over at the end: in a sticky folder only its owner, the
  // folder's owner or root may do that.
  const int folder = place.folder->fd();
  struct stat held {};
  if (t.exists && fstat(folder, &held) == 0 && (held.st_mode & S_ISVTX) && geteuid() != 0 && t.owner != geteuid() &&
      held.st_uid != geteuid())
    return OutputMessage(place.path, std::string("it is another user's ") + (t.link ? "link" : "file") +
                                         ", which only they may replace in this sticky folder");
  Temporary probe;
  const int fd = probe.Make(folder, place.name);
  if (fd < 0) return OutputMessage(place.path, OutputReason(errno));
  close(fd);
  probe.Remove();
  return std::string();
}

}  // namespace sim
