// Shared between the common message queue and the two backends; not for
// engine code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace plat::internal {

// The one main window as the queue knows it.
void SetMainWindow(WindowHandle window, WindowProc proc);
void ClearMainWindow();
WindowHandle MainWindow();

// Thread-safe; wakes a waiting main thread.
void Enqueue(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Input translated as the desktop does it (Alt rule, double clicks).
void KeyEvent(int virtualKey, bool down, bool repeat);
void MouseMove(int x, int y);
void MouseButton(int button, bool down);
// Queue, key tables, quit flag and double-click memory back to empty.
void ResetEvents();
// Dispatches everything queued (a modal box's loop).
void DrainToWindow();
// The quit message has been posted and not yet removed: a modal loop ends,
// and no new box shows, as on the desktop.
bool QuitPending();
size_t QueueSize();

// Provided by each backend.
void PumpBackendEvents();  // translate pending device events into the queue
void WakeMainThread();     // a message was queued from some thread
int BackendMessageBox(WindowHandle owner, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                      std::string_view fileUtf8);
void Log(const char* entry);  // the headless call log; nothing on SDL

// The stderr line that goes with an error box: "VARNOSK: title: text", then
// " (file: name)" when the failing operation was given a file, then a newline.
std::string BoxLogLine(std::string_view titleUtf8, std::string_view textUtf8, std::string_view fileUtf8);

}  // namespace plat::internal
