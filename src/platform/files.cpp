/*
 * Maps the engine's file names onto the disk. ProgramFolder gives the executable's folder unless
 * SetProgramFolderOverride has set another. JoinPath and ResolveNoCase split Shift-JIS names into
 * parts with SjisSplitPath. ResolveNoCase walks the parts one folder at a time and accepts a disk
 * entry that differs only in letter case or is the UTF-8 form of the part.
 */
#include "platform/files.h"

#include "platform/sjis.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace plat {
namespace {

// An empty string means there is no override. Once set, the override always ends in "/".
std::string g_override;

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both strings must end together, so "ab" against "abc" is false.
  return i == a.size() && b[i] == 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

const std::string& ProgramFolder() {
  // Computed once, on the first call. readlink does not terminate the buffer, hence the size minus
  // one and the length-taking constructor. "/x/game" gives "/x/", and a failure gives "./".
  static const std::string exe_folder = [] {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string("./");
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  }();
  // The override is read on every call, so setting it after the first call still takes effect.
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
    // A slash goes only between parts, and after a non-empty folder that lacks one. An empty
    // folder gives a relative path.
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
    // Dot parts are passed through without any check on disk.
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
        // When several entries differ only in case, the first one readdir returns is taken.
        if (EqualNoCase(part, e->d_name) || (wide && EqualNoCase(utf8, e->d_name))) {
          next = path + e->d_name;
          break;
        }
      }
      ::closedir(dir);
      // One part with no match makes the whole path unresolved.
      if (next.empty()) return std::nullopt;
    }
    path = next;
    // The finished path gets no trailing slash after its last part.
    if (i + 1 < parts.size()) path += '/';
  }
  return path;
}

}  // namespace plat
