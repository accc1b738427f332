#include "game/enemies/enemy_reset.h"

// No enemy kind has a table yet: the squad kinds, formation waves, lone enemies
// and their shot sets park themselves here once they exist.
void ResetEnemyTables() {}
