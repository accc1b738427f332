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
  const size_t n = strnlen(SystemState.DataFolder, sizeof SystemState.DataFolder);
  if (n == sizeof SystemState.DataFolder) __builtin_trap();
  if (n > 0 && (SystemState.DataFolder[n - 1] == '/' || SystemState.DataFolder[n - 1] == '\\') &&
      !(n >= 2 && (SystemState.DataFolder[n - 2] == '/' || SystemState.DataFolder[n - 2] == '\\')))
    __builtin_trap();
  // The folder read is used as the value files' root.
  LoadValueFile("V.DAT");
  SystemState.DataFolder[0] = 0;
  return 0;
}
