// The bosses' part of the world reset: parks every boss emitter, defeat
// explosion and entry picture (the BossState records are reset with GameState).
#pragma once

void ResetBossTables();
