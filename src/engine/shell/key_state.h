// KeyState edges from the live key state, the key-click matcher and the
// counter of one key's releases.
#pragma once

// KeyState values kept by the caller per key.
inline constexpr int kKeyStateUp = 0;
inline constexpr int kKeyStatePressed = 1;
inline constexpr int kKeyStateReleased = 2;
inline constexpr int kKeyStateHeld = 3;

extern int KeyClickPhase;
extern int KeyClickCandidate;

void UpdateKeyState(int virtualKey, int* state);
// One step of a KeyState from a down/up reading, without the forcing to 0
// (shared with the joystick buttons).
int NextKeyState(int state, bool down);
// 1 while key and button edges are forced to 0 (transition, viewer, text input).
bool KeyEdgesSuppressed();
// Zero-terminated list of virtual-key codes (1 and 2: the mouse buttons).
int PollKeyClick(int first, ...);
void SetWatchedKey(int key);
int GetWatchedKeyReleases();
// The key-click matcher back to its start (a new run in the same process).
void ResetKeyClick();
