// Temporary stand-ins until the engine shell lands; the shell's owner deletes this file.
#include <cstdio>

#include "engine/system/boxes.h"
#include "engine/system/frame_loop.h"
#include "engine/system/joystick.h"
#include "engine/system/utilities.h"
#include "engine/system/waits.h"
#include "platform/files.h"

// Prints to stderr instead of showing a box and returns 0, which callers such as reRazozu::SetWait
// pass back as their failure.
int ErrorBox(const char* where, const char* message, int) {
  std::fprintf(stderr, "%s : %s\n", where, message);
  return 0;
}
void WarningBox(const char*, ...) {}
// Returns 1 without asking.
int QuestionBox(const char*, ...) { return 1; }
std::string GetExeDir(int) { return plat::ProgramFolder(); }
int GetDesktopBitsPerPixel() { return 32; }
// Reports success without touching the table, so WaitTable keeps its kWaitNotSet start values.
int InitWaits() { return 1; }
void ResetFrameTimer() {}
void InitJoysticks() {}
SceneFunction SceneTable[12] = {};
int (*GameStartupHook)() = nullptr;
int Shutdown() { return 1; }
