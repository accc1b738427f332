/*
 * Runs the program's main loop one pass at a time: RunLoopPass dispatches one pending message,
 * waits while the app is inactive or shut down, and otherwise runs RunOneFrame. A frame measures
 * its time delta and mouse motion, runs the current scene from SceneTable or, during a transition,
 * PresentFrame, and then sets SceneEntered for a frame whose scene changed. It also toggles the
 * blink flag and clears the one-frame click flags before pacing. ResetFrameLoop restarts the
 * timing and the counters.
 */
#include "engine/shell/frame_loop.h"

#include "engine/draw/blit.h"
#include "engine/draw/clip_wipe.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/shell/shell_entry.h"
#include "engine/system/start_hooks.h"
#include "engine/system/system_state.h"
#include "engine/system/waits.h"
#include "platform/system.h"

// Scene id n (1 to 12) runs entry n - 1.
SceneFunction SceneTable[12] = {};

// The first blink toggle comes one second after static initialisation.
uint32_t BlinkDeadline = plat::TimeMs() + 1000;

namespace {

int g_framesRun = 0;
bool g_quit = false;

void CallScene(int32_t sceneId) {
  // Ids outside 1 to 12, 0 included, run no scene.
  if (sceneId < 1 || sceneId > 12) return;
  const SceneFunction scene = SceneTable[sceneId - 1];
  if (scene == nullptr) MissingStartHook("SceneTable", sceneId - 1);
  scene();
}

}  // namespace

void SetAppActive(int flag) { SystemState.Active = flag; }

void RunOneFrame() {
  // Unsigned subtraction keeps the delta right across a wrap of the millisecond clock: 5 -
  // 0xFFFFFFFB is 10.
  const uint32_t elapsed = plat::TimeMs() - LastFrameTime;
  SystemState.FrameDelta = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  LastFrameTime = plat::TimeMs();

  SystemState.MouseDX = SystemState.MouseX - SystemState.PrevMouseX;
  SystemState.MouseDY = SystemState.MouseY - SystemState.PrevMouseY;

  // The first scene after id 0 is marked entered, and PrevSceneId is updated so the change test
  // below does not see it again.
  if (SystemState.PrevSceneId == 0 && SystemState.SceneId != 0) {
    SystemState.SceneEntered = 1;
    SystemState.PrevSceneId = SystemState.SceneId;
  }

  if (Transition.Direction == 1) {
    PresentFrame();
    // When PresentFrame ends the transition, the next scene takes over and the test below marks it
    // entered.
    if (Transition.Direction == 0) SystemState.SceneId = SystemState.NextSceneId;
  } else {
    CallScene(SystemState.SceneId);
  }

  if (SystemState.SceneId != SystemState.PrevSceneId) {
    SystemState.SceneEntered = 1;
    // A scene change cancels a running wipe and restores the full clip.
    if (WipeState > 0) {
      ClipRect = FullRect;
      WipeState = 0;
    }
  } else {
    SystemState.SceneEntered = 0;
  }
  SystemState.PrevSceneId = SystemState.SceneId;

  if (plat::TimeMs() >= BlinkDeadline) {
    SystemState.Blink = 1 - SystemState.Blink;
    // The blink flag stays at 1 for a second and at 0 for 0.2 seconds.
    BlinkDeadline = plat::TimeMs() + (SystemState.Blink == 1 ? 1000u : 200u);
  }

  SystemState.PrevMouseX = SystemState.MouseX;
  SystemState.PrevMouseY = SystemState.MouseY;
  // Clicks count for one frame only.
  SystemState.LeftClick = 0;
  SystemState.RightClick = 0;
  SystemState.LeftDoubleClick = 0;
  SystemState.RightDoubleClick = 0;
  ++g_framesRun;
  plat::PaceFrame();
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

int FramesRun() { return g_framesRun; }
bool QuitReceived() { return g_quit; }

void ResetLoopCounts() {
  g_framesRun = 0;
  g_quit = false;
}

void ResetFrameLoop() {
  LastFrameTime = plat::TimeMs();
  BlinkDeadline = plat::TimeMs() + 1000;
  ResetLoopCounts();
}
