// A folder of the fuzz run's own, gone when the run ends: the targets that
// read a named file write each input into it. It lives in memory where it
// can: a disk file system flushes a file truncated and rewritten at every
// close, which would set the pace of the run.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// The folder, with a trailing '/'.
inline const std::string& ScratchFolder(const char* target) {
  struct Scratch {
    std::string path;
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch{[target] {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::string f = (base / ("varnosk-" + std::string(target) + "-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(f);
    return f + "/";
  }()};
  return scratch.path;
}

// Writes the input as the file at path; false when it cannot.
inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
