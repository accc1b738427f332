#include "game/enemies/enemy_reset.h"

#include "game/enemies/shot_sets.h"
#include "game/enemies/squads.h"

// The order is part of the reset: each step that draws rand() values moves
// every later value along.
void ResetEnemyTables() {
  ResetSquadKinds();
  ResetStraightShotSets();
  ResetAimedShotSets();
  ResetFanShotSets();
}
