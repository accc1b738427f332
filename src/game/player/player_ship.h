// The player's ship as a body on the screen: its movement, banking and bounds,
// its draw with the respawn blink, and the death frames while it is down.
#pragma once

// One step of the ship: bank, move by this frame's speed within the field,
// then drop the speed (the controls set it afresh each frame).
void MovePlayerShip();
// Draws the ship, runs the respawn blink, or, while the ship is down, one
// frame of its death burst.
void DrawPlayerShip();

inline constexpr int RespawnBlinkLength = 239;
