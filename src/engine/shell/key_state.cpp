/*
 * Steps four-valued KeyStates (up, pressed, held, released) from down/up readings, and forces them
 * to up while a transition, the scroll viewer or text input is on. It also matches a click: a
 * press of one listed key or mouse button followed by its release. The matcher's phase lives in
 * KeyClickPhase across calls and reads the SystemState fields that the window procedure sets, so
 * PollKeyClick is polled frame after frame.
 */
#include "engine/shell/key_state.h"

#include <cstdarg>

#include "engine/draw/presenter.h"
#include "engine/shell/window_proc.h"
#include "engine/system/system_state.h"
#include "platform/system.h"

// Phase 0 waits for every key and button to be free, phase 1 looks for a listed key that has
// latched, and phase 2 waits for that key to be released.
int KeyClickPhase = 0;
int KeyClickCandidate = 0;

// Up goes to pressed and any other down state goes to held. Pressed or held goes to released on an
// up reading, and released then goes to up, so released lasts one step.
int NextKeyState(int state, bool down) {
  if (down) return state == kKeyStateUp ? kKeyStatePressed : kKeyStateHeld;
  return (state == kKeyStatePressed || state == kKeyStateHeld) ? kKeyStateReleased : kKeyStateUp;
}

bool KeyEdgesSuppressed() { return Transition.Counter != 0 || ScrollViewer.On != 0 || TextInputMode == 1; }

void UpdateKeyState(int virtualKey, int* state) {
  *state = NextKeyState(*state, plat::IsKeyDown(virtualKey));
  if (KeyEdgesSuppressed()) *state = kKeyStateUp;
}

namespace {
// Codes 1 and 2 are tracked through LastButton and ButtonHeld rather than KeyLatch and LastKey.
bool IsButton(int p) { return p == 1 || p == 2; }
}  // namespace

int PollKeyClick(int first, ...) {
  // Arming only with nothing held keeps a key that was already down when polling began from
  // counting as a click.
  if (KeyClickPhase == 0 && SystemState.LastKey == 0 && SystemState.ButtonHeld == 0) KeyClickPhase = 1;
  if (KeyClickPhase == 1) {
    va_list args;
    va_start(args, first);
    // The list ends at 0, and a first argument of 0 makes it empty.
    for (int key = first; key != 0; key = va_arg(args, int)) {
      if (key == SystemState.KeyLatch || key == SystemState.LastButton) {
        KeyClickCandidate = key;
        KeyClickPhase = 2;
        break;
      }
    }
    va_end(args);
  }
  if (KeyClickPhase == 2) {
    const int p = KeyClickCandidate;
    // If another key or button has latched since the candidate was taken, the matcher goes back to
    // phase 0. The release test below is still made in this call.
    if (IsButton(p) ? SystemState.LastButton != p : SystemState.KeyLatch != p) KeyClickPhase = 0;
    // On release the candidate is returned and both latches are cleared, so the same press cannot
    // match a second time.
    if (IsButton(p) ? SystemState.ButtonHeld == 0 : SystemState.LastKey == 0) {
      KeyClickPhase = 0;
      SystemState.KeyLatch = 0;
      SystemState.LastButton = 0;
      return p;
    }
  }
  return 0;
}

// Restarts the count; the window procedure adds one on each key-up of this key.
void SetWatchedKey(int key) {
  SystemState.WatchedKey = key;
  SystemState.WatchedKeyReleases = 0;
}

int GetWatchedKeyReleases() { return SystemState.WatchedKeyReleases; }

// Does not touch the SystemState latches.
void ResetKeyClick() {
  KeyClickPhase = 0;
  KeyClickCandidate = 0;
}
