/*
 * Drives the program's shell. Start-up claims a single-instance lock, copies the command line,
 * creates the window, seeds the random generator and calls the game's start-up hook. Each loop
 * pass then either dispatches one message, waits while inactive or shut down, or runs one frame. A
 * frame measures its time and runs either the current scene from SceneTable or the transition
 * presenter. It then tracks scene entry, flips Blink and clears the click flags. RunFrames counts
 * frames for tests, and ResetShellState restores the shared globals so start-up can run again in
 * one process.
 */
#include "engine/system/frame_loop.h"

#include <cmath>
#include <numbers>
#include <ctime>
#include <string>

#include "engine/draw/blit.h"
#include "engine/draw/clip_wipe.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/sound/sound.h"
#include "engine/system/joystick.h"
#include "engine/system/key_state.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "engine/system/waits.h"
#include "engine/system/window_proc.h"
#include "platform/sjis.h"
#include "platform/system.h"

SceneFunction SceneTable[12] = {};
int (*GameStartupHook)() = nullptr;

// Set at static initialisation; ResetShellState sets both again from the clock.
uint32_t LastFrameTime = plat::TimeMs();
uint32_t BlinkDeadline = plat::TimeMs() + 1000;
intptr_t AppInstance = 0;
char CommandLine[256] = {};
int32_t ShutdownDone = 0;
double TwoPi = std::numbers::pi * 2.0;

namespace {

// Frames run since the last StartUpShell or ResetShellState; RunFrames measures its target against
// this count.
int g_framesRun = 0;
// Latched once the quit message is seen, so every later pass returns kQuit without peeking again.
bool g_quit = false;

void CopyCommandLine(const char* commandLine) {
  // The copy keeps what fits in its buffer and never ends in half a character.
  const std::string sjis = commandLine ? std::string(commandLine) : std::string();
  // Room for 255 bytes plus the terminator; a two-byte character that would straddle the limit is
  // left out whole.
  const size_t n = plat::SjisFitLength(sjis, sizeof CommandLine - 1);
  sjis.copy(CommandLine, n);
  CommandLine[n] = 0;
}

void CallScene(int32_t sceneId) {
  // Ids outside 1..12 and empty slots do nothing, so scene id 0 runs no scene.
  if (sceneId < 1 || sceneId > 12) return;
  if (SceneFunction scene = SceneTable[sceneId - 1]) scene();
}

}  // namespace

int CheckSingleInstance(const char* title) {
  const std::string name = std::string(title) + ":RuRazuz";
  bool alreadyHeld = false;
  // The handle is stored even when the lock is already held; that second instance raises the
  // running one and reports 0.
  SystemState.InstanceMutex = plat::AcquireInstanceLock(name, &alreadyHeld);
  if (alreadyHeld) {
    plat::RaiseRunningInstance(name);
    return 0;
  }
  return 1;
}

void SetAppActive(int flag) { SystemState.Active = flag; }

int Shutdown() {
  // Repeat calls return at once, so each resource is released only once.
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
  // The close message is posted only while CloseState is 0.
  if (SystemState.CloseState == 0)
    plat::PostMessage(static_cast<plat::WindowHandle>(SystemState.MainWindow), plat::kMsgClose, 0, 0);
  SystemState.CloseState = 2;
  return 1;
}

int StartUpShell(intptr_t instance, const char* commandLine, int showCommand) {
  g_framesRun = 0;
  g_quit = false;
  if (CheckSingleInstance(kWindowTitle) == 0) return 0;
  CopyCommandLine(commandLine);
  const plat::WindowHandle window = plat::CreateMainWindow(kWindowTitle, WndProc);
  SystemState.MainWindow = window;
  // MainWindow is stored before this check, so a failed creation leaves it 0.
  if (window == 0) return 0;
  plat::ShowMainWindow(window, showCommand);
  AppInstance = instance;
  varnosk::RandomSeed(static_cast<uint32_t>(std::time(nullptr)));
  SetImeEnabled(0);
  if (GameStartupHook != nullptr) GameStartupHook();
  // Reset after the start-up hook, so loading time is not counted in the first frame's delta.
  ResetFrameTimer();
  OnAppActivate(0);
  return 1;
}

void RunOneFrame() {
  // Done in uint32_t, so the difference holds across the clock's wrap; 16 ms elapsed gives
  // FrameDelta 0.016.
  const uint32_t elapsed = plat::TimeMs() - LastFrameTime;
  SystemState.FrameDelta = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  LastFrameTime = plat::TimeMs();

  SystemState.MouseDX = SystemState.MouseX - SystemState.PrevMouseX;
  SystemState.MouseDY = SystemState.MouseY - SystemState.PrevMouseY;

  // The first scene set from 0 is marked entered for the scene call below. The check after that
  // call clears the mark again unless the scene changes once more.
  if (SystemState.PrevSceneId == 0 && SystemState.SceneId != 0) {
    SystemState.SceneEntered = 1;
    SystemState.PrevSceneId = SystemState.SceneId;
  }

  // During a transition the presenter runs instead of the scene; when Direction reads 0 after it,
  // NextSceneId becomes current.
  if (Transition.Direction == 1) {
    PresentFrame();
    if (Transition.Direction == 0) SystemState.SceneId = SystemState.NextSceneId;
  } else {
    CallScene(SystemState.SceneId);
  }

  // A change made this frame marks the scene entered for the next frame and ends any wipe by
  // restoring the full clip rectangle.
  if (SystemState.SceneId != SystemState.PrevSceneId) {
    SystemState.SceneEntered = 1;
    if (WipeState > 0) {
      ClipRect = FullRect;
      WipeState = 0;
    }
  } else {
    SystemState.SceneEntered = 0;
  }
  SystemState.PrevSceneId = SystemState.SceneId;

  // Blink spends 1000 ms at 1 and 200 ms at 0; turning to 1 sets the next flip one second away.
  if (plat::TimeMs() >= BlinkDeadline) {
    SystemState.Blink = 1 - SystemState.Blink;
    BlinkDeadline = plat::TimeMs() + (SystemState.Blink == 1 ? 1000u : 200u);
  }

  SystemState.PrevMouseX = SystemState.MouseX;
  SystemState.PrevMouseY = SystemState.MouseY;
  // Cleared every frame, so each click is seen by one frame only.
  SystemState.LeftClick = 0;
  SystemState.RightClick = 0;
  SystemState.LeftDoubleClick = 0;
  SystemState.RightDoubleClick = 0;
  ++g_framesRun;
}

LoopPass RunLoopPass() {
  if (g_quit) return LoopPass::kQuit;
  plat::Message message;
  if (plat::PeekMessage(&message)) {
    if (message.message == plat::kMsgQuit) {
      g_quit = true;
      return LoopPass::kQuit;
    }
    plat::DispatchMessage(message);
    return LoopPass::kMessage;
  }
  // Once shut down nothing is left to draw with: no frame runs any more.
  if (SystemState.Active == 0 || ShutdownDone == 1) {
    plat::WaitMessage();
    return LoopPass::kWaited;
  }
  RunOneFrame();
  return LoopPass::kFrame;
}

RunResult RunFrames(int frames, const FrameHook& before, const FrameHook& after) {
  // Counted from the frames already run: with 10 run and frames 3, the target is 13 and the hooks
  // get k = 11, 12, 13.
  const int target = g_framesRun + frames;
  while (g_framesRun < target) {
    const int k = g_framesRun + 1;
    if (before) before(k);
    for (;;) {
      const LoopPass pass = RunLoopPass();
      if (pass == LoopPass::kQuit) return RunResult::kQuit;
      if (pass == LoopPass::kFrame) break;
      // An idle wait with nothing queued means no frame can follow, so the run stops instead of
      // spinning.
      if (pass == LoopPass::kWaited && !plat::HasPendingMessages()) return RunResult::kStalled;
    }
    if (after) after(k);
  }
  return RunResult::kFrames;
}

int FramesRun() { return g_framesRun; }
bool QuitReceived() { return g_quit; }

int WinMain(intptr_t instance, intptr_t, const char* commandLine, int showCommand) {
  if (StartUpShell(instance, commandLine, showCommand) == 0) return 0;
  while (RunLoopPass() != LoopPass::kQuit) {
  }
  return 0;
}

void ResetShellState() {
  // Only shell state is reset; the scene table and the start-up hook keep what the game set.
  SystemState = SystemStateRecord{};
  LastFrameTime = plat::TimeMs();
  BlinkDeadline = plat::TimeMs() + 1000;
  AppInstance = 0;
  CommandLine[0] = 0;
  ShutdownDone = 0;
  for (uint32_t& w : WaitTable) w = kWaitNotSet;
  TextInputMode = 0;
  AltKeyMode = 0;
  WindowOrigin = WindowOriginPoint{};
  KeyClickPhase = 0;
  KeyClickCandidate = 0;
  for (JoystickStateRecord& j : JoystickState) j = JoystickStateRecord{};
  for (int j = 0; j < 2; ++j) JoystickRestX[j] = JoystickRestY[j] = 0;
  ImeEnabled = 0;
  g_framesRun = 0;
  g_quit = false;
}
