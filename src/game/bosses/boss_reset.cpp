#include "game/bosses/boss_reset.h"

// No boss emitter exists yet: the sprays, trios, drops, rings, fans, defeat
// explosions and entry pictures park themselves here once they exist.
void ResetBossTables() {}
