#include "game/enemies/enemy_reset.h"

#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/shot_sets.h"
#include "game/enemies/squads.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/waves.h"

// The order is part of the reset: each step that draws rand() values moves
// every later value along. The slot tables first (they draw nothing), then the
// squads' shot sets, then the lone enemies' drop sets and volley guns.
void ResetEnemyTables() {
  ResetSquadKinds();
  ResetWaveKinds();
  ResetLoneEnemies();
  ResetStraightShotSets();
  ResetAimedShotSets();
  ResetFanShotSets();
  ResetDropSets();
  ResetVolleyGuns();
}
