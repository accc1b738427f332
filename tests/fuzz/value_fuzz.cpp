// The value-file and data-folder readers on any bytes: a value is read or 0,
// the data folder fits its record and never ends in a separator.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "platform/files.h"
#include "platform/headless/headless_system.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzz::ScratchFolder("value");
  static const bool placed = [&folder] {
    plat::SetProgramFolderOverride(folder);
    plat::headless::SetSystemFolder(folder);
    return true;
  }();
  (void)placed;
  if (!fuzz::WriteInput(folder + "V.DAT", data, size)) return 0;
  SystemState.DataFolder[0] = 0;
  LoadValueFile("V.DAT");
  LoadDataFolder("V.DAT");
  // The first line without its line end and one closing separator; a line
  // that does not fit the record is no folder.
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() && (line.back() == '/' || line.back() == '\\')) line.pop_back();
  if (line.size() >= sizeof SystemState.DataFolder) line.clear();
  if (strnlen(SystemState.DataFolder, sizeof SystemState.DataFolder) == sizeof SystemState.DataFolder ||
      std::strcmp(SystemState.DataFolder, line.c_str()) != 0)
    __builtin_trap();
  // The folder read is used as the value files' root.
  LoadValueFile("V.DAT");
  SystemState.DataFolder[0] = 0;
  return 0;
}
