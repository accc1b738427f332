/*
 * Drives the frame loop for tools and tests one frame at a time with hooks around each frame, and
 * puts every shell module back to the start of a run.
 */
#include "engine/shell/shell_driver.h"

#include "engine/shell/joystick.h"
#include "engine/shell/key_state.h"
#include "engine/shell/window_proc.h"
#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "engine/system/waits.h"
#include "platform/system.h"

// The target is counted from the current frame count, so successive calls continue the numbering.
// For example, with 3 frames run, RunFrames(2) calls the hooks with 4 and then 5. A waited pass
// with messages still queued keeps looping; one with nothing queued is a stall, since nothing
// would make the next pass run a frame.
RunResult RunFrames(int frames, const FrameHook& before, const FrameHook& after) {
  const int target = FramesRun() + frames;
  while (FramesRun() < target) {
    const int k = FramesRun() + 1;
    if (before) before(k);
    for (;;) {
      const LoopPass pass = RunLoopPass();
      if (pass == LoopPass::kQuit) return RunResult::kQuit;
      if (pass == LoopPass::kFrame) break;
      if (pass == LoopPass::kWaited && !plat::HasPendingMessages()) return RunResult::kStalled;
    }
    if (after) after(k);
  }
  return RunResult::kFrames;
}

void ResetShellState() {
  ResetSystemState();
  ResetFrameLoop();
  ResetShellEntry();
  ResetWaitTable();
  ResetWindowProcState();
  ResetKeyClick();
  ResetJoystickState();
  ResetUtilitiesState();
}
