// Joysticks 0 and 1: rest positions, directions, buttons with KeyState
// edges, and charges that grow while a button or direction is held.
#pragma once

struct JoystickStateRecord {
  float AxisChargeX = 0.0f, AxisChargeY = 0.0f;
  float AxisRate = 0.0f;
  float ButtonCharge[4] = {};
  float ButtonRate = 0.0f;
  int ButtonState[4] = {};
};
extern JoystickStateRecord JoystickState[2];
extern int JoystickRestX[2];
extern int JoystickRestY[2];

void InitJoysticks();
void CalibrateJoysticks();
void GetJoystickRest(int j, int* x, int* y);
void JoyPosition(int j, int* x, int* y);
void JoyAxisDirection(int j, int* dx, int* dy);
int JoyKeypadDirection(int j);
int JoyButtonDown(int j, int n);
void JoyButtons4(int j, int* b1, int* b2, int* b3, int* b4);
int JoyButtonState(int j, int n);
void JoyButtonStates4(int j, int* s1, int* s2, int* s3, int* s4);
int JoyButtonCharge(int j, int n);
void JoyButtonCharges4(int j, int* c1, int* c2, int* c3, int* c4);
void JoyAxisCharge(int j, int* x, int* y);
void SetJoystickRates(int j, float axisRate, float buttonRate);
void ResetJoystickCharges();
// The direction rule on one axis: -1, 0 or +1 against the rest value.
int AxisDirectionFor(int reading, int rest);
// Charges, states and rest positions back to 0 (a new run in the same process).
void ResetJoystickState();
