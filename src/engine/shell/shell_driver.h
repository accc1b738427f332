// The shell as tools and tests drive it: frames run one by one with hooks
// around each, and every shell module put back to the start of a run. The
// entry (StartUpShell, Shutdown) and the loop come with it.
#pragma once
#include <functional>

#include "engine/shell/frame_loop.h"
#include "engine/shell/shell_entry.h"

enum class RunResult {
  kFrames,   // the frames asked for have run
  kQuit,     // the quit message came first
  kStalled,  // inactive with no message queued: no frame can run
};
// Frame hook: the frame's number, counted from 1 for the first frame the loop
// runs after StartUpShell.
using FrameHook = std::function<void(int frame)>;
// Runs until `frames` more frames have run, the quit message or a stall.
// before(k) runs before the passes that lead to frame k (messages it queues
// are dispatched before frame k runs); after(k) right after frame k.
RunResult RunFrames(int frames, const FrameHook& before = {}, const FrameHook& after = {});

// Puts the shell's own state back to the start of a run (SystemState, the
// kept values, waits, key modes, joysticks, frame count); for tests and tools
// that run several starts in one process.
void ResetShellState();
