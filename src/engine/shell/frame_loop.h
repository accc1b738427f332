// The frame loop: the twelve-entry scene table, one pass of the loop (a
// message dispatched, a wait, or one frame) and the frame's own bookkeeping
// (FrameDelta, scene entry, Blink, clicks).
#pragma once
#include <cstdint>

using SceneFunction = void (*)();

// Entries 0..11 are scenes 1..12; the game fills them before WinMain runs.
// A scene entered with its entry unset stops the program (start_hooks.h).
extern SceneFunction SceneTable[12];

// Kept by the shell beside SystemState (the previous frame's time is the
// frame timer's, LastFrameTime in engine/system/waits.h).
extern uint32_t BlinkDeadline;  // ms at which Blink flips next

void SetAppActive(int flag);

enum class LoopPass {
  kMessage,  // one message removed and dispatched
  kWaited,   // nothing to do: inactive (or shut down), waited for a message
  kFrame,    // one frame ran
  kQuit,     // the quit message: WinMain returns
};
LoopPass RunLoopPass();

// The frame's own steps (what a pass with no message and Active = 1 runs).
void RunOneFrame();

// Frames run since the last ResetLoopCounts, and whether the quit message came.
int FramesRun();
bool QuitReceived();
// The frame count back to 0 and the quit message forgotten (each start-up).
void ResetLoopCounts();
// The counts and the kept times back to the start of a run.
void ResetFrameLoop();
