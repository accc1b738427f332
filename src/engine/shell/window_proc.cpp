/*
 * Turns window messages into the SystemState input fields that the frame reads. A key-down goes to
 * LastKey and KeyLatch, to ViewerKey while the scroll viewer is on, or to TextKey in text-input
 * mode. Mouse messages set the button, click, latch and held fields, and key-ups clear the fields
 * that hold that key. ESC shuts down and 'S' toggles the pause through PauseLink. A close runs
 * Shutdown unless it is done, then destroys the window, and the destroy posts the quit that ends
 * WinMain's loop.
 */
#include "engine/shell/window_proc.h"

#include <cstring>

#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/shell/frame_loop.h"
#include "engine/shell/shell_entry.h"
#include "engine/sound/midi.h"
#include "engine/system/start_hooks.h"
#include "engine/system/system_state.h"
#include "engine/system/waits.h"
#include "platform/keys.h"
#include "platform/mci.h"

// Screen position of the client area, taken from move messages and used for presenting and for
// cursor clipping.
WindowOriginPoint WindowOrigin;
int32_t TextInputMode = 0;
int32_t AltKeyMode = 0;
PauseLinkRecord PauseLink;

namespace {

// A key is released: the fields that hold it go back to 0.
void ClearReleasedKey(int key) {
  // Only fields still holding this key are cleared, so a newer key survives the release of an
  // older one.
  if (SystemState.LastKey == key) SystemState.LastKey = 0;
  if (SystemState.ViewerKey == key) SystemState.ViewerKey = 0;
  if (SystemState.TextKey == key) SystemState.TextKey = 0;
}

void OnKeyMessage(uintptr_t wParam) {
  const int key = static_cast<int>(wParam);
  // Text input skips OnKeyDown, so ESC and 'S' do nothing while it is on.
  if (TextInputMode == 0) {
    OnKeyDown(key);
  } else {
    SystemState.TextKey = key;
  }
}

// The end-of-song notify: only a successful end of the open file that the
// sequencer reports as stopped starts the loop's next round.
void OnMciNotify(uintptr_t wParam) {
  if (wParam != plat::kMciNotifySuccessful || MidiState.MidiOpen != 1) return;
  char reply[32] = {};
  plat::MciSendString("status midi mode", reply, sizeof reply, 0);
  // Forces a terminator in case the reply fills the buffer.
  reply[sizeof reply - 1] = 0;
  if (reply[0] == 's' && reply[1] == 't') OnMidiNotify();
}

}  // namespace

void OnKeyDown(int key) {
  if (ScrollViewer.On == 0) {
    SystemState.LastKey = key;
    // KeyLatch is never cleared by a key-up, only by a click that PollKeyClick matches.
    SystemState.KeyLatch = key;
  } else {
    SystemState.ViewerKey = key;
  }
  if (key == plat::kKeyEscape) {
    Shutdown();
  } else if (key == plat::KeyLetter('S')) {
    // Every key-down toggles, auto-repeat included.
    int32_t& paused = StartLink(PauseLink.Paused, "PauseLink.Paused");
    // The toggle is skipped while the continue prompt is up. Both links are checked on every 'S',
    // and paused flips between 0 and 1.
    if (StartLink(PauseLink.ContinuePrompt, "PauseLink.ContinuePrompt") != 1) paused = 1 - paused;
  }
}

void OnAppActivate(int) {}

void BeginTextInput() { TextInputMode = 1; }

void EndTextInput() {
  TextInputMode = 0;
  SystemState.LastKey = 0;
}

void SetAltKeyMode(int mode) { AltKeyMode = mode; }

intptr_t WndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    // The quit message makes RunLoopPass return kQuit, which ends WinMain.
    case plat::kMsgDestroy: plat::PostQuitMessage(0); return 0;
    case plat::kMsgMove: {
      // The 16-bit casts sign-extend the words, so a window above or left of the screen gets
      // negative coordinates. The present rectangle is the screen's size from that corner.
      WindowOrigin.x = static_cast<int16_t>(plat::LowWord(lParam));
      WindowOrigin.y = static_cast<int16_t>(plat::HighWord(lParam));
      ScreenState.presentDest = RectI{WindowOrigin.x, WindowOrigin.y, WindowOrigin.x + ScreenState.width,
                                      WindowOrigin.y + ScreenState.height};
      break;
    }
    case plat::kMsgClose:
      // Marking the close as begun stops Shutdown from posting another close.
      if (SystemState.CloseState == 0) SystemState.CloseState = 1;
      if (SystemState.CloseState < 2) Shutdown();
      plat::DestroyMainWindow(window);
      return 0;
    case plat::kMsgActivateApp:
      // Deactivation stops frames and shows the cursor again if it was hidden.
      if (wParam == 0) {
        SetAppActive(0);
        if (SystemState.CursorShown == 0) {
          plat::ShowCursor(true);
          SystemState.CursorShown = 1;
        }
      } else {
        SetAppActive(1);
        // The next frame's time is then measured from the reactivation, not across the inactive
        // time.
        ResetFrameTimer();
        OnAppActivate(1);
      }
      return 0;
    case plat::kMsgSetCursor:
      // Returning 1 without the default handling keeps the cursor hidden over the full screen.
      // While a message box is up, the default cursor shows.
      if (SystemState.FullScreen == 1 && SystemState.MessageBoxUp == 0) {
        plat::SetWindowCursorVisible(false);
        return 1;
      }
      break;
    case plat::kMsgKeyDown: OnKeyMessage(wParam); break;
    case plat::kMsgKeyUp: {
      const int key = static_cast<int>(wParam);
      ClearReleasedKey(key);
      // Each Shift release flips the toggle.
      if (key == plat::kKeyShift) SystemState.ShiftToggle = 1 - SystemState.ShiftToggle;
      if (key == SystemState.WatchedKey) SystemState.WatchedKeyReleases += 1;
      break;
    }
    case plat::kMsgSysKeyDown:
      // Mode 0 swallows system keys without the default handling. Mode 2 swallows Alt alone but
      // passes keys pressed with Alt.
      if (AltKeyMode == 0) return 0;
      if (AltKeyMode == 2 && wParam == static_cast<uintptr_t>(plat::kKeyMenu)) return 0;
      OnKeyMessage(wParam);
      break;
    case plat::kMsgSysKeyUp:
      // A key let go while Alt is held arrives as a system key; it must not
      // leave LastKey standing.
      ClearReleasedKey(static_cast<int>(wParam));
      break;
    case plat::kMsgMouseMove:
      SystemState.MouseX = static_cast<int32_t>(plat::LowWord(lParam));
      SystemState.MouseY = static_cast<int32_t>(plat::HighWord(lParam));
      break;
    case plat::kMsgLButtonDown:
      // In text input a left press only sets TextClick.
      if (TextInputMode == 0) {
        SystemState.LeftButton = 1;
        SystemState.LeftClick = 1;
        SystemState.LeftPressLatch = 1;
        // ButtonHeld names the last button pressed. Releasing the other button leaves it standing.
        SystemState.ButtonHeld = 1;
        SystemState.LastButton = 1;
      } else {
        SystemState.TextClick = 1;
      }
      break;
    case plat::kMsgLButtonUp:
      SystemState.LeftButton = 0;
      if (SystemState.ButtonHeld == 1) SystemState.ButtonHeld = 0;
      SystemState.TextClick = 0;
      break;
    case plat::kMsgLButtonDblClk:
      // Double-clicks return 0 without the default handling.
      if (TextInputMode == 0) SystemState.LeftDoubleClick = 1;
      return 0;
    case plat::kMsgRButtonDown:
      // In text input a right press is ignored entirely.
      if (TextInputMode == 0) {
        SystemState.RightButton = 1;
        SystemState.RightClick = 1;
        SystemState.RightPressLatch = 1;
        SystemState.ButtonHeld = 2;
        SystemState.LastButton = 2;
      }
      break;
    case plat::kMsgRButtonUp:
      SystemState.RightButton = 0;
      if (SystemState.ButtonHeld == 2) SystemState.ButtonHeld = 0;
      break;
    case plat::kMsgRButtonDblClk:
      if (TextInputMode == 0) SystemState.RightDoubleClick = 1;
      return 0;
    case plat::kMsgMciNotify: OnMciNotify(wParam); break;
    default: break;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

// PauseLink and the SystemState fields are left as they are.
void ResetWindowProcState() {
  TextInputMode = 0;
  AltKeyMode = 0;
  WindowOrigin = WindowOriginPoint{};
}
