// The platform's system services in place of the desktop's: the clock and
// frame pacing, the single-instance lock, the main window and its message
// queue (delivered to the window procedure), message boxes and the beep,
// cursor and input-method switches, joysticks and the system queries.
// Both backends (SDL and headless) implement this same interface.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace plat {

using WindowHandle = intptr_t;  // 0 = no window
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
  WindowHandle window = 0;  // 0 for thread messages (quit)
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;  // TimeMs() when it was posted
};

// ---- Clock -----------------------------------------------------------------
// Milliseconds since the platform started, as an unsigned 32-bit count that
// wraps after about 49.7 days (headless: the virtual clock).
uint32_t TimeMs();
void SleepMs(uint32_t ms);
// Waits for the next 1/60 s tick since the previous call, so that no more
// than 60 frames a second are presented (headless: returns at once).
void WaitForFrameTick();
// Ends one frame of the loop: a frame that presented nothing (and so waited
// for no tick) waits for the next tick here, so that no frame, shown or not,
// comes sooner than the pacing allows and a paused game never spins.
void PaceFrame();

// ---- Single instance -------------------------------------------------------
// Takes the lock called name for this user. Returns a nonzero handle;
// *alreadyHeld is true when another process of the same user holds it (the
// handle is then of no use but to release). A lock that cannot be made at
// all, or that a process of another user holds, counts as not held by anyone
// (the latter is said on stderr) and gives 0.
intptr_t AcquireInstanceLock(const std::string& name, bool* alreadyHeld);
void ReleaseInstanceLock(intptr_t handle);
// Asks the process found holding the lock called name (AcquireInstanceLock
// said so) to bring its window to the front.
void RaiseRunningInstance(const std::string& name);

// ---- Main window -----------------------------------------------------------
// Creates the one full-screen window; 0 on failure (WindowFailureReason then
// says why, e.g. no display).
WindowHandle CreateMainWindow(const char* title, WindowProc proc);
const char* WindowFailureReason();
// Shows the window; the activation it brings is delivered to the window
// procedure before this returns, as the desktop does.
void ShowMainWindow(WindowHandle window, int showCommand);
// Delivers kMsgDestroy to the window procedure, then the window is gone.
void DestroyMainWindow(WindowHandle window);
void MinimizeMainWindow(WindowHandle window);
bool IsMainWindowAlive();
int ScreenWidth();
int ScreenHeight();
// Releases the backend (after WinMain returned).
void ClosePlatform();

// ---- Messages --------------------------------------------------------------
// Removes the next message (backend events are translated first); false when
// the queue is empty. The key table of IsKeyDown follows the messages removed.
bool PeekMessage(Message* out);
bool HasPendingMessages();
// Blocks until a message is there (headless: returns at once).
void WaitMessage();
// Queues a message for the window; safe from any thread. False when window is 0
// or no longer exists.
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// Calls the window procedure with the message; 0 for thread messages.
intptr_t DispatchMessage(const Message& message);
// Calls the window procedure at once (no queue).
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The default handling of what the window procedure passes on.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The key's state as of the last message removed (mouse buttons as
// kKeyLeftButton / kKeyRightButton).
bool IsKeyDown(int virtualKey);

// ---- Message boxes and beep -------------------------------------------------
// A modal box with UTF-8 text and title; type is kBox* flags. Returns the
// answer (kAnswerOk, kAnswerYes, kAnswerNo). Messages that arrive meanwhile
// are dispatched to the window procedure, as a modal loop does.
// file, when given, is the path the failing operation was given, as its bytes
// (a folder of the file system's, UTF-8, not converted): the SDL
// backend names it in the box and on the stderr line that goes with it.
// The files that show, lay out and draw a box: platform/box/box_layout.h.
int ShowMessageBox(WindowHandle owner, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                   std::string_view file = {});
void Beep();

// ---- Cursor and input method ------------------------------------------------
void ShowCursor(bool show);
// The cursor over the window: none (SetCursor(NULL)) or the arrow.
void SetWindowCursorVisible(bool visible);
// Confines the cursor to the rectangle (screen coordinates, right and bottom
// exclusive); ReleaseCursorClip lets it go. True on success.
bool ClipCursor(int left, int top, int right, int bottom);
bool ReleaseCursorClip();
bool SetCursorPos(int x, int y);
void SetImeEnabled(bool enabled);

// ---- Joysticks --------------------------------------------------------------
struct JoystickReading {
  uint32_t x = 0, y = 0;  // 0..65535, centre about 32767
  uint32_t buttons = 0;   // bit n-1 = button n
};
void JoystickConfigChanged();
// Polls joystick index (0 or 1) afresh; false when it cannot be read.
bool ReadJoystick(int index, JoystickReading* out);

// ---- System queries ----------------------------------------------------------
struct LocalTime {
  int year = 0, month = 0, day = 0;
  int weekday = 0;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0;
};
LocalTime GetLocalTime();
// Free bytes on the volume the drive letter stands for (here: the volume of
// the program folder); false when it cannot be asked.
bool GetDiskFreeBytes(char driveLetter, uint64_t* bytes);
uint64_t GetAvailableMemoryBytes();
int GetDesktopBitsPerPixel();
// The desktop system's family and version numbers.
enum class OsFamily { kWin32s = 0, kWin9x = 1, kNt = 2, kOther = 3 };
struct OsVersion {
  OsFamily family = OsFamily::kOther;
  int major = 0, minor = 0;
};
OsVersion GetOsVersion();
// The system folder in which the engine's data-folder file lies (no trailing '/').
std::string GetSystemFolder();

}  // namespace plat
