#include "game/flow/world_reset.h"

#include "game/bosses/boss_body.h"
#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/enemies/enemy_reset.h"
#include "game/flow/backgrounds.h"
#include "game/flow/parade.h"
#include "game/player/player_reset.h"

namespace {

void ResetBossStates() {
  for (int i = 0; i < 8; ++i) {
    BossStateRecord& boss = *BossStates[i];
    boss = BossStateRecord{};
    boss.X = ParkPosition.x;
    boss.Y = ParkPosition.y;
    boss.HitPoints = BossRoster[i].startHitPoints;
  }
}

// The play fields a stage starts from; what a game carries from stage to stage
// (score, lives, bombs, position, menu options) is left alone.
void ResetStageFields() {
  GameStateRecord& g = GameState;
  g.BankFrame = 3;
  g.BankStep = 0;
  g.PlayerVX = g.PlayerVY = 0.0f;
  g.StreamFireTick = g.WideFireTick = 0;
  for (int i = 0; i < 3; ++i) g.VolleyCounts[i] = g.ActiveShotCounts[i] = 0;
  g.StageClock = 0.0f;
  g.BombActive = 0;
  g.BombTick = 0;
  g.BombBlastCount = 0;
  g.PlayerAlive = 1;
  g.GameOver = 0;
  g.Paused = 0;
  g.ContinuePrompt = 0;
  g.ContinueDeclined = 0;
  g.RespawnGrace = 0;
  g.RespawnBlinkTimer = g.RespawnBlinkPhase = 0;
  g.MuzzleFlash = 0;
  g.ShotEnabled = g.MissileEnabled = 1;
}

}  // namespace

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
  GameState.PlayerX = 290.0f;
  GameState.PlayerY = 210.0f;
  GameState.Score = 0;
  GameState.BombStock = 5;
  GameState.Lives = 111;
  ResetPowerItemForNewGame();
}
