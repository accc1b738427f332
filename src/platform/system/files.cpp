#include "platform/files.h"

#include "platform/sjis.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace plat {
namespace {

std::string g_override;

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

constexpr uint64_t kMiB = uint64_t{1} << 20;

// Indexed by FileKind. A picture is at most 16 M pixels of 32 bits and its
// headers; a pack's offsets are 32-bit; the score and value files are a line.
constexpr uint64_t kCaps[] = {
    /* kPicture */ 65 * kMiB, /* kSound */ 256 * kMiB,
    /* kPack */ 4096 * kMiB,  /* kMidi */ 16 * kMiB,
    /* kFont */ 256 * kMiB,   /* kSoundFont */ 1024 * kMiB,
    /* kScore */ 64 * 1024,   /* kValue */ 64 * 1024,
};
static_assert(std::size(kCaps) == static_cast<size_t>(FileKind::kValue) + 1);

// Opens path as a regular file and returns its descriptor (blocking again)
// and size, or -1. open(2) with O_NONBLOCK returns at once on a FIFO, so the
// type is checked on what was really opened, not on a name that may change.
int OpenRegular(const std::string& path, FileKind kind, int flags, uint64_t* size) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (reading && static_cast<uint64_t>(st.st_size) > FileCap(kind))) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

uint64_t FileCap(FileKind kind) { return kCaps[static_cast<size_t>(kind)]; }

std::FILE* OpenFile(const std::string& path, FileKind kind, const char* mode) {
  if (mode == nullptr) return nullptr;
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return nullptr;
  }
  if (std::strchr(mode, '+') != nullptr) flags = (flags & ~O_ACCMODE) | O_RDWR;
  uint64_t size = 0;
  const int fd = OpenRegular(path, kind, flags, &size);
  if (fd < 0) return nullptr;
  // Truncated only once it is known to be a regular file of ours.
  if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) ::close(fd);
  return f;
}

bool ReadFile(const std::string& path, FileKind kind, std::vector<uint8_t>* bytes) {
  bytes->clear();
  uint64_t size = 0;
  const int fd = OpenRegular(path, kind, O_RDONLY, &size);
  if (fd < 0) return false;
  bool ok = ReadWithinMemory([&] {
    bytes->resize(static_cast<size_t>(size));
    return true;
  });
  // A file that grows while it is read is read to its size at the open.
  size_t got = 0;
  while (ok && got < bytes->size()) {
    const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) {
    std::vector<uint8_t>().swap(*bytes);
    return false;
  }
  bytes->resize(got);
  return true;
}

const std::string& ProgramFolder() {
  static const std::string exe_folder = [] {
    // readlink cuts silently at the buffer's end: a full buffer is read again in a larger one.
    std::string path(PATH_MAX, '\0');
    for (;;) {
      const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
      if (n <= 0) return std::string("./");
      if (static_cast<size_t>(n) < path.size()) {
        path.resize(static_cast<size_t>(n));
        break;
      }
      path.resize(path.size() * 2);
    }
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  }();
  return g_override.empty() ? exe_folder : g_override;
}

void SetProgramFolderOverride(const std::string& folder) {
  g_override = folder;
  if (!g_override.empty() && g_override.back() != '/') g_override += '/';
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string path = folder;
  const std::vector<std::string> parts = SjisSplitPath(name);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 || (!path.empty() && path.back() != '/')) path += '/';
    path += parts[i];
  }
  return path;
}

std::optional<std::string> ResolveNoCase(const std::string& folder, const std::string& name) {
  // Engine names are Shift-JIS: a 0x5C second byte is no separator.
  const std::vector<std::string> parts = SjisSplitPath(name);
  if (parts.empty()) return std::nullopt;

  std::string path = folder.empty() ? std::string("./") : folder;
  if (path.back() != '/') path += '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next;
    if (part == "." || part == "..") {
      next = path + part;
    } else if (Exists(path + part)) {
      next = path + part;  // exact match first: the common case costs one stat
    } else {
      // Names on disk are UTF-8; a Shift-JIS part is compared in that form too.
      const bool wide = std::any_of(part.begin(), part.end(), [](char c) { return (c & 0x80) != 0; });
      const std::string utf8 = wide ? SjisToUtf8(part) : part;
      DIR* dir = ::opendir(path.c_str());
      if (!dir) return std::nullopt;
      while (dirent* e = ::readdir(dir)) {
        if (EqualNoCase(part, e->d_name) || (wide && EqualNoCase(utf8, e->d_name))) {
          next = path + e->d_name;
          break;
        }
      }
      ::closedir(dir);
      if (next.empty()) return std::nullopt;
    }
    path = next;
    if (i + 1 < parts.size()) path += '/';
  }
  return path;
}

}  // namespace plat
