/*
 * Defines the shared game state, the eight boss records and two resets. ResetSharedRecords returns
 * all of these to their defaults, along with the input lock, the player sprite, the sprite handles
 * and the two sound handles. ResetStageFields only restarts the per-stage fields of GameState and
 * leaves the rest untouched.
 */
#include "game/common/game_state.h"

#include "game/common/resources.h"

GameStateRecord GameState;
BossStateRecord Boss1, Boss2, Boss3, Boss4, Boss5, Boss6, Boss7, Boss8;
// Lets code reach the bosses by index: entry 0 is Boss1 and entry 7 is Boss8.
BossStateRecord* const BossStates[8] = {&Boss1, &Boss2, &Boss3, &Boss4, &Boss5, &Boss6, &Boss7, &Boss8};
int32_t InputLock = 0;
int32_t PlayerSprite = 0;

void ResetSharedRecords() {
  GameState = GameStateRecord{};
  // Assigns through each pointer, so Boss1 to Boss8 themselves are cleared.
  for (BossStateRecord* boss : BossStates) *boss = BossStateRecord{};
  InputLock = 0;
  PlayerSprite = 0;
  SpriteHandles = SpriteHandleSet{};
  ShotWav = BomWav = 0;
}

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
  // Setting PlayerAlive back to 1 lets TestShipHit register hits again.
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
