// What the wave, lone-enemy, gun and drop-set tests share: the enemies' tables,
// the weapons' records and the play fields as a stage starts them (dealt from
// seed 1), the ship out of every box, a fixed frame delta, distinct picture
// handles, and the draw and play records.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"
#include "game/enemies/enemy_reset.h"

namespace waves_test {

// Every picture field gets the object number start-up would give it.
inline void GiveSpriteHandles() {
  for (int i = 0; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i)
    SpriteHandles.*StartupSpriteLoads[i].field = 4 + i;
  BomWav = 3;
}

class EnemyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    varnosk::RandomSeed(1);
    ResetEnemyTables();
    ResetPlayerWeapons();
    ResetStageFields();
    InputLock = 0;
    varnosk::RandomSeed(1);
    GiveSpriteHandles();
    SystemState.FrameDelta = 1.0f / 16.0f;
    GameState.PlayerX = 2000.0f;  // far from every bullet
    GameState.PlayerY = 2000.0f;
    GameState.PlayerAlive = 1;
    GameState.BombActive = 0;
    GameState.ExplosionBlendMode = 0;
    DrawCallSink = &draws;
    PlayCallSink = &plays;
  }
  void TearDown() override {
    DrawCallSink = nullptr;
    PlayCallSink = nullptr;
  }
  std::vector<DrawCall> draws;
  std::vector<PlayCall> plays;
};

}  // namespace waves_test
