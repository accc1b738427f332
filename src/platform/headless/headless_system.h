// Test and tool controls of the headless backend's system services: the
// virtual clock, scripted input events, recorded message boxes and their
// scripted answers, the call log, and the settable system readings.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace plat::headless {

// Everything back to its start: clock at kStartClockMs, no window, empty
// queue, no boxes, empty call log, default readings, no other instance.
void ResetSystem();
inline constexpr uint32_t kStartClockMs = 100000;

// ---- Virtual clock (kept in microseconds; TimeMs() is its whole ms) --------
void SetClockMs(uint32_t ms);
void AdvanceClockMs(uint32_t ms);
void AdvanceClockUs(uint64_t us);
uint64_t ClockUs();
// While on (default off), SleepMs advances the clock by its argument.
void SetSleepAdvancesClock(bool on);

// ---- Scripted events (queued as the SDL backend would queue them) ----------
// Key presses become kMsgSysKeyDown while Alt is held (and for Alt and F10),
// as on the desktop; releases while Alt is held become kMsgSysKeyUp.
void QueueKeyDown(int virtualKey);
void QueueKeyUp(int virtualKey);
void QueueMouseMove(int x, int y);
// button 1 = left, 2 = right; presses follow the double-click rule with the
// virtual clock and the last mouse position.
void QueueMouseButton(int button, bool down);
void QueueActivate(bool active);
void QueueClose();  // a close from outside the program
void QueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
size_t PendingMessageCount();

// ---- Message boxes -----------------------------------------------------------
struct RecordedBox {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  uint32_t type = 0;  // kBox* flags
  int answer = 0;     // what the box returned
  std::string file;   // UTF-8: the file named with the box, "" for none
};
const std::vector<RecordedBox>& Boxes();
void ClearBoxes();
// 0 (default): OK for an OK box, Yes for a Yes/No box. Otherwise that answer.
void SetBoxAnswer(int answer);
// Runs while a box is "open", before it returns (advance the clock, queue
// events: queued messages are dispatched before the box returns).
void SetBoxHook(std::function<void(const RecordedBox&)> hook);

// ---- Call log: the backend's calls in order, e.g. "ReleaseCursorClip",
// "ReleaseInstanceLock", "PostMessage 0x0010", "Dispatch 0x0010",
// "DestroyMainWindow", "PostQuitMessage 0". Other headless modules may add theirs.
const std::vector<std::string>& CallLog();
void ClearCallLog();
void LogCall(std::string entry);
// Runs as each entry is logged (to look at other state at that moment).
void SetCallHook(std::function<void(const std::string&)> hook);

// ---- Readings ------------------------------------------------------------------
void SetDesktopBitsPerPixel(int bits);      // default 32
void SetScreenSize(int width, int height);  // default 640 x 480
// Joystick index 0/1: a reading, or failing (the default: no joystick).
void SetJoystick(int index, uint32_t x, uint32_t y, uint32_t buttons);
void SetJoystickFailing(int index);
void SetOtherInstanceRunning(bool running);  // the lock is then held elsewhere
bool RaiseRequested();                       // RaiseRunningInstance was called
void SetWindowCreationFails(bool fails);
void SetLocalTime(const LocalTime& time);
void SetDiskFree(bool ok, uint64_t bytes);
void SetAvailableMemory(uint64_t bytes);
void SetOsVersion(const OsVersion& version);
void SetSystemFolder(const std::string& folder);

// ---- Observed state --------------------------------------------------------------
bool CursorShown();          // ShowCursor state
bool WindowCursorVisible();  // SetWindowCursorVisible state
bool CursorClipActive();
struct ClipRectangle {
  int left = 0, top = 0, right = 0, bottom = 0;
};
ClipRectangle CursorClip();
int CursorX();
int CursorY();
bool ImeEnabled();
bool WindowMinimized();
int ShowCommandGiven();
int FrameTickWaits();  // calls of WaitForFrameTick (PaceFrame's own waits included)

}  // namespace plat::headless
