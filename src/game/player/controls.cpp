/*
 * Turns the keyboard's eight keys, or joystick 0, into the ship's commands for one frame, written
 * into GameState: velocity and bank step, bomb start, the fire cadence and the missile launches.
 * MovePlayerShip uses the velocity and zeroes it, so a key must stay held to keep the ship moving.
 * StartBomb clears ShotEnabled and MissileEnabled, which shuts off fire and launches until the
 * bomb's timeline sets them back.
 */
#include "game/player/controls.h"

#include "engine/shell/joystick.h"
#include "engine/shell/key_state.h"
#include "game/common/game_state.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/player_shots.h"
#include "platform/keys.h"

int ControlKeyStates[8] = {};

namespace {

enum Key { Left, Right, Up, Down, Z, X, Shift, Ctrl, KeyCount };
// The order matches the Key enum, which indexes ControlKeyStates.
constexpr int KeyCodes[KeyCount] = {plat::kKeyLeft,  plat::kKeyRight,  plat::kKeyUp, plat::kKeyDown, 'Z', 'X',
                                    plat::kKeyShift, plat::kKeyControl};

bool Held(Key k) { return ControlKeyStates[k] == kKeyStateHeld; }

// The speed of the chosen ship; 0 (no speed set) for any other ship type.
float ShipSpeed() {
  const int type = GameState.ShipType;
  return (type == 1 || type == 2) ? ShipSpeeds[type - 1] : 0.0f;
}

// The bank step is set even when the ship type has no speed; right (+1) on type 2 gives PlayerVX
// 185 and BankStep -1.
void SteerX(int direction) {
  GameState.BankStep = -direction;
  if (const float v = ShipSpeed()) GameState.PlayerVX = direction * v;
}
void SteerY(int direction) {
  if (const float v = ShipSpeed()) GameState.PlayerVY = direction * v;
}

void StartBomb() {
  GameState.BombActive = 1;
  GameState.ShotEnabled = 0;
  GameState.MissileEnabled = 0;
  GameState.BombTick = 0;
}

bool BombAllowed() { return GameState.BombActive == 0 && GameState.ShotEnabled == 1 && GameState.MissileEnabled == 1; }

// FireAllowed is read after the bomb checks, so a bomb started this frame already blocks fire in
// the same frame.
bool FireAllowed() { return GameState.ShotEnabled == 1 && GameState.VolleyCounts[2] < VolleyLimit; }

// Every third tick fills the next slot, 1 to 12, then the tick wraps at 36.
void FireCadence() {
  int32_t* tick = nullptr;
  void (*fire)(int) = nullptr;
  if (GameState.ShipType == 1) {
    tick = &GameState.StreamFireTick;
    fire = FireStreamShot;
  } else if (GameState.ShipType == 2) {
    tick = &GameState.WideFireTick;
    fire = FireWideShot;
  } else {
    return;
  }
  *tick += 1;
  // The tick is kept per ship type: tick 3 fires slot 1 and tick 36 fires slot 12. Holding both
  // Shift and Z calls this twice a frame and doubles the cadence.
  if (*tick % 3 == 0 && *tick >= 3 && *tick <= 36) fire(*tick / 3);
  if (*tick == 36) *tick = 0;
}

// The enemy launches, then the boss lock, then the boss launches: marks placed
// by the lock draw their missiles in the same frame.
void LaunchSequence() {
  constexpr int FirstBossTarget = static_cast<int>(LockTarget::Boss1L);
  // Targets numbered below Boss1L are launched before the lock runs.
  for (int t = 0; t < FirstBossTarget; ++t)
    if (const HomingMissileRow* row = HomingMissileRowOf(static_cast<LockTarget>(t))) LaunchHomingMissiles(*row);
  LockOnBosses();
  for (int t = FirstBossTarget; t < LockTargetCount; ++t)
    if (const HomingMissileRow* row = HomingMissileRowOf(static_cast<LockTarget>(t))) LaunchHomingMissiles(*row);
}

}  // namespace

void KeyboardControl() {
  for (int k = 0; k < KeyCount; ++k) UpdateKeyState(KeyCodes[k], &ControlKeyStates[k]);
  // Key states are still read, then forced up, so after game over no key acts.
  if (GameState.GameOver != 0)
    for (int& s : ControlKeyStates) s = kKeyStateUp;

  if (Held(Left)) SteerX(-1);
  if (Held(Right)) SteerX(+1);
  if (Held(Up)) SteerY(-1);
  if (Held(Down)) SteerY(+1);

  // A bank at its end swings back toward level once every arrow is up.
  const bool arrowsUp = ControlKeyStates[Left] == kKeyStateUp && ControlKeyStates[Right] == kKeyStateUp &&
                        ControlKeyStates[Up] == kKeyStateUp && ControlKeyStates[Down] == kKeyStateUp;
  // Reversing a step at an end sends the bank toward frame 3, where MovePlayerShip stops it. At
  // frame 0 with step -1 the step turns to +1 and the bank runs 1, 2, 3.
  if (arrowsUp && (GameState.BankFrame == 0 || GameState.BankFrame == 6)) GameState.BankStep = -GameState.BankStep;

  // Either chord starts the bomb; if both are held the second call only zeroes the tick again.
  if (BombAllowed()) {
    if (Held(X) && Held(Z)) StartBomb();
    if (Held(Ctrl) && Held(Shift)) StartBomb();
  }
  if (FireAllowed() && Held(Shift)) FireCadence();
  if (GameState.MissileEnabled == 1 && Held(Ctrl)) LaunchSequence();
  if (FireAllowed() && Held(Z)) FireCadence();
  if (GameState.MissileEnabled == 1 && Held(X)) LaunchSequence();
}

void JoystickControl() {
  int dx = 0, dy = 0;
  JoyAxisDirection(0, &dx, &dy);
  // A centred axis leaves velocity and bank step as they are.
  if (dx != 0) SteerX(dx);
  if (dy != 0) SteerY(dy);
  const bool button1 = JoyButtonDown(0, 1) != 0, button2 = JoyButtonDown(0, 2) != 0;
  if (BombAllowed() && button1 && button2) StartBomb();
  if (FireAllowed() && button1) FireCadence();
  if (GameState.MissileEnabled == 1 && button2) LaunchSequence();
}
