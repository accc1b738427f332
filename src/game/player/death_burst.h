// The death burst: five rings of 16 fragments over 50 frames, the last ring
// taking the lives, and the revival into the respawn blink.
#pragma once

// Advances the burst clock, revives the ship at 50 and spawns the rings.
void RunDeathBurst(int unused);
// Draws every fragment and steps its animation.
void DrawBurstFragments(int unused);
// Moves the flying fragments and parks those that leave the screen.
void MoveBurstFragments(int unused);
