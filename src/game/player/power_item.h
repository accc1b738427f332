// The power capsule that falls a few times per stage: it turns on the side
// streams of ship type 1 and adds bombs.
#pragma once

// Starts a new item unless one is falling (the stage's item windows).
void SpawnPowerItem();
// Draws the falling item, or hands out the reward of a taken one.
void DrawPowerItem();
// Lets the item fall and removes it below the screen.
void MovePowerItem();
// The ship touched the item (the shot pass's pickup test): marked for the next draw.
void TakePowerItem();
