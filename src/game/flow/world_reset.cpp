#include "game/flow/world_reset.h"

#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/enemies/enemy_reset.h"
#include "game/flow/backgrounds.h"
#include "game/flow/parade.h"
#include "game/player/player_reset.h"

void ResetWorld() {
  ResetBossStates();
  ResetEnemyTables();
  ResetBossTables();
  ResetPlayerWeapons();
  ScatterFallingStreaks();
  ResetParade();
  ResetStageFields();
  InputLock = 0;
}

void ResetNewGame() {
  RestackBackgroundTilesForNewGame();
  ResetPlayerForNewGame();
}
