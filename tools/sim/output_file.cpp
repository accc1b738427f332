#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sim {

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = OutputMessage(place_.path, reason);
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (stream_ >= 0) close(stream_);
  stream_ = -1;
  temp_.Remove();
}

bool OutputFile::OpenStream(const Target& target) {
  // The bytes wait in an unnamed file until the output is complete: a stream cannot be sought
  // back to (the WAV header), and a failed output sends nothing.
  file_ = std::tmpfile();
  if (!file_) return Fail(std::strerror(errno));
  if (place_.standardOutput) {
    stream_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return stream_ >= 0 || Fail(std::strerror(errno));
  }
  // A link of /proc is opened through (the kernel's jump to what the process holds); anything
  // else as it stands, never through a link put there since it was looked at.
  const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (target.throughProcess ? 0 : O_NOFOLLOW);
  const int fd = AboveStandard(openat(target.streamFolder->fd(), target.streamName.c_str(), flags));
  if (fd < 0) return Fail(std::strerror(errno));
  stream_ = fd;
  // What was opened is what was looked at: a name changed in between (into a regular file, or
  // another user's FIFO) gets nothing (nothing was truncated, and nothing is written).
  struct stat st {};
  if (fstat(fd, &st) != 0) return Fail(std::strerror(errno));
  if (st.st_dev != target.device || st.st_ino != target.inode ||
      !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || (target.throughProcess && S_ISREG(st.st_mode))) ||
      (!target.throughProcess && !Trusted(st.st_uid)))
    return Fail("it changed while it was opened");
  return true;
}

bool OutputFile::Open(const OutputPlace& place) {
  Discard();
  place_ = place;
  error_ = place.error;
  if (Failed()) return false;
  const Target target = Classify(place_);
  if (target.way == Way::kRefused) return Fail(target.reason);
  if (target.way == Way::kStream) return OpenStream(target);
  // The temporary file lies in the output's folder and is renamed over its name: a link there is
  // replaced, and whatever it pointed to is never written (another user may have planted it).
  const int folder = place_.folder->fd();
  const int fd = temp_.Make(folder, place_.name);
  if (fd < 0) return Fail(std::strerror(errno));
  // The new file keeps the permission bits of the caller's own file that it replaces (never its
  // setuid, setgid or sticky bit); anything else at the path says nothing of the new file's mode,
  // which is then a newly made file's.
  struct stat st {};
  mode_t mode;
  if (fstatat(folder, place_.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      st.st_uid == geteuid()) {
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
      if (w <= 0) return Fail(w < 0 ? OutputReason(errno) : "nothing could be written");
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
  if (!temp_.RenameOver(place_.name)) return Fail(std::strerror(errno));
  return true;
}

std::string WriteWholeOutput(const OutputPlace& place, const void* data, size_t bytes) {
  OutputFile out;
  if (out.Open(place) && out.Write(data, bytes) && out.Commit()) return std::string();
  return out.Error();
}

}  // namespace sim
