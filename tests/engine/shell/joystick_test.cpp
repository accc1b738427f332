/*
 * Tests of the joystick reader against the headless fake stick. InitJoysticks takes each stick's
 * present reading as its rest value, and direction, keypad and charge queries compare later
 * readings with that rest. The charges grow or shrink by their rate times FrameDelta on each
 * query, so the tests set FrameDelta directly. Bad stick or button numbers and failed readings
 * must give neutral answers and leave the stored state unchanged.
 */
#include <gtest/gtest.h>

#include "engine/shell/joystick.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class JoystickTest : public ShellTest {
 protected:
  // The position read here becomes stick 0's rest, so set it before any query.
  void Calibrate(uint32_t x, uint32_t y) {
    hl::SetJoystick(0, x, y, 0);
    InitJoysticks();
  }
};

TEST_F(JoystickTest, AxisThresholdsAgainstTheRestValue) {
  struct Case {
    int rest, reading, want;
  };
  // Together the cases fix the rule, with integer halving: a reading at or below rest/2 gives -1,
  // this test coming first; at or above rest + rest/2 it gives 1; otherwise 0. For rest 32767 the
  // bounds are 16383 and 49150. For rest 0 a reading of 0 meets both bounds and gives -1.
  const Case cases[] = {
      {32767, 0, -1},    {32767, 16383, -1}, {32767, 16384, 0}, {32767, 32767, 0}, {32767, 49149, 0}, {32767, 49150, 1},
      {32767, 65535, 1}, {0, 0, -1},         {0, 1, 1},         {0, 65535, 1},  // a stick connected after start-up
      {1, 0, -1},        {1, 1, 1},          {3, 1, -1},        {3, 2, 0},         {3, 4, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AxisDirectionFor(c.reading, c.rest), c.want) << c.rest << " " << c.reading;
    // The rest is set directly, so JoyAxisDirection is checked against the same bounds as
    // AxisDirectionFor.
    JoystickRestX[0] = c.rest;
    JoystickRestY[0] = c.rest;
    hl::SetJoystick(0, static_cast<uint32_t>(c.reading), static_cast<uint32_t>(c.reading), 0);
    int dx = 9, dy = 9;
    JoyAxisDirection(0, &dx, &dy);
    EXPECT_EQ(dx, c.want);
    EXPECT_EQ(dy, c.want);
  }
}

TEST_F(JoystickTest, KeypadLayout) {
  Calibrate(32767, 32767);
  struct Case {
    uint32_t x, y;
    int want;
  };
  // Laid out like a numeric keypad: 7, 8 and 9 for the top row (y 0), 4, 5 and 6 for the middle,
  // 1, 2 and 3 for the bottom. A failed reading gives the centre, 5.
  const Case cases[] = {{0, 0, 7},         {32767, 0, 8}, {65535, 0, 9},     {0, 32767, 4},    {32767, 32767, 5},
                        {65535, 32767, 6}, {0, 65535, 1}, {32767, 65535, 2}, {65535, 65535, 3}};
  for (const Case& c : cases) {
    hl::SetJoystick(0, c.x, c.y, 0);
    EXPECT_EQ(JoyKeypadDirection(0), c.want) << c.x << "," << c.y;
  }
  hl::SetJoystickFailing(0);
  EXPECT_EQ(JoyKeypadDirection(0), 5);
}

TEST_F(JoystickTest, NoJoystickAndOutOfRangeNumbersGiveNeutralResults) {
  // A stick that fails at start-up gets rest 0, and every query on it answers 0.
  hl::SetJoystickFailing(0);
  InitJoysticks();
  EXPECT_EQ(JoystickRestX[0], 0);
  int dx = 7, dy = 7, x = 7, y = 7;
  JoyAxisDirection(0, &dx, &dy);
  JoyPosition(0, &x, &y);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(JoyButtonDown(0, 1), 0);

  hl::SetJoystick(0, 32767, 32767, 0xF);
  hl::SetJoystick(1, 32767, 32767, 0xF);
  InitJoysticks();
  SetJoystickRates(0, 50.0f, 50.0f);
  SystemState.FrameDelta = 1.0f;
  // Snapshot to show that the bad queries below write nothing into stick 0's state.
  const JoystickStateRecord before0 = JoystickState[0];
  struct Case {
    int j, n;
  };
  for (const Case c : {Case{-1, 1}, Case{2, 1}, Case{0, 0}, Case{0, 5}, Case{1, -3}}) {
    EXPECT_EQ(JoyButtonState(c.j, c.n), 0) << c.j << " " << c.n;
    EXPECT_EQ(JoyButtonCharge(c.j, c.n), 0) << c.j << " " << c.n;
    // JoyButtonDown is checked only where the stick is outside 0 to 1 or the button is outside 1
    // to 32.
    if (c.n > 32 || c.n < 1 || c.j < 0 || c.j > 1) {
      EXPECT_EQ(JoyButtonDown(c.j, c.n), 0);
    }
  }
  JoyAxisDirection(2, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(JoyKeypadDirection(-1), 5);
  EXPECT_EQ(JoystickState[0].ButtonCharge[0], before0.ButtonCharge[0]);
  EXPECT_EQ(JoystickState[0].ButtonState[3], before0.ButtonState[3]);
  EXPECT_EQ(JoystickState[1].ButtonState[0], 0);
}

TEST_F(JoystickTest, ButtonStatesFollowKeyStateAndReadZeroDuringATransition) {
  Calibrate(32767, 32767);
  struct Step {
    uint32_t buttons;
    int transition;
    int want;
  };
  // Holding button 1 reads 1, then 3. A frame inside a transition reads 0, and after it the held
  // button reads 1 again as a new press. Releasing it reads 2, then 0.
  const Step steps[] = {{1, 0, 1}, {1, 0, 3}, {1, 5, 0}, {1, 0, 1}, {0, 0, 2}, {0, 0, 0}};
  for (const Step& s : steps) {
    hl::SetJoystick(0, 32767, 32767, s.buttons);
    Transition.Counter = s.transition;
    EXPECT_EQ(JoyButtonState(0, 1), s.want);
  }
  Transition.Counter = 0;
  EXPECT_EQ(JoyButtonDown(0, 1), 0);
  hl::SetJoystick(0, 32767, 32767, 0x2);
  EXPECT_EQ(JoyButtonDown(0, 2), 1);
  int b[4];
  JoyButtons4(0, &b[0], &b[1], &b[2], &b[3]);
  // Packed as bits of buttons 1 to 4. A value of 2 means only button 2 is down.
  EXPECT_EQ(b[0] + b[1] * 2 + b[2] * 4 + b[3] * 8, 2);
}

TEST_F(JoystickTest, ChargesGrowWhileHeldAndStopAtTheirBounds) {
  Calibrate(32767, 32767);
  SystemState.FrameDelta = 0.5f;
  hl::SetJoystick(0, 65535, 0, 1);
  EXPECT_EQ(JoyButtonCharge(0, 1), 0);  // no rate set: stays 0
  int ax = 0, ay = 0;
  JoyAxisCharge(0, &ax, &ay);
  EXPECT_EQ(ax, 0);
  // The first rate is for the axes, the second for the buttons. At FrameDelta 0.5 they add 40 and
  // 30 per query, and both stop at 100. The y reading of 0 points the y charge the negative way.
  SetJoystickRates(0, 80.0f, 60.0f);
  const int wantButton[] = {30, 60, 90, 100, 100};
  const int wantAxisX[] = {40, 80, 100, 100, 100};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(JoyButtonCharge(0, 1), wantButton[i]) << i;
    JoyAxisCharge(0, &ax, &ay);
    EXPECT_EQ(ax, wantAxisX[i]) << i;
    EXPECT_EQ(ay, -wantAxisX[i]) << i;
  }
  // On release the button charge drops to 0 at once, while the axis charge falls 40 per query: 100
  // becomes 60, then stops at 0.
  hl::SetJoystick(0, 32767, 32767, 0);  // let go: charges return
  EXPECT_EQ(JoyButtonCharge(0, 1), 0);
  JoyAxisCharge(0, &ax, &ay);
  EXPECT_EQ(ax, 60);
  EXPECT_EQ(ay, -60);
  for (int i = 0; i < 3; ++i) JoyAxisCharge(0, &ax, &ay);
  EXPECT_EQ(ax, 0);  // stops at 0
  EXPECT_EQ(ay, 0);
  hl::SetJoystick(0, 32767, 32767, 1);
  JoyButtonCharge(0, 1);
  hl::SetJoystickFailing(0);
  EXPECT_EQ(JoyButtonCharge(0, 1), 0);  // a failed reading is a released button
  EXPECT_EQ(JoystickState[0].ButtonCharge[0], 0.0f);
  // Resetting the charges leaves the rates as they were.
  ResetJoystickCharges();
  EXPECT_EQ(JoystickState[0].ButtonRate, 60.0f);
}

}  // namespace
}  // namespace shelltest
