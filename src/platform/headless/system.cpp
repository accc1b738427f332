// The headless backend's system services: a virtual clock that moves only
// when told, scripted events, boxes recorded and answered by script, a call
// log, and system readings that tests set.
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/headless/headless_system.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"

namespace plat {
namespace {

// A default slot has ok false, so ReadJoystick reports failure for it; SetJoystickFailing restores
// exactly this state.
struct JoystickSlot {
  bool ok = false;
  JoystickReading reading;
};

// All backend state lives in one struct, so ResetSystem can restore every default by assigning a
// fresh instance.
struct HeadlessState {
  // Kept in microseconds so AdvanceClockUs can move it by less than a millisecond; TimeMs
  // truncates, so 1500 us reads as 1 ms.
  uint64_t clockUs = uint64_t{headless::kStartClockMs} * 1000;
  // Off by default: SleepMs then returns without moving the clock, and only the SetClock and
  // Advance calls change time.
  bool sleepAdvances = false;
  WindowHandle window = 0;
  // Starts at 1, so a created window is never 0, which is the value meaning no window.
  WindowHandle nextWindow = 1;
  bool windowFails = false;
  bool minimized = false;
  // Stays -1 until ShowMainWindow records a command.
  int showCommand = -1;
  std::vector<headless::RecordedBox> boxes;
  // Zero means no scripted answer: BackendMessageBox then answers Yes for yes/no boxes and OK for
  // any other box.
  int boxAnswer = 0;
  std::function<void(const headless::RecordedBox&)> boxHook;
  std::vector<std::string> log;
  std::function<void(const std::string&)> callHook;
  int desktopBits = 32;
  int screenW = 640, screenH = 480;
  JoystickSlot joysticks[2];
  bool otherInstance = false;
  bool raiseRequested = false;
  // Each AcquireInstanceLock returns the current value and increments it, so handles are nonzero
  // and distinct.
  intptr_t nextLock = 1;
  LocalTime localTime{2000, 1, 1, 6, 12, 0, 0};
  bool diskOk = true;
  // 1 << 30 is 1 GiB, and 512 << 20 on the next line is 512 MiB.
  uint64_t diskFree = uint64_t{1} << 30;
  uint64_t memory = uint64_t{512} << 20;
  OsVersion version{OsFamily::kNt, 5, 1};
  std::string systemFolder = "/tmp";
  bool cursorShown = true;
  bool windowCursor = true;
  bool clipActive = false;
  headless::ClipRectangle clip;
  int cursorX = 0, cursorY = 0;
  bool ime = true;
  int tickWaits = 0;
  // Set by WaitForFrameTick and cleared by PaceFrame, so PaceFrame can tell whether a present
  // already waited this frame.
  bool tickWaitedThisFrame = false;
};

// A function-local static is built on first use, so every caller shares one state whatever the
// order of static initialisation.
HeadlessState& S() {
  static HeadlessState state;
  return state;
}

}  // namespace

namespace internal {
// The headless backend has no event source of its own, so both hooks do nothing.
void PumpBackendEvents() {}
void WakeMainThread() {}
// Posts may come from other threads (a sequencer's end-of-song notify).
std::mutex g_logMutex;

// Only the push is guarded; the hook runs after the lock is released, so a hook that logs again
// does not deadlock on the non-recursive mutex.
void Log(const char* entry) {
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    S().log.emplace_back(entry);
  }
  if (S().callHook) S().callHook(entry);
}

// Records the box instead of showing it. For type kBoxYesNo|kBoxIconQuestion (0x24), masking with
// 0x0F gives 4, which equals kBoxYesNo, so the default answer is kAnswerYes (6).
int BackendMessageBox(WindowHandle, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                      std::string_view fileUtf8) {
  headless::RecordedBox box;
  box.title = std::string(titleUtf8);
  box.text = std::string(textUtf8);
  box.file = std::string(fileUtf8);
  box.type = type;
  const bool yesNo = (type & kBoxButtonsMask) == kBoxYesNo;
  box.answer = S().boxAnswer != 0 ? S().boxAnswer : (yesNo ? kAnswerYes : kAnswerOk);
  Log("MessageBox");
  // The hook sees the box, answer included, before it is appended, so Boxes() does not yet contain
  // it during the hook.
  if (S().boxHook) S().boxHook(box);
  S().boxes.push_back(box);
  return box.answer;
}
}  // namespace internal

// ---- Clock ---------------------------------------------------------------
uint32_t TimeMs() { return static_cast<uint32_t>(S().clockUs / 1000); }
// Returns at once; the clock moves by ms only after SetSleepAdvancesClock(true).
void SleepMs(uint32_t ms) {
  if (S().sleepAdvances) S().clockUs += uint64_t{ms} * 1000;
}
// Does not wait; it only counts the wait and marks the current frame as having had its tick.
void WaitForFrameTick() {
  ++S().tickWaits;
  S().tickWaitedThisFrame = true;
}
// Gives each frame one counted tick. After a present, which already waited, only the flag is
// cleared; a frame without a present waits here. Either way tickWaits rises by one.
void PaceFrame() {
  if (!S().tickWaitedThisFrame) WaitForFrameTick();
  S().tickWaitedThisFrame = false;
}

// ---- Single instance -------------------------------------------------------
intptr_t AcquireInstanceLock(const std::string&, bool* alreadyHeld) {
  // alreadyHeld mirrors SetOtherInstanceRunning.
  internal::Log("AcquireInstanceLock");
  *alreadyHeld = S().otherInstance;
  // A fresh handle is returned even when another instance is reported, so callers must test
  // alreadyHeld and not the handle.
  return S().nextLock++;
}
void ReleaseInstanceLock(intptr_t) { internal::Log("ReleaseInstanceLock"); }
void RaiseRunningInstance(const std::string&) {
  // Recorded for RaiseRequested to report.
  internal::Log("RaiseRunningInstance");
  S().raiseRequested = true;
}

// ---- Main window -------------------------------------------------------------
WindowHandle CreateMainWindow(const char*, WindowProc proc) {
  // Logged before the failure check, so a failed creation still shows in the call log.
  internal::Log("CreateMainWindow");
  // WindowFailureReason gives the text for this case.
  if (S().windowFails) return 0;
  // Every creation gets a new handle, and a new window starts unminimised.
  S().window = S().nextWindow++;
  S().minimized = false;
  // DestroyMainWindow undoes this registration through ClearMainWindow.
  internal::SetMainWindow(S().window, proc);
  return S().window;
}
const char* WindowFailureReason() { return S().windowFails ? "no display (headless test)" : nullptr; }
void ShowMainWindow(WindowHandle window, int showCommand) {
  internal::Log("ShowMainWindow");
  S().showCommand = showCommand;
  // Showing the window sends kMsgActivateApp with wParam 1, the active flag.
  SendMessage(window, kMsgActivateApp, 1, 0);
}
void DestroyMainWindow(WindowHandle window) {
  // Zero and stale handles are ignored without logging: after windows 1 and 2 were created,
  // destroying 1 does nothing.
  if (window == 0 || window != S().window) return;
  internal::Log("DestroyMainWindow");
  // kMsgDestroy is sent before the handle is cleared and unregistered.
  SendMessage(window, kMsgDestroy, 0, 0);
  S().window = 0;
  internal::ClearMainWindow();
}
// Only recorded; the next CreateMainWindow clears it.
void MinimizeMainWindow(WindowHandle) {
  internal::Log("MinimizeMainWindow");
  S().minimized = true;
}
bool IsMainWindowAlive() { return S().window != 0; }
int ScreenWidth() { return S().screenW; }
int ScreenHeight() { return S().screenH; }
void ClosePlatform() { internal::Log("ClosePlatform"); }

// Only logs and returns, so a loop that waits for messages does not block a test.
void WaitMessage() { internal::Log("WaitMessage"); }

// ---- Boxes, cursor, IME ----------------------------------------------------
void Beep() { internal::Log("Beep"); }
void ShowCursor(bool show) { S().cursorShown = show; }
void SetWindowCursorVisible(bool visible) { S().windowCursor = visible; }
// The log entry carries the rectangle, such as "ClipCursor 0 0 640 480"; four ints and the prefix
// fit well within 80 bytes.
bool ClipCursor(int left, int top, int right, int bottom) {
  char entry[80];
  std::snprintf(entry, sizeof entry, "ClipCursor %d %d %d %d", left, top, right, bottom);
  internal::Log(entry);
  S().clipActive = true;
  S().clip = {left, top, right, bottom};
  return true;
}
// Only the active flag drops; CursorClip still returns the last rectangle.
bool ReleaseCursorClip() {
  internal::Log("ReleaseCursorClip");
  S().clipActive = false;
  return true;
}
// Recorded without logging and without applying the clip rectangle.
bool SetCursorPos(int x, int y) {
  S().cursorX = x;
  S().cursorY = y;
  return true;
}
void SetImeEnabled(bool enabled) {
  internal::Log(enabled ? "SetImeEnabled 1" : "SetImeEnabled 0");
  S().ime = enabled;
}

// ---- Joysticks ---------------------------------------------------------------
void JoystickConfigChanged() { internal::Log("JoystickConfigChanged"); }
// Only indices 0 and 1 exist; on failure *out is left untouched.
bool ReadJoystick(int index, JoystickReading* out) {
  if (index < 0 || index > 1 || !S().joysticks[index].ok) return false;
  *out = S().joysticks[index].reading;
  return true;
}

// ---- Queries -------------------------------------------------------------------
LocalTime GetLocalTime() { return S().localTime; }
// The drive letter is ignored; when the disk is set as failing, *bytes is not written.
bool GetDiskFreeBytes(char, uint64_t* bytes) {
  if (!S().diskOk) return false;
  *bytes = S().diskFree;
  return true;
}
uint64_t GetAvailableMemoryBytes() { return S().memory; }
int GetDesktopBitsPerPixel() { return S().desktopBits; }
OsVersion GetOsVersion() { return S().version; }
std::string GetSystemFolder() { return S().systemFolder; }

namespace headless {

// Also clears the window registration and the event queue. Video counters and forced failures are
// kept; ResetVideo clears those.
void ResetSystem() {
  S() = HeadlessState{};
  internal::ClearMainWindow();
  internal::ResetEvents();
}

// Sets the absolute time, while the two calls below add to it.
void SetClockMs(uint32_t ms) { S().clockUs = uint64_t{ms} * 1000; }
void AdvanceClockMs(uint32_t ms) { S().clockUs += uint64_t{ms} * 1000; }
void AdvanceClockUs(uint64_t us) { S().clockUs += us; }
uint64_t ClockUs() { return S().clockUs; }
void SetSleepAdvancesClock(bool on) { S().sleepAdvances = on; }

void QueueKeyDown(int virtualKey) { internal::KeyEvent(virtualKey, true, false); }
void QueueKeyUp(int virtualKey) { internal::KeyEvent(virtualKey, false, false); }
void QueueMouseMove(int x, int y) { internal::MouseMove(x, y); }
void QueueMouseButton(int button, bool down) { internal::MouseButton(button, down); }
// wParam follows the kMsgActivateApp rule: 1 for active, 0 for inactive.
void QueueActivate(bool active) { internal::Enqueue(kMsgActivateApp, active ? 1 : 0, 0); }
void QueueClose() { internal::Enqueue(kMsgClose, 0, 0); }
void QueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) { internal::Enqueue(message, wParam, lParam); }
size_t PendingMessageCount() { return internal::QueueSize(); }

const std::vector<RecordedBox>& Boxes() { return S().boxes; }
void ClearBoxes() { S().boxes.clear(); }
// Passing 0 restores the default answers.
void SetBoxAnswer(int answer) { S().boxAnswer = answer; }
void SetBoxHook(std::function<void(const RecordedBox&)> hook) { S().boxHook = std::move(hook); }

const std::vector<std::string>& CallLog() { return S().log; }
// Locked because Log may run on another thread.
void ClearCallLog() {
  std::lock_guard<std::mutex> lock(internal::g_logMutex);
  S().log.clear();
}
void LogCall(std::string entry) { internal::Log(entry.c_str()); }
void SetCallHook(std::function<void(const std::string&)> hook) { S().callHook = std::move(hook); }

// DisplayBitsPerPixel reports this while no display is open.
void SetDesktopBitsPerPixel(int bits) { S().desktopBits = bits; }
void SetScreenSize(int width, int height) {
  S().screenW = width;
  S().screenH = height;
}
void SetJoystick(int index, uint32_t x, uint32_t y, uint32_t buttons) {
  // Out-of-range indices are ignored here and in SetJoystickFailing.
  if (index < 0 || index > 1) return;
  S().joysticks[index] = JoystickSlot{true, JoystickReading{x, y, buttons}};
}
void SetJoystickFailing(int index) {
  if (index < 0 || index > 1) return;
  S().joysticks[index] = JoystickSlot{};
}
void SetOtherInstanceRunning(bool running) { S().otherInstance = running; }
bool RaiseRequested() { return S().raiseRequested; }
void SetWindowCreationFails(bool fails) { S().windowFails = fails; }
void SetLocalTime(const LocalTime& time) { S().localTime = time; }
// The byte count is stored even when ok is false, but GetDiskFreeBytes does not report it then.
void SetDiskFree(bool ok, uint64_t bytes) {
  S().diskOk = ok;
  S().diskFree = bytes;
}
void SetAvailableMemory(uint64_t bytes) { S().memory = bytes; }
void SetOsVersion(const OsVersion& version) { S().version = version; }
void SetSystemFolder(const std::string& folder) { S().systemFolder = folder; }

bool CursorShown() { return S().cursorShown; }
bool WindowCursorVisible() { return S().windowCursor; }
bool CursorClipActive() { return S().clipActive; }
ClipRectangle CursorClip() { return S().clip; }
int CursorX() { return S().cursorX; }
int CursorY() { return S().cursorY; }
bool ImeEnabled() { return S().ime; }
bool WindowMinimized() { return S().minimized; }
int ShowCommandGiven() { return S().showCommand; }
// PresentDisplay and PaceFrame both add to this through WaitForFrameTick.
int FrameTickWaits() { return S().tickWaits; }

}  // namespace headless
}  // namespace plat
