// The process entry and the frame loop: WinMain with the single-instance
// check, the twelve-entry scene table, the game's start-up hook, the frame
// bookkeeping (FrameDelta, scene entry, Blink, clicks) and Shutdown.
// Tools and tests drive the same loop pass by pass or frame by frame.
#pragma once
#include <cstdint>
#include <functional>

using SceneFunction = void (*)();

// Entries 0..11 are scenes 1..12; the game fills them before WinMain runs.
extern SceneFunction SceneTable[12];
// The game's start-up (LoadGameResources); called once by WinMain.
extern int (*GameStartupHook)();

// Kept by the shell beside SystemState.
extern uint32_t LastFrameTime;  // ms of the clock at the previous frame
extern uint32_t BlinkDeadline;  // ms at which Blink flips next
extern intptr_t AppInstance;
extern char CommandLine[256];
extern int32_t ShutdownDone;
extern double TwoPi;

// The window title and class of the one window.
inline constexpr const char* kWindowTitle = "VARNOSK";

int WinMain(intptr_t instance, intptr_t previousInstance, const char* commandLine, int showCommand);
int CheckSingleInstance(const char* title);
void SetAppActive(int flag);
int Shutdown();

// ---- The loop as tools and tests drive it ------------------------------
// WinMain's start-up, steps 1 to 11. Returns 1 when the loop is to run,
// 0 when WinMain returns at once (a second instance, no window).
int StartUpShell(intptr_t instance, const char* commandLine, int showCommand);

enum class LoopPass {
  kMessage,  // one message removed and dispatched
  kWaited,   // nothing to do: inactive (or shut down), waited for a message
  kFrame,    // one frame ran
  kQuit,     // the quit message: WinMain returns
};
LoopPass RunLoopPass();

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
int FramesRun();
bool QuitReceived();

// The frame's own steps (what a pass with no message and Active = 1 runs).
void RunOneFrame();

// Puts the shell's own state back to the start of a run (SystemState, the
// kept values above, waits, key modes, joysticks, frame count); for tests
// and tools that run several starts in one process.
void ResetShellState();
