#include "game/enemies/enemy_reset.h"

#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/waves.h"

// The families in a fixed order: each random start cell lands where this
// order puts it.
void ResetEnemyTables() {
  // Formation waves, lone enemies, their drop sets and volley guns.
  ResetWaveKinds();
  ResetLoneEnemies();
  ResetDropSets();
  ResetVolleyGuns();
}
