// The program entry: installs the game into the engine, then runs the
// engine's entry with the command line on the SDL backend.
#include <cstdio>
#include <string>

#include "engine/shell/shell_entry.h"
#include "engine/system/system_state.h"
#include "game/flow/install.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "platform/system.h"
#include "platform/visible_text.h"

int main(int argc, char** argv) {
  plat::StartProcess(argc, argv);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  InstallGame();
  // The engine keeps its text in Shift-JIS, the desktop hands us UTF-8.
  const std::string engineLine = plat::Utf8ToSjis(commandLine);
  const int result = WinMain(1, 0, engineLine.c_str(), 1);
  if (const char* reason = plat::WindowFailureReason()) {
    // SDL's reason may quote the display's name as the environment gave it.
    std::fprintf(stderr, "VARNOSK: %s\n", plat::VisibleName(reason).c_str());
    // No window came: the lock goes at once, so that the next start is not
    // sent to a game nobody can see.
    if (SystemState.InstanceMutex != 0) plat::ReleaseInstanceLock(SystemState.InstanceMutex);
    SystemState.InstanceMutex = 0;
    plat::ClosePlatform();
    return 1;
  }
  plat::ClosePlatform();
  return result;
}
