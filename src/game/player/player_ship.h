// The player's ship as a body on the screen: its movement, banking and bounds.
#pragma once

// One step of the ship: bank, move by this frame's speed within the field,
// then drop the speed (the controls set it afresh each frame).
void MovePlayerShip();
