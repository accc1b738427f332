/*
 * Starts the process and keeps it alive. The single-instance lock comes first, then the
 * command-line copy, the window, the random seed, and the game's start-up hook, which opens the
 * screen and so starts the services. After that WinMain runs loop passes until the quit message.
 * Shutdown releases the cursor clip, fonts, sound, screen and lock once only. It posts a close
 * when the window has not begun closing, and the window procedure's destroy handling then brings
 * the quit message.
 */
#include "engine/shell/shell_entry.h"

#include <ctime>
#include <string>

#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/shell/frame_loop.h"
#include "engine/shell/services.h"
#include "engine/shell/window_proc.h"
#include "engine/shell/window_utilities.h"
#include "engine/sound/sound.h"
#include "engine/system/random.h"
#include "engine/system/start_hooks.h"
#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "engine/system/waits.h"
#include "platform/sjis.h"
#include "platform/system.h"

int (*GameStartupHook)() = nullptr;

intptr_t AppInstance = 0;
char CommandLine[256] = {};
int32_t ShutdownDone = 0;

namespace {

// A null command line is copied as empty.
void CopyCommandLine(const char* commandLine) {
  // The copy keeps what fits in its buffer and never ends in half a character.
  const std::string sjis = commandLine ? std::string(commandLine) : std::string();
  // The length is capped at 255 bytes, one short of the buffer, to leave room for the terminator.
  const size_t n = plat::SjisFitLength(sjis, sizeof CommandLine - 1);
  sjis.copy(CommandLine, n);
  CommandLine[n] = 0;
}

}  // namespace

int CheckSingleInstance(const char* title) {
  // The lock is named after the title plus a fixed suffix, so one title allows one instance.
  const std::string name = std::string(title) + ":RuRazuz";
  bool alreadyHeld = false;
  SystemState.InstanceMutex = plat::AcquireInstanceLock(name, &alreadyHeld);
  // A second instance brings the running one forward and makes StartUpShell return 0.
  if (alreadyHeld) {
    plat::RaiseRunningInstance(name);
    return 0;
  }
  return 1;
}

int Shutdown() {
  // Later calls return 1 and do nothing.
  if (ShutdownDone == 1) return 1;
  ShutdownDone = 1;
  ReleaseCursorClip();
  FreeFonts();
  ReleaseSound();
  ReleaseScreen();
  if (SystemState.InstanceMutex != 0) {
    plat::ReleaseInstanceLock(SystemState.InstanceMutex);
    SystemState.InstanceMutex = 0;
  }
  // CloseState 0 means no close has begun, so a close is posted and the window procedure destroys
  // the window. CloseState 2 stops that close handler from calling Shutdown again.
  if (SystemState.CloseState == 0)
    plat::PostMessage(static_cast<plat::WindowHandle>(SystemState.MainWindow), plat::kMsgClose, 0, 0);
  SystemState.CloseState = 2;
  return 1;
}

int StartUpShell(intptr_t instance, const char* commandLine, int showCommand) {
  // Runs before any check, so every start begins at frame 0 even if it stops early.
  ResetLoopCounts();
  if (CheckSingleInstance(kWindowTitle) == 0) return 0;
  CopyCommandLine(commandLine);
  const plat::WindowHandle window = plat::CreateMainWindow(kWindowTitle, WndProc);
  // Stored even when creation failed.
  SystemState.MainWindow = window;
  if (window == 0) return 0;
  plat::ShowMainWindow(window, showCommand);
  AppInstance = instance;
  varnosk::RandomSeed(static_cast<uint32_t>(std::time(nullptr)));
  SetImeEnabled(0);
  // The game's start-up opens the screen, which starts the services.
  InstallEngineServices();
  CallStartHook(GameStartupHook, "GameStartupHook");
  // Reset after the game's start-up, so the first frame is timed from here.
  ResetFrameTimer();
  OnAppActivate(0);
  return 1;
}

int WinMain(intptr_t instance, intptr_t, const char* commandLine, int showCommand) {
  if (StartUpShell(instance, commandLine, showCommand) == 0) return 0;
  while (RunLoopPass() != LoopPass::kQuit) {
  }
  return 0;
}

// Releases nothing; Shutdown does that.
void ResetShellEntry() {
  AppInstance = 0;
  CommandLine[0] = 0;
  ShutdownDone = 0;
}
