/*
 * Implements the system utilities that need no window, over the platform layer. GetExeDir re-roots
 * into SystemState.DataFolder, which LoadDataFolder fills from the first line of a file in the
 * system folder. Value files are resolved through GetExeDir(1), so they land under the data folder
 * once one is loaded. ImeEnabled and the remembered folder name are this file's own state. The
 * other calls are stateless reads of clock, version, disk and memory, clamped to int.
 */
#include "engine/system/utilities.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/system/boxes.h"
#include "engine/system/system_state.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/system.h"

int ImeEnabled = 0;

namespace {

std::string g_lastFolderName;  // the program folder's own name, kept across calls

// Clamps a byte count to int: 5368709120 bytes gives 2147483647.
int SaturateBytes(uint64_t v) { return v > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v); }

// The value file's real path: an existing file in any letter case, else the
// name as given.
std::string ValueFilePath(const char* fileName) {
  const std::string folder = GetExeDir(1);
  if (auto found = plat::ResolveNoCase(folder, fileName)) return *found;
  return folder + fileName;
}

}  // namespace

std::string GetExeDir(int reroot) {
  const std::string& folder = plat::ProgramFolder();
  if (reroot == 0 || SystemState.DataFolder[0] == 0) return folder;
  // rfind starts at size - 2 to pass over the trailing '/': "/a/game/" gives "game/". With no
  // earlier '/', the name found by an earlier call is kept.
  if (folder.size() >= 2) {
    const size_t before = folder.rfind('/', folder.size() - 2);
    if (before != std::string::npos) g_lastFolderName = folder.substr(before + 1);
  }
  return std::string(SystemState.DataFolder) + "/" + g_lastFolderName;
}

void LoadDataFolder(const char* fileName) {
  // Cleared first, so a missing file or a rejected line leaves no data folder at all.
  SystemState.DataFolder[0] = 0;
  std::string path = plat::GetSystemFolder();
  if (path.empty() || path.back() != '/') path += '/';
  path += fileName;
  FILE* f = plat::OpenFile(path, plat::FileKind::kValue, "r");
  if (f == nullptr) return;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) line += static_cast<char>(c);
  std::fclose(f);
  // A CRLF line ends in '\r'. One trailing separator of either kind is dropped because GetExeDir
  // adds its own '/'.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() && (line.back() == '\\' || line.back() == '/')) line.pop_back();
  // A folder that does not fit the record is no folder: never a cut path.
  if (line.size() >= sizeof SystemState.DataFolder) return;
  std::memcpy(SystemState.DataFolder, line.c_str(), line.size() + 1);
}

void SaveValueFile(const char* fileName, int value) {
  FILE* f = plat::OpenFile(ValueFilePath(fileName), plat::FileKind::kValue, "w");
  if (f == nullptr) return;
  std::fprintf(f, "%d", value);
  std::fclose(f);
}

int LoadValueFile(const char* fileName) {
  FILE* f = plat::OpenFile(ValueFilePath(fileName), plat::FileKind::kValue, "r");
  if (f == nullptr) return 0;
  char text[64] = {};
  const int got = std::fscanf(f, "%63s", text);
  std::fclose(f);
  if (got != 1) return 0;
  errno = 0;
  char* end = nullptr;
  // strtoll takes the leading digits of the first token: "42abc" gives 42, "abc" gives 0, and
  // "9999999999" clamps to INT_MAX.
  const long long v = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void SetImeEnabled(int flag) {
  plat::SetImeEnabled(flag != 0);
  // Stores the raw flag: SetImeEnabled(2) switches the method on and leaves ImeEnabled at 2.
  ImeEnabled = flag;
}

void GetDate(int* year, int* month, int* day, char* weekday) {
  static const char* const kDays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  const plat::LocalTime t = plat::GetLocalTime();
  *year = t.year;
  *month = t.month;
  *day = t.day;
  // Folds any weekday into 0..6: -1 gives 6 and 9 gives 2. Only the first two bytes of the
  // converted name are copied.
  const std::string name = plat::Utf8ToSjis(kDays[(t.weekday % 7 + 7) % 7]);
  std::memcpy(weekday, name.data(), 2);
  weekday[2] = 0;
}

void GetTimeOfDay(int* hour, int* minute, int* second) {
  const plat::LocalTime t = plat::GetLocalTime();
  *hour = t.hour;
  *minute = t.minute;
  *second = t.second;
}

int WindowsVersionCode(int family, int major, int minor) {
  switch (static_cast<plat::OsFamily>(family)) {
    case plat::OsFamily::kWin32s: return 310;
    case plat::OsFamily::kWin9x:
      // Worked: Win9x 4.0 gives 950 and any other 4.x gives 980. NT 5.x gives 2000, 6.1 gives 6010
      // and 10.0 gives 10000. An unknown family gives -1.
      if (major == 4) return minor == 0 ? 950 : 980;
      return major * 100 + minor;
    case plat::OsFamily::kNt:
      if (major == 5) return 2000;
      return major * 1000 + minor * 10;
    default: return -1;
  }
}

int GetWindowsVersion() {
  const plat::OsVersion v = plat::GetOsVersion();
  return WindowsVersionCode(static_cast<int>(v.family), v.major, v.minor);
}

int GetDiskFree(char driveLetter) {
  uint64_t bytes = 0;
  // A failed query returns 0, the same as a full disk.
  if (!plat::GetDiskFreeBytes(driveLetter, &bytes)) return 0;
  return SaturateBytes(bytes);
}

int GetFreeMemory() { return SaturateBytes(plat::GetAvailableMemoryBytes()); }

int GetDesktopBitsPerPixel() { return plat::GetDesktopBitsPerPixel(); }

// The remembered folder name is not cleared.
void ResetUtilitiesState() { ImeEnabled = 0; }
