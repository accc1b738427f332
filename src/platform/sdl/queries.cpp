// The SDL backend's system queries: local time, free disk and memory, the
// desktop's depth, the system family and the configuration folder.
#include <SDL.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/files.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {

LocalTime GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool GetDiskFreeBytes(char, uint64_t* bytes) {
  struct statvfs vfs;
  if (::statvfs(ProgramFolder().c_str(), &vfs) != 0) return false;
  *bytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
  return true;
}

uint64_t GetAvailableMemoryBytes() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[128];
  uint64_t kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
      kb = v;
      break;
    }
  }
  std::fclose(f);
  return kb * 1024;
}

int GetDesktopBitsPerPixel() {
  if (!sdl::VideoUp() && !sdl::StartVideo()) return 32;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  // A 24-bit colour layout in 4-byte pixels is what the desktop calls 32 bits.
  if (SDL_BYTESPERPIXEL(mode.format) == 4) return 32;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

OsVersion GetOsVersion() { return OsVersion{OsFamily::kOther, 0, 0}; }

std::string GetSystemFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::string(home) + "/.config";
  return "/etc";
}

}  // namespace plat
