// The message queue of the main window, common to both backends: posting
// from any thread, the key table that follows the messages removed, the
// desktop's input rules (system keys while Alt is held, double clicks) and
// the dispatch to the window procedure.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/box/box_layout.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"

namespace plat {
namespace {

std::mutex g_mutex;  // guards the queue, the quit flag and the window
std::deque<Message> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;
WindowHandle g_window = 0;
WindowProc g_proc = nullptr;

// Main thread only.
bool g_keyTable[kKeyCount] = {};      // as of the last message removed
bool g_physicalDown[kKeyCount] = {};  // as the devices report it
struct ClickMemory {
  int button = 0;
  uint32_t time = 0;
  int x = 0, y = 0;
} g_lastPress;
int g_mouseX = 0, g_mouseY = 0;

void FollowKeyTable(const Message& m) {
  switch (m.message) {
    case kMsgKeyDown:
    case kMsgSysKeyDown:
      if (m.wParam < kKeyCount) g_keyTable[m.wParam] = true;
      break;
    case kMsgKeyUp:
    case kMsgSysKeyUp:
      if (m.wParam < kKeyCount) g_keyTable[m.wParam] = false;
      break;
    case kMsgLButtonDown:
    case kMsgLButtonDblClk: g_keyTable[kKeyLeftButton] = true; break;
    case kMsgLButtonUp: g_keyTable[kKeyLeftButton] = false; break;
    case kMsgRButtonDown:
    case kMsgRButtonDblClk: g_keyTable[kKeyRightButton] = true; break;
    case kMsgRButtonUp: g_keyTable[kKeyRightButton] = false; break;
    default: break;
  }
}

}  // namespace

namespace internal {

void SetMainWindow(WindowHandle window, WindowProc proc) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_window = window;
  g_proc = proc;
}

void ClearMainWindow() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_window = 0;
  g_proc = nullptr;
  // Messages for a window that is gone are never delivered.
  for (auto it = g_queue.begin(); it != g_queue.end();) it = it->window != 0 ? g_queue.erase(it) : it + 1;
}

WindowHandle MainWindow() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_window;
}

void Enqueue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_window == 0) return;
    g_queue.push_back(Message{g_window, message, wParam, lParam, TimeMs()});
  }
  WakeMainThread();
}

void KeyEvent(int virtualKey, bool down, bool repeat) {
  if (virtualKey <= 0 || virtualKey >= kKeyCount) return;
  const bool altHeld = g_physicalDown[kKeyMenu];
  const bool wasDown = g_physicalDown[virtualKey];
  g_physicalDown[virtualKey] = down;
  // The desktop makes every key a system key while Alt is held, and Alt and
  // F10 themselves.
  const bool system = altHeld || virtualKey == kKeyMenu || virtualKey == kKeyF10;
  uint32_t lParam = 1u;
  if (wasDown || repeat) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  if (system && altHeld && virtualKey != kKeyMenu) lParam |= 1u << 29;  // context code: Alt down
  const uint32_t message = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
  Enqueue(message, static_cast<uintptr_t>(virtualKey), static_cast<intptr_t>(lParam));
}

void MouseMove(int x, int y) {
  g_mouseX = x;
  g_mouseY = y;
  // The desktop asks for the cursor shape before every move over the window.
  Enqueue(kMsgSetCursor, static_cast<uintptr_t>(MainWindow()), MakeLParam(1, static_cast<int>(kMsgMouseMove)));
  Enqueue(kMsgMouseMove, 0, MakeLParam(x, y));
}

void MouseButton(int button, bool down) {
  if (button != 1 && button != 2) return;
  const intptr_t lParam = MakeLParam(g_mouseX, g_mouseY);
  const bool left = button == 1;
  if (!down) {
    g_physicalDown[left ? kKeyLeftButton : kKeyRightButton] = false;
    Enqueue(left ? kMsgLButtonUp : kMsgRButtonUp, 0, lParam);
    return;
  }
  g_physicalDown[left ? kKeyLeftButton : kKeyRightButton] = true;
  const uint32_t now = TimeMs();
  const bool nearEnough = std::abs(g_mouseX - g_lastPress.x) <= kDoubleClickWidth / 2 &&
                          std::abs(g_mouseY - g_lastPress.y) <= kDoubleClickHeight / 2;
  if (g_lastPress.button == button && static_cast<uint32_t>(now - g_lastPress.time) <= kDoubleClickMs && nearEnough) {
    // The press after a double click starts a new pair.
    g_lastPress = ClickMemory{};
    Enqueue(left ? kMsgLButtonDblClk : kMsgRButtonDblClk, left ? 1u : 2u, lParam);
    return;
  }
  g_lastPress = ClickMemory{button, now, g_mouseX, g_mouseY};
  Enqueue(left ? kMsgLButtonDown : kMsgRButtonDown, left ? 1u : 2u, lParam);
}

void ResetEvents() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.clear();
  g_quitPending = false;
  g_quitCode = 0;
  for (bool& k : g_keyTable) k = false;
  for (bool& k : g_physicalDown) k = false;
  g_lastPress = ClickMemory{};
  g_mouseX = g_mouseY = 0;
}

bool QuitPending() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_quitPending;
}

size_t QueueSize() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_queue.size() + (g_quitPending ? 1 : 0);
}

void DrainToWindow() {
  Message m;
  for (;;) {
    PumpBackendEvents();
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (g_queue.empty()) return;
      m = g_queue.front();
      g_queue.pop_front();
    }
    FollowKeyTable(m);
    DispatchMessage(m);
  }
}

}  // namespace internal

bool PeekMessage(Message* out) {
  internal::PumpBackendEvents();
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_queue.empty()) {
    *out = g_queue.front();
    g_queue.pop_front();
    FollowKeyTable(*out);
    return true;
  }
  if (g_quitPending) {
    // The quit message comes once the queue is empty, as on the desktop.
    g_quitPending = false;
    *out = Message{0, kMsgQuit, static_cast<uintptr_t>(g_quitCode), 0, TimeMs()};
    return true;
  }
  return false;
}

bool HasPendingMessages() {
  internal::PumpBackendEvents();
  std::lock_guard<std::mutex> lock(g_mutex);
  return !g_queue.empty() || g_quitPending;
}

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (window == 0 || window != g_window) return false;
    g_queue.push_back(Message{window, message, wParam, lParam, TimeMs()});
  }
  char entry[48];
  std::snprintf(entry, sizeof entry, "PostMessage 0x%04X", message);
  internal::Log(entry);
  internal::WakeMainThread();
  return true;
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quitPending = true;
    g_quitCode = exitCode;
  }
  char entry[40];
  std::snprintf(entry, sizeof entry, "PostQuitMessage %d", exitCode);
  internal::Log(entry);
  internal::WakeMainThread();
}

intptr_t DispatchMessage(const Message& message) {
  if (message.window == 0) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowProc proc;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (window == 0 || window != g_window || g_proc == nullptr) return 0;
    proc = g_proc;
  }
  char entry[40];
  std::snprintf(entry, sizeof entry, "Dispatch 0x%04X", message);
  internal::Log(entry);
  return proc(window, message, wParam, lParam);
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgSetCursor:
      SetWindowCursorVisible(true);  // the class cursor: the arrow
      return 1;
    case kMsgClose: DestroyMainWindow(window); return 0;
    default: return 0;
  }
}

bool IsKeyDown(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return false;
  return g_keyTable[virtualKey];
}

std::string internal::BoxLogLine(std::string_view titleUtf8, std::string_view textUtf8, std::string_view fileUtf8) {
  while (!textUtf8.empty() && textUtf8.back() == '\n') textUtf8.remove_suffix(1);
  std::string line = "VARNOSK: " + std::string(titleUtf8) + ": " + std::string(textUtf8);
  // The name spelled as the box shows it: a line end or an escape sequence
  // in it would split the line or reach the terminal.
  if (!fileUtf8.empty()) line += " (file: " + VisibleName(fileUtf8) + ")";
  return line + "\n";
}

int ShowMessageBox(WindowHandle owner, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                   std::string_view fileUtf8) {
  const int answer = internal::BackendMessageBox(owner, textUtf8, titleUtf8, type, fileUtf8);
  // The box's own loop has handled what arrived meanwhile.
  internal::DrainToWindow();
  return answer;
}

}  // namespace plat
