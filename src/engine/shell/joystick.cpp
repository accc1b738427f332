/*
 * Reads joysticks 0 and 1 through the platform and turns each reading into raw positions,
 * directions measured against rest positions taken by calibration, KeyState button edges, and
 * charges that grow by a rate times SystemState.FrameDelta while a button or direction is held.
 * InitJoysticks calibrates first and then clears the per-stick records, so rates must be set with
 * SetJoystickRates after it. The state and charge queries advance the kept values on each call, so
 * calling one twice in a frame steps it twice. Stick or button numbers out of range give the
 * neutral result and change nothing.
 */
#include "engine/shell/joystick.h"

#include <algorithm>

#include "engine/shell/key_state.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "platform/system.h"

// One record per stick, indexed by j; the four button arrays are indexed by button number minus 1.
JoystickStateRecord JoystickState[2];
// Rest readings taken by CalibrateJoysticks, 0 for a stick that could not be read; every direction
// query compares against them.
int JoystickRestX[2] = {};
int JoystickRestY[2] = {};

namespace {

// Joystick and button numbers outside their ranges read as a stick that
// cannot be read: the neutral result, and no kept value is touched.
bool ValidStick(int j) { return j == 0 || j == 1; }
// Only buttons 1 to 4 have a kept state and charge.
bool ValidButton(int n) { return n >= 1 && n <= 4; }
// Buttons past the four kept ones can still be read for their bit.
bool ValidButtonBit(int n) { return n >= 1 && n <= 32; }

// An invalid stick fails here without reaching the platform.
bool Read(int j, plat::JoystickReading* r) { return ValidStick(j) && plat::ReadJoystick(j, r); }

int Direction(int j, const plat::JoystickReading& r, bool yAxis) {
  return yAxis ? AxisDirectionFor(static_cast<int>(r.y), JoystickRestY[j])
               : AxisDirectionFor(static_cast<int>(r.x), JoystickRestX[j]);
}

// While edges are suppressed the state is forced to up. A button still held when suppression ends
// therefore steps from up to pressed, and reads as a fresh press.
int StepButton(int j, int n, bool down) {
  int& s = JoystickState[j].ButtonState[n - 1];
  s = NextKeyState(s, down);
  if (KeyEdgesSuppressed()) s = kKeyStateUp;
  return s;
}

// A held button gains ButtonRate times FrameDelta per call, capped at 100, and a release drops it
// straight to 0. For example, with rate 50 and FrameDelta 0.5 it reads 25, 50, 75, 100, 100.
float StepButtonCharge(int j, int n, bool down) {
  float& c = JoystickState[j].ButtonCharge[n - 1];
  if (down) {
    c += JoystickState[j].ButtonRate * SystemState.FrameDelta;
    if (c >= 100.0f) c = 100.0f;
  } else {
    c = 0.0f;
  }
  return c;
}

// While a direction is held the charge moves toward its sign and is clamped to plus or minus 100.
// Once released it decays toward 0 at the same rate without crossing it: charge 30, rate 20,
// FrameDelta 1 gives 10 and then 0.
void StepAxisCharge(float& charge, int d, float rate) {
  if (d != 0) {
    charge += rate * static_cast<float>(d) * SystemState.FrameDelta;
    charge = std::clamp(charge, -100.0f, 100.0f);
  } else if (charge > 0.0f) {
    charge = std::max(0.0f, charge - rate * SystemState.FrameDelta);
  } else if (charge < 0.0f) {
    charge = std::min(0.0f, charge + rate * SystemState.FrameDelta);
  }
}

// Button n is bit n-1 of the reading, so button 1 is bit 0.
bool Bit(const plat::JoystickReading& r, int n) { return ((r.buttons >> (n - 1)) & 1u) != 0; }

}  // namespace

// The thresholds are half the rest value below and rest plus half above. With rest 32768, a
// reading at or under 16384 gives -1 and one at or over 49152 gives +1. With rest 0, any reading
// gives -1 or +1 and never 0.
int AxisDirectionFor(int reading, int rest) {
  const int half = rest / 2;
  if (reading <= half) return -1;
  if (reading >= rest + half) return 1;
  return 0;
}

// The record reset also sets AxisRate and ButtonRate to 0, and a rate of 0 keeps every charge at
// 0.
void InitJoysticks() {
  plat::JoystickConfigChanged();
  CalibrateJoysticks();
  for (JoystickStateRecord& s : JoystickState) s = JoystickStateRecord{};
}

// Both sticks are read directly, each whichever stick is current, and the sticks should be at rest
// when this runs.
void CalibrateJoysticks() {
  for (int j = 0; j < 2; ++j) {
    plat::JoystickReading r;
    if (plat::ReadJoystick(j, &r)) {
      JoystickRestX[j] = static_cast<int>(r.x);
      JoystickRestY[j] = static_cast<int>(r.y);
    } else {
      JoystickRestX[j] = 0;
      JoystickRestY[j] = 0;
    }
  }
}

// An invalid stick reports a rest of 0,0.
void GetJoystickRest(int j, int* x, int* y) {
  *x = ValidStick(j) ? JoystickRestX[j] : 0;
  *y = ValidStick(j) ? JoystickRestY[j] : 0;
}

void JoyPosition(int j, int* x, int* y) {
  plat::JoystickReading r;
  if (!Read(j, &r)) {
    *x = *y = 0;
    return;
  }
  *x = static_cast<int>(r.x);
  *y = static_cast<int>(r.y);
}

void JoyAxisDirection(int j, int* dx, int* dy) {
  plat::JoystickReading r;
  if (!Read(j, &r)) {
    *dx = *dy = 0;
    return;
  }
  *dx = Direction(j, r, false);
  *dy = Direction(j, r, true);
}

// The result is a numeric-keypad digit: 5 is the centre, dx moves it by 1 and dy of -1 adds 3. For
// example, dx 1 with dy -1 gives 9, and dx -1 with dy 1 gives 1. A failed read gives 5.
int JoyKeypadDirection(int j) {
  int dx = 0, dy = 0;
  JoyAxisDirection(j, &dx, &dy);
  int key = 5 + dx;
  if (dy == -1) key += 3;
  if (dy == 1) key -= 3;
  return key;
}

// Accepts buttons 1 to 32 because no kept state is involved.
int JoyButtonDown(int j, int n) {
  plat::JoystickReading r;
  if (!ValidButtonBit(n) || !Read(j, &r)) return 0;
  return Bit(r, n) ? 1 : 0;
}

// A failed read gives 0 for all four buttons.
void JoyButtons4(int j, int* b1, int* b2, int* b3, int* b4) {
  int* out[4] = {b1, b2, b3, b4};
  plat::JoystickReading r;
  const bool ok = Read(j, &r);
  for (int n = 1; n <= 4; ++n) *out[n - 1] = ok && Bit(r, n) ? 1 : 0;
}

// A failed read returns 0 without stepping, so the kept state holds its last value.
int JoyButtonState(int j, int n) {
  plat::JoystickReading r;
  if (!ValidButton(n) || !Read(j, &r)) return 0;
  return StepButton(j, n, Bit(r, n));
}

void JoyButtonStates4(int j, int* s1, int* s2, int* s3, int* s4) {
  int* out[4] = {s1, s2, s3, s4};
  plat::JoystickReading r;
  if (!Read(j, &r)) {
    for (int* o : out) *o = 0;
    return;
  }
  for (int n = 1; n <= 4; ++n) *out[n - 1] = StepButton(j, n, Bit(r, n));
}

// Unlike the other queries, this one steps even when the reading fails, so the charge falls to 0.
int JoyButtonCharge(int j, int n) {
  if (!ValidStick(j) || !ValidButton(n)) return 0;
  plat::JoystickReading r;
  // A failed reading is a released button: its charge drops to 0.
  const bool down = plat::ReadJoystick(j, &r) && Bit(r, n);
  return varnosk::SaturateToInt(StepButtonCharge(j, n, down));
}

// A failed read reports 0 but leaves the four kept charges as they were.
void JoyButtonCharges4(int j, int* c1, int* c2, int* c3, int* c4) {
  int* out[4] = {c1, c2, c3, c4};
  plat::JoystickReading r;
  if (!Read(j, &r)) {
    for (int* o : out) *o = 0;
    return;
  }
  for (int n = 1; n <= 4; ++n) *out[n - 1] = varnosk::SaturateToInt(StepButtonCharge(j, n, Bit(r, n)));
}

// A failed read reports 0 and leaves both kept axis charges untouched.
void JoyAxisCharge(int j, int* x, int* y) {
  plat::JoystickReading r;
  if (!Read(j, &r)) {
    *x = *y = 0;
    return;
  }
  JoystickStateRecord& s = JoystickState[j];
  StepAxisCharge(s.AxisChargeX, Direction(j, r, false), s.AxisRate);
  StepAxisCharge(s.AxisChargeY, Direction(j, r, true), s.AxisRate);
  *x = varnosk::SaturateToInt(s.AxisChargeX);
  *y = varnosk::SaturateToInt(s.AxisChargeY);
}

// An invalid stick number is ignored.
void SetJoystickRates(int j, float axisRate, float buttonRate) {
  if (!ValidStick(j)) return;
  JoystickState[j].AxisRate = axisRate;
  JoystickState[j].ButtonRate = buttonRate;
}

// Leaves the rates, button states and rest positions alone.
void ResetJoystickCharges() {
  for (JoystickStateRecord& s : JoystickState) {
    s.AxisChargeX = s.AxisChargeY = 0.0f;
    for (float& c : s.ButtonCharge) c = 0.0f;
  }
}

// Clears the rates as well. Rest positions stay 0 until CalibrateJoysticks runs again.
void ResetJoystickState() {
  for (JoystickStateRecord& j : JoystickState) j = JoystickStateRecord{};
  for (int j = 0; j < 2; ++j) JoystickRestX[j] = JoystickRestY[j] = 0;
}
