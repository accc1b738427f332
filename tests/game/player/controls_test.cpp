// The controls frame by frame: held keys into speed, bank and shot slots; the
// fire cadence; the bomb chord; the game-over keyboard; the joystick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/joystick.h"
#include "engine/shell/key_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/player/controls.h"
#include "game/player/player_ship.h"
#include "platform/keys.h"
#include "tests/game/player/player_fixture.h"

namespace {

// Letter keys are given by their uppercase character codes; the arrows and modifiers come from
// plat.
constexpr int L = plat::kKeyLeft, R = plat::kKeyRight, U = plat::kKeyUp, D = plat::kKeyDown, Z = 'Z', X = 'X',
              Sh = plat::kKeyShift, Ct = plat::kKeyControl;
// HoldOnly releases every key in this list that a step does not hold, so each step states the
// whole keyboard.
const std::vector<int> AllKeys = {L, R, U, D, Z, X, Sh, Ct};

// One frame of the logic half: controls, then the ship's move.
void ControlFrame(const std::vector<int>& keys) {
  // The joystick pass runs after the keyboard; StartPlay sets the joystick to fail.
  HoldOnly(keys, AllKeys);
  KeyboardControl();
  JoystickControl();
}

// Which centre-stream slots are active, as a string of 13 '0'/'1'.
std::string CentreSlots() {
  std::string s;
  // One character per slot in table order, so slot 0 is the first character.
  for (const PlayerShot& shot : CentreStreamTable) s += shot.active ? '1' : '0';
  return s;
}

// vx and vy are checked before MovePlayerShip, which sets them back to zero. bankStep, bankFrame
// and centre are checked after the move.
struct Step {
  std::vector<int> keys;
  float vx, vy;
  int bankStep, bankFrame;  // after MovePlayerShip
  const char* centre;       // centre-stream slots after the frame
};
struct Sequence {
  const char* what;
  int shipType;
  std::vector<Step> steps;
};

// In every sequence the first frame of a press gives no speed, no bank change and no shot. Speed
// appears from the second held frame: -175 for ship type 1 going left, 185 for ship type 2.
const Sequence kSequences[] = {
    {"a tap never reaches held", 1, {{{L}, 0, 0, 0, 3, "0000000000000"}, {{}, 0, 0, 0, 3, "0000000000000"}}},
    {"held left banks to 6, release holds a frame, then back to 3",
     1,
     {{{L}, 0, 0, 0, 3, "0000000000000"},
      {{L}, -175, 0, 1, 4, "0000000000000"},
      {{L}, -175, 0, 1, 5, "0000000000000"},
      {{L}, -175, 0, 1, 6, "0000000000000"},
      {{}, 0, 0, 1, 6, "0000000000000"},
      {{}, 0, 0, -1, 5, "0000000000000"},
      {{}, 0, 0, -1, 4, "0000000000000"},
      {{}, 0, 0, 0, 3, "0000000000000"}}},
    {"up held keeps the bank at its end",
     1,
     {{{L}, 0, 0, 0, 3, "0000000000000"},
      {{L, U}, -175, 0, 1, 4, "0000000000000"},
      {{L, U}, -175, -175, 1, 5, "0000000000000"},
      {{L, U}, -175, -175, 1, 6, "0000000000000"},
      {{U}, 0, -175, 1, 6, "0000000000000"},
      {{U}, 0, -175, 1, 6, "0000000000000"}}},
    {"one held frame of left runs the bank on to 6",
     1,
     {{{L}, 0, 0, 0, 3, "0000000000000"},
      {{L}, -175, 0, 1, 4, "0000000000000"},
      {{}, 0, 0, 1, 5, "0000000000000"},
      {{}, 0, 0, 1, 6, "0000000000000"},
      {{}, 0, 0, -1, 5, "0000000000000"}}},
    {"left and right: right wins, ship type 2 speed",
     2,
     {{{L, R, D}, 0, 0, 0, 3, "0000000000000"}, {{L, R, D}, 185, 185, -1, 2, "0000000000000"}}},
    {"Z from rest: first shot in the fourth frame, slot 1",
     1,
     {{{Z}, 0, 0, 0, 3, "0000000000000"},
      {{Z}, 0, 0, 0, 3, "0000000000000"},
      {{Z}, 0, 0, 0, 3, "0000000000000"},
      {{Z}, 0, 0, 0, 3, "0100000000000"},
      {{Z}, 0, 0, 0, 3, "0100000000000"},
      {{Z}, 0, 0, 0, 3, "0100000000000"},
      {{Z}, 0, 0, 0, 3, "0110000000000"}}},
    {"Z and Shift: two shots every three frames",
     1,
     {{{Z, Sh}, 0, 0, 0, 3, "0000000000000"},
      {{Z, Sh}, 0, 0, 0, 3, "0000000000000"},
      {{Z, Sh}, 0, 0, 0, 3, "0100000000000"},
      {{Z, Sh}, 0, 0, 0, 3, "0110000000000"},
      {{Z, Sh}, 0, 0, 0, 3, "0110000000000"},
      {{Z, Sh}, 0, 0, 0, 3, "0111000000000"}}},
    {"Z and X together: the bomb, no shot",
     1,
     {{{Z, X}, 0, 0, 0, 3, "0000000000000"},
      {{Z, X}, 0, 0, 0, 3, "0000000000000"},
      {{Z, X}, 0, 0, 0, 3, "0000000000000"},
      {{Z, X}, 0, 0, 0, 3, "0000000000000"}}},
};

TEST(Controls, KeySequencesGiveSpeedBankAndShotsFrameByFrame) {
  for (const Sequence& seq : kSequences) {
    SCOPED_TRACE(seq.what);
    StartPlay(seq.shipType);
    // Clearing the stored key states makes each sequence's first press start from released.
    for (int& s : ControlKeyStates) s = 0;
    int frame = 0;
    for (const Step& step : seq.steps) {
      ++frame;
      ControlFrame(step.keys);
      EXPECT_EQ(GameState.PlayerVX, step.vx) << "frame " << frame;
      EXPECT_EQ(GameState.PlayerVY, step.vy) << "frame " << frame;
      MovePlayerShip();
      EXPECT_EQ(GameState.BankStep, step.bankStep) << "frame " << frame;
      EXPECT_EQ(GameState.BankFrame, step.bankFrame) << "frame " << frame;
      EXPECT_EQ(CentreSlots(), step.centre) << "frame " << frame;
    }
  }
}

TEST(Controls, FireCadenceFillsSlotsOneToTwelveAndWrapsAt36) {
  StartPlay(2);
  // Every key state starts as held, so Z counts as held from frame 1 rather than passing through
  // its first-press frame.
  for (int& s : ControlKeyStates) s = kKeyStateHeld;
  int slotFrame[PlayerShotSlots] = {};  // frame at which each slot first flew
  // Slot k first flies at frame 3k, so slot 12 flies at frame 36, where WideFireTick wraps to 0.
  // Frames 37 to 40 then take the tick back up to 4.
  for (int frame = 1; frame <= 40; ++frame) {
    HoldOnly({Z}, AllKeys);
    KeyboardControl();
    for (int i = 0; i < PlayerShotSlots; ++i)
      if (WideShotTable[i].active && slotFrame[i] == 0) slotFrame[i] = frame;
    if (frame == 36) {
      EXPECT_EQ(GameState.WideFireTick, 0) << "wrapped at 36";
    }
  }
  EXPECT_EQ(slotFrame[0], 0) << "slot 0 is never filled";
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(slotFrame[k], 3 * k) << "slot " << k;
  EXPECT_EQ(GameState.WideFireTick, 4);
  EXPECT_EQ(GameState.StreamFireTick, 0) << "ship type 2 leaves the stream tick alone";
}

TEST(Controls, VolleyLimitAndDisabledFireStopTheCadence) {
  StartPlay(1);
  for (int& s : ControlKeyStates) s = kKeyStateHeld;
  // With VolleyCounts[2] at VolleyLimit, a held Z does not advance the stream tick.
  GameState.VolleyCounts[2] = VolleyLimit;
  ControlFrame({Z});
  EXPECT_EQ(GameState.StreamFireTick, 0);
  GameState.VolleyCounts[2] = VolleyLimit - 1;
  // One below the limit but with ShotEnabled cleared, the tick still stays at 0. Only when both
  // conditions allow does it reach 1.
  GameState.ShotEnabled = 0;
  ControlFrame({Z});
  EXPECT_EQ(GameState.StreamFireTick, 0);
  GameState.ShotEnabled = 1;
  ControlFrame({Z});
  EXPECT_EQ(GameState.StreamFireTick, 1);
}

TEST(Controls, GameOverDeadensTheKeyboardButNotTheJoystick) {
  StartPlay(1);
  // Axes at 32768 and no buttons: the stick sits centred until the moves below.
  plat::headless::SetJoystick(0, 32768, 32768, 0);
  InitJoysticks();
  GameState.GameOver = 1;
  // With GameOver set, three frames of held left, Z and X change neither the speed, the fire tick
  // nor the bomb.
  for (int frame = 0; frame < 3; ++frame) ControlFrame({L, Z, X});
  EXPECT_EQ(GameState.PlayerVX, 0.0f);
  EXPECT_EQ(GameState.StreamFireTick, 0);
  EXPECT_EQ(GameState.BombActive, 0);

  // Stick left with buttons 1 and 2: movement and the bomb, no shot that frame.
  plat::headless::SetJoystick(0, 0, 32768, 0b11);
  ControlFrame({});
  // A full-left axis of 0 gives the same -175 that ship type 1 gets from the left key.
  EXPECT_EQ(GameState.PlayerVX, -175.0f);
  EXPECT_EQ(GameState.BankStep, 1);
  EXPECT_EQ(GameState.BombActive, 1);
  EXPECT_EQ(GameState.StreamFireTick, 0);
  // Button 1 alone, bomb over: fire counts from its first frame down.
  GameState.BombActive = 0;
  GameState.ShotEnabled = GameState.MissileEnabled = 1;
  // An axis of 65535 with button 1 alone gives +175 downward speed and starts the stream tick at
  // 1.
  plat::headless::SetJoystick(0, 32768, 65535, 0b01);
  ControlFrame({});
  EXPECT_EQ(GameState.PlayerVY, 175.0f);
  EXPECT_EQ(GameState.StreamFireTick, 1);
}

}  // namespace
