// The keyboard and joystick 0 turned into the ship's commands for one frame:
// speed and bank, the fire cadence, the missile launches and the bomb.
#pragma once

void KeyboardControl();
void JoystickControl();

// The ship's speed on each axis, pixels per second, by ship type 1 and 2.
inline constexpr float ShipSpeeds[2] = {175.0f, 185.0f};
// Fire input counts only while the third volley count is below this.
inline constexpr int VolleyLimit = 12;

// The keyboard's own key states (Left, Right, Up, Down, Z, X, Shift, Ctrl):
// they persist between frames and games.
extern int ControlKeyStates[8];
