// A fixture for the squad kinds and their shot sets: every picture handle a
// number of its own, the tables as a stage starts them, a dyadic frame
// time, a seeded generator and recorded draws and sound plays.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"
#include "game/enemies/enemy_reset.h"
#include "game/enemies/shot_sets.h"
#include "game/enemies/squads.h"
#include "tests/game/call_recording.h"

inline constexpr int32_t TestBomWav = 7;

class SquadShotTest : public ::testing::Test, public CallRecording {
 protected:
  void SetUp() override {
    for (const SpriteLoad& load : StartupSpriteLoads) SpriteHandles.*load.field = 4 + (&load - StartupSpriteLoads);
    BomWav = TestBomWav;
    ResetEnemyTables();
    ResetPlayerWeapons();
    GameState = GameStateRecord{};
    GameState.PlayerAlive = 1;
    GameState.PlayerX = 290.0f;
    GameState.PlayerY = 210.0f;
    SystemState.FrameDelta = 1.0f / 16.0f;
    varnosk::RandomSeed(1);
    StartRecording();
  }
  void TearDown() override { StopRecording(); }
};

// The next n values the generator gives from seed; leaves it seeded with seed.
inline std::vector<int> RandValues(uint32_t seed, int n) {
  varnosk::RandomSeed(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(varnosk::RandomNext());
  varnosk::RandomSeed(seed);
  return out;
}

inline const SquadKind& Kind(const char* name) {
  for (const SquadKind* k : SquadKinds)
    if (std::strcmp(k->name, name) == 0) return *k;
  ADD_FAILURE() << "no squad kind " << name;
  return *SquadKinds[0];
}

inline const StraightShotSet& StraightSet(const char* name) {
  for (const StraightShotSet* s : StraightShotSets)
    if (std::strcmp(s->name, name) == 0) return *s;
  ADD_FAILURE() << "no straight shot set " << name;
  return *StraightShotSets[0];
}

inline const SlotAimedShotSet& AimedSet(const char* name) {
  for (const SlotAimedShotSet* s : SlotAimedShotSets)
    if (std::strcmp(s->name, name) == 0) return *s;
  ADD_FAILURE() << "no aimed shot set " << name;
  return *SlotAimedShotSets[0];
}

// Every record of every table of a roster, as they stand now.
template <typename Record, typename Roster>
std::vector<Record> RecordsOf(const Roster& roster) {
  std::vector<Record> out;
  for (const auto* member : roster) out.insert(out.end(), member->table, member->table + member->records);
  return out;
}

// An enemy in flight at (x, y), as Spawn leaves it (the loop count stays).
inline void PlaceEnemy(EnemySlot& s, float x, float y, float vx = 0.0f, float vy = 0.0f) {
  s.explosionFrame = 0;
  s.animFrame = 0;
  s.x = x;
  s.y = y;
  s.vx = vx;
  s.vy = vy;
  s.active = 1;
  s.exploding = 0;
}
