/*
 * Runs the single power item held in PowerItem. SpawnPowerItem starts it at y -60 and x 130 plus
 * RandomNext() % 320, falling at 100 plus RandomNext() % 130 per second. MovePowerItem drops it by
 * that speed times FrameDelta and parks it past y 480. TakePowerItem only flags it, so the reward
 * and the parking wait for DrawPowerItem.
 */
#include "game/player/power_item.h"

#include "engine/draw/blit.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"

namespace {

// Parking clears present, which stops the fall and the pickup test until the next spawn.
void ParkPowerItem() {
  PowerItem.present = 0;
  PowerItem.x = ParkPosition.x;
  PowerItem.y = ParkPosition.y;
}

}  // namespace

void SpawnPowerItem() {
  if (PowerItem.present != 0) return;
  PowerItem.x = static_cast<float>(130 + varnosk::RandomNext() % 320);
  PowerItem.y = -60.0f;
  PowerItem.fallSpeed = static_cast<float>(100 + varnosk::RandomNext() % 130);
  PowerItem.present = 1;
  PowerItem.taken = 0;
  PowerItem.spawnCount += 1;
}

void DrawPowerItem() {
  PowerItemRecord& p = PowerItem;
  if (p.taken > 0) {
    // A death since the spawn cleared the count: that pickup gives a second bomb.
    if (p.spawnCount == 0) {
      p.sideStreams4 = 1;
      p.sideStreams10 = 0;
      p.spawnCount = 1;
      GameState.BombStock += 1;
    }
    if (p.spawnCount >= 1) {
      p.sideStreams4 = 1;
      p.sideStreams10 = 0;
      GameState.BombStock += 1;
    }
    p.taken = 0;
    ParkPowerItem();
    return;
  }
  BltObject(varnosk::SaturateToInt(p.x), varnosk::SaturateToInt(p.y), SpriteHandles.SPOWER1, 0, 0, 60, 60);
}

void MovePowerItem() {
  if (PowerItem.present) PowerItem.y += PowerItem.fallSpeed * SystemState.FrameDelta;
  if (PowerItem.y > 480.0f) ParkPowerItem();
}

void TakePowerItem() {
  PowerItem.taken = 1;
  PlayObject(BomWav, -1);
}
