// The bosses' part of the world reset: parks every boss emitter, defeat
// explosion and entry picture, and each boss's record back at the park with
// its starting hit points.
#pragma once

void ResetBossTables();
void ResetBossStates();
