// What the emitter tests share: a stage frame of 1/16 s with the ship alive
// and out of every box, each bullet picture at an object number of its own,
// the boss tables just reset from seed 1, and the lookup of a roster row.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"

template <typename Row, size_t N>
const Row& FindEmitter(const Row* const (&roster)[N], const std::string& name) {
  for (const Row* e : roster)
    if (name == e->name) return *e;
  ADD_FAILURE() << "no emitter " << name;
  return *roster[0];
}

class EmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemState.FrameDelta = 1.0f / 16.0f;
    GameState.PlayerAlive = 1;
    GameState.BombActive = 0;
    GameState.PlayerX = GameState.PlayerY = -1000.0f;
    SpriteHandles.VAL12 = 60;
    SpriteHandles.VAL13 = 61;
    SpriteHandles.VAL1 = 62;
    SpriteHandles.VALL20 = 78;
    SpriteHandles.VAL201 = 79;
    SpriteHandles.VAL401 = 80;
    SpriteHandles.VAL402 = 81;
    SpriteHandles.VAL402B = 82;
    SpriteHandles.ZAL20 = 83;
    varnosk::RandomSeed(1);
    ResetBossTables();
    for (BossStateRecord* boss : BossStates) boss->X = boss->Y = 0.0f;
  }
  void TearDown() override {
    DrawCallSink = nullptr;
    SpriteHandles = SpriteHandleSet{};
  }
};

// Slot 0 drawn once from the given frame: its draw, and its frame after it.
struct CellCase {
  const char* emitter;
  int32_t frame;
  DrawCall draw;
  int32_t frameAfter;
};

template <typename Row, size_t N, typename Place, typename Draw>
void ExpectCells(const Row* const (&roster)[N], std::initializer_list<CellCase> cases, Place place, Draw draw) {
  std::vector<DrawCall> draws;
  DrawCallSink = &draws;
  for (const CellCase& c : cases) {
    const Row& e = FindEmitter(roster, c.emitter);
    place(e);
    e.table[0].frame = c.frame;
    draws.clear();
    draw(e);
    ASSERT_FALSE(draws.empty()) << c.emitter;
    EXPECT_EQ(draws[0], c.draw) << c.emitter << " frame " << c.frame;
    EXPECT_EQ(e.table[0].frame, c.frameAfter) << c.emitter << " frame " << c.frame;
  }
  DrawCallSink = nullptr;
}

// A bullet that one Move brings to (rx, ry) from the ship's top-left corner.
struct BoxCase {
  float rx, ry;
  bool hits;
};

// With the ship at (200, 300): whether that Move kills the ship; a hit leaves
// the bullet in flight. fall is how far one Move takes the bullet down.
template <typename Shot, typename Move>
void ExpectShipBox(Shot& s, float fall, std::initializer_list<BoxCase> cases, Move move) {
  GameState.PlayerX = 200.0f;
  GameState.PlayerY = 300.0f;
  for (const BoxCase& c : cases) {
    GameState.PlayerAlive = 1;
    s.active = 1;
    s.x = 200.0f + c.rx;
    s.y = 300.0f + c.ry - fall;
    move();
    EXPECT_EQ(GameState.PlayerAlive == 0, c.hits) << c.rx << "," << c.ry;
    EXPECT_EQ(s.active, 1);
  }
}

// A bullet that one Move brings to (x, y), with the bomb on or off.
struct LeaveCase {
  float x, y;
  int32_t bomb;
  bool flies;
};

// Whether the bullet is still in flight after that Move; freed, it is parked.
template <typename Shot, typename Move>
void ExpectLeaves(Shot& s, float fall, std::initializer_list<LeaveCase> cases, Move move) {
  for (const LeaveCase& c : cases) {
    s.active = 1;
    s.x = c.x;
    s.y = c.y - fall;
    GameState.BombActive = c.bomb;
    move();
    EXPECT_EQ(s.active == 1, c.flies) << c.x << "," << c.y << " bomb " << c.bomb;
    if (!c.flies) {
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
    }
  }
}
