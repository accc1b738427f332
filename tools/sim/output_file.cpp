#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sim {
namespace {

std::string Message(const std::string& path, const std::string& reason) { return "cannot write " + path + ": " + reason; }

}  // namespace

std::string CheckOutputTarget(const std::string& path) {
  struct stat st {};
  if (path.empty()) return Message(path, "no file name");
  if (lstat(path.c_str(), &st) != 0) return std::string();  // made new (a missing folder fails at the open)
  if (S_ISLNK(st.st_mode)) return std::string();                // the link itself is replaced
  if (S_ISDIR(st.st_mode)) return Message(path, "it is a folder");
  if (!S_ISREG(st.st_mode)) return Message(path, "not a regular file");
  return std::string();
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = Message(path_, reason);
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool OutputFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  error_ = CheckOutputTarget(path);
  if (!error_.empty()) return false;
  // The temporary file lies beside the path as given and is renamed over it: a link there is
  // replaced, and whatever it pointed to is never written (another user may have planted it).
  const size_t slash = path_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) return Fail(std::strerror(errno));
  temp_ = buffer.data();
  // The new file gets the old one's permissions, or those a newly made file would get.
  struct stat st {};
  mode_t mode;
  if (lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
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

bool OutputFile::Commit() {
  if (!file_) return Fail("not open");
  if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) return Fail(std::strerror(errno));
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) return Fail(std::strerror(errno));
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) return Fail(std::strerror(errno));
  temp_.clear();
  return true;
}

std::string WriteWholeOutput(const std::string& path, const void* data, size_t bytes) {
  OutputFile out;
  if (out.Open(path) && out.Write(data, bytes) && out.Commit()) return std::string();
  return out.Error();
}

}  // namespace sim
