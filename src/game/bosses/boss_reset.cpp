/*
 * Puts every boss record back at ParkPosition with its roster starting hit points, and runs the
 * bosses' table resets and the families' stage reset.
 */
#include "game/bosses/boss_reset.h"

#include "game/bosses/boss1_emitters.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/enemies/enemy_reset.h"

// The order is fixed: each step draws its random start cells in turn.
void ResetBossTables() {
  ResetBoss1Emitters();
  ResetBossBodies();
  ResetRingFanEmitters();
  ResetSprayEmitters();
  ResetDropEmitters();
}

void ResetBossStates() {
  for (int i = 0; i < 8; ++i) {
    BossStateRecord& boss = *BossStates[i];
    // Assigning a default record first clears any leftover fields before the park point and hit
    // points are written.
    boss = BossStateRecord{};
    boss.X = ParkPosition.x;
    boss.Y = ParkPosition.y;
    boss.HitPoints = BossRoster[i].startHitPoints;
  }
}

void ResetFamiliesForStage() {
  ResetBossStates();
  ResetEnemyTables();
  ResetBossTables();
  ResetPlayerWeapons();
  ResetStageFields();
  InputLock = 0;
}
