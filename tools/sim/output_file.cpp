/*
 * Writes one output either into a temporary file in the target's folder, renamed over the name on
 * Commit, or straight into a stream descriptor. Open picks the way from the Target classified
 * earlier. Write, WriteAt and Commit then act on whichever of file_ or stream_ is set. Fail
 * records only the first reason and discards what is open, so every later call returns false. The
 * destructor also calls Discard, which closes any descriptor and asks the temporary to be removed.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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
  if (place_.standardOutput) {
    // Standard output is duplicated onto a descriptor above the three standard ones, so closing it
    // in Commit leaves descriptor 1 open.
    stream_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return stream_ >= 0 || Fail(std::strerror(errno));
  }
  // The stream classified before the run, reopened for writing through the runner's own link to
  // the descriptor that holds it: never a name looked up again, which another user could have
  // swapped since.
  const std::string held = "/proc/self/fd/" + std::to_string(target.stream->fd());
  const int fd = AboveStandard(open(held.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
  if (fd < 0) return Fail(std::strerror(errno));
  stream_ = fd;
  struct stat st {};
  if (fstat(fd, &st) != 0) return Fail(std::strerror(errno));
  // The reopened object must have the same device and inode that classification saw.
  if (st.st_dev != target.device || st.st_ino != target.inode) return Fail("it changed while it was opened");
  return true;
}

bool OutputFile::Open(const OutputPlace& place, const Target& target) {
  Discard();
  place_ = place;
  // A place that failed to resolve brings its message in, so Open fails with it.
  error_ = place.error;
  if (Failed()) return false;
  if (target.way == Way::kRefused) return Fail(target.reason);
  if (target.way == Way::kStream) return OpenStream(target);
  // The temporary file lies in the output's folder and is renamed over its name: a link there is
  // replaced, and whatever it pointed to is never written (another user may have planted it).
  const int fd = temp_.Make(place_.folder->fd(), place_.name);
  if (fd < 0) return Fail(std::strerror(errno));
  // The temporary takes the target's permission bits before any data, so the renamed file keeps
  // them.
  if (fchmod(fd, target.mode) != 0) {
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
  if (Failed()) return false;
  if (stream_ >= 0) {
    const char* from = static_cast<const char*>(data);
    for (size_t done = 0; done < bytes;) {
      const ssize_t w = write(stream_, from + done, bytes - done);
      // Interrupted writes are retried and partial writes continue where they stopped. A zero
      // return counts as failure, so the loop can't spin forever.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return Fail(w < 0 ? OutputReason(errno) : "nothing could be written");
      done += static_cast<size_t>(w);
    }
    return true;
  }
  if (!file_) return Fail("not open");
  if (bytes != 0 && std::fwrite(data, 1, bytes, file_) != bytes) return Fail(std::strerror(errno));
  return true;
}

bool OutputFile::WriteAt(uint64_t offset, const void* data, size_t bytes) {
  if (Failed()) return false;
  if (!file_) return Fail(stream_ >= 0 ? "a stream cannot be written over" : "not open");
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return Fail(std::strerror(errno));
  if (!Write(data, bytes)) return false;
  // Seeking back to the end lets later Write calls append after what WriteAt overwrote.
  if (fseeko(file_, 0, SEEK_END) != 0) return Fail(std::strerror(errno));
  return true;
}

bool OutputFile::Commit() {
  if (Failed()) return false;
  if (stream_ >= 0) {
    const int fd = stream_;
    stream_ = -1;
    // A close interrupted by a signal counts as done.
    if (close(fd) != 0 && errno != EINTR) return Fail(OutputReason(errno));
    return true;
  }
  if (!file_) return Fail("not open");
  // Flushed and synced before the rename, so the contents reach the disk before the name is
  // replaced.
  if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) return Fail(std::strerror(errno));
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) return Fail(std::strerror(errno));
  if (!temp_.RenameOver(place_.name)) return Fail(std::strerror(errno));
  return true;
}

std::string WriteWholeOutput(const OutputPlace& place, const Target& target, const void* data, size_t bytes) {
  OutputFile out;
  if (out.Open(place, target) && out.Write(data, bytes) && out.Commit()) return std::string();
  return out.Error();
}

}  // namespace sim
