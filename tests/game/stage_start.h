// The world's reset as far as the families see it, for the tests of a family
// that link it and the families under it: ResetWorld of game/flow less the
// backgrounds' streaks and the ending's parade, which lie above every family.
#pragma once
#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/enemies/enemy_reset.h"

// ResetWorld in its order: the enemies' tables deal their start cells before
// the bosses' (the streaks' draws, which come after both, are left out).
inline void StartStageOfTheFamilies() {
  ResetBossStates();
  ResetEnemyTables();
  ResetBossTables();
  ResetPlayerWeapons();
  ResetStageFields();
  InputLock = 0;
}
