// Things that stand where the program expects a file but are none: a folder,
// a FIFO nobody writes to (an open that waits for a writer never returns), and
// a link to /dev/zero (a read that never ends). Every reader must refuse each
// at once.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace oddfiles {

enum class Kind { kFolder, kFifo, kZeroDevice };

struct Row {
  Kind kind;
  const char* what;
};
inline constexpr Row kAll[] = {
    {Kind::kFolder, "a folder"}, {Kind::kFifo, "a FIFO"}, {Kind::kZeroDevice, "a link to /dev/zero"}};

// Puts the odd thing at path (whatever was there goes); false when it cannot.
inline bool Make(const std::filesystem::path& path, Kind kind) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case Kind::kFolder: return std::filesystem::create_directory(path, ec);
    case Kind::kFifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::kZeroDevice: std::filesystem::create_symlink("/dev/zero", path, ec); return !ec;
  }
  return false;
}

}  // namespace oddfiles
