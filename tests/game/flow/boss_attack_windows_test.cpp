// The bosses' emitters as the stages' timelines call them: in which windows of
// the attack counter (Boss8: its hit points) each Volley and Move runs, and
// how often where windows meet or overlap.
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/flow/timelines.h"
#include "tests/game/bosses/emitter_fixture.h"

namespace {

// The attack work of one stage frame at this attack counter (Boss8: hit
// points) as the stage's own timeline schedules it, narrowed to the given
// routines: each runs once per window that holds the value, in the timeline's
// order.
inline void RunSceneAttackCalls(int scene, float value, std::initializer_list<StageCall> only) {
  VisitAttackCalls(StageContentOfScene(scene), value, [&](StageCall call) {
    for (StageCall wanted : only)
      if (call == wanted) {
        call(0);
        break;
      }
  });
}

using RingFanTest = EmitterTest;
using SprayTest = EmitterTest;

// The stage's timeline at one attack counter (Boss8: hit points): how many
// Volley calls the emitter gets, and how many extra Move calls right after
// them, seen on a bullet already flying right at 16 px/s (one pixel a Move).
TEST_F(RingFanTest, TheSceneVolleysAndMovesAgainInItsWindows) {
  struct Ring {
    const char* emitter;
    int scene;
    StageCall volley, move;
  };
  constexpr Ring Boss2A{"Boss2RingA", 3, Boss2RingAVolley, Boss2RingAMove};
  constexpr Ring Boss3A{"Boss3RingA", 4, Boss3RingAVolley, Boss3RingAMove};
  constexpr Ring Boss3B{"Boss3RingB", 4, Boss3RingBVolley, Boss3RingBMove};
  constexpr Ring Boss4A{"Boss4RingA", 5, Boss4RingAVolley, Boss4RingAMove};
  constexpr Ring Boss4B{"Boss4RingB", 5, Boss4RingBVolley, Boss4RingBMove};
  constexpr Ring Boss8{"Boss8Ring", 9, Boss8RingVolley, Boss8RingMove};
  struct Case {
    Ring ring;
    float value;
    int volleys, extraMoves;
  };
  const Case cases[] = {
      {Boss2A, 379, 0, 0},
      {Boss2A, 380, 1, 0},
      {Boss2A, 1000, 1, 0},
      // Boss3's two rings share a muzzle but take turns: each beats only in its own windows.
      {Boss3A, 50, 1, 0},
      {Boss3B, 50, 1, 0},
      {Boss3A, 75, 0, 0},
      {Boss3B, 75, 1, 0},
      {Boss4A, 80, 1, 0},
      {Boss4A, 150, 1, 1},
      {Boss4B, 750, 1, 1},
      {Boss4B, 751, 0, 0},
      {Boss8, 890, 1, 0},
      {Boss8, 59.5f, 0, 0},
  };
  for (const Case& c : cases) {
    const Ring& r = c.ring;
    AimedShot& s = FindEmitter(RingFanEmitters, r.emitter).table[0];
    s.active = 1;
    s.x = 300.0f;
    s.y = 200.0f;
    s.angle = 0.0f;
    s.speed = 16.0f;
    const int32_t before = s.tick;
    RunSceneAttackCalls(r.scene, c.value, {r.volley, r.move});
    EXPECT_EQ(s.tick - before, c.volleys) << r.emitter << " " << c.value;
    EXPECT_EQ(s.x, 300.0f + static_cast<float>(c.extraMoves)) << r.emitter << " " << c.value;
    ParkRecord(s);
  }
}

// The scene's frames from attack counter 1 on, through the stage's timeline:
// each frame calls the Volley once per window holding the counter; bullets are
// freed after each frame so that a group can fire again. Gives (counter,
// group) of every group armed.
TEST_F(SprayTest, GroupsFireThroughTheSceneWindowsOnTheirTicks) {
  struct Case {
    const char* emitter;
    int scene;
    StageCall volley;
    int lastCounter;
    std::vector<std::pair<int, int>> beats;
  };
  const Case cases[] = {
      // 100 calls fire groups 0..2; 200..300 gives 101 calls, ticks 101..201.
      {"Boss2SprayB",
       3,
       Boss2SprayBVolley,
       900,
       {{30, 0},
        {60, 1},
        {90, 2},
        {219, 3},
        {249, 4},
        {279, 5},
        {708, 6},
        {738, 7},
        {768, 8},
        {798, 9},
        {868, 0},
        {898, 1}}},
      // Two calls a frame from 500 to 600: the tick runs two a frame there.
      {"Boss3SprayB",
       4,
       Boss3SprayBVolley,
       700,
       {{429, 0}, {459, 1}, {489, 2}, {509, 3}, {524, 4}, {539, 5}, {554, 6}, {569, 7}, {584, 8}, {599, 9}, {678, 0}}},
      {"Boss3SprayD", 4, Boss3SprayDVolley, 1100, {{379, 0}, {978, 1}, {1058, 2}}},
      // Boss8 by its hit points, walked upward here; step 20.
      {"Boss8SprayA", 9, Boss8SprayAVolley, 100, {{79, 0}, {99, 1}}},
  };
  for (const Case& c : cases) {
    const SprayEmitter& e = FindEmitter(SprayEmitters, c.emitter);
    std::vector<std::pair<int, int>> beats;
    for (int counter = 1; counter <= c.lastCounter; ++counter) {
      RunSceneAttackCalls(c.scene, static_cast<float>(counter), {c.volley});
      for (int g = 0; g < 10; ++g) {
        int armed = 0;
        for (int k = 0; k < 5; ++k) armed += e.table[5 * g + k].active;
        if (armed > 0) {
          EXPECT_EQ(armed, 5) << c.emitter << " at " << counter;
          beats.push_back({counter, g});
        }
      }
      for (int i = 0; i < SpraySlots; ++i) ParkRecord(e.table[i]);
    }
    EXPECT_EQ(beats, c.beats) << c.emitter;
  }
}

// Where two of an emitter's windows meet or overlap, the scene's frame calls
// its Volley twice and the tick takes two steps.
TEST_F(SprayTest, TheSceneCallsTwiceWhereWindowsMeetOrOverlap) {
  struct Case {
    const char* emitter;
    int scene;
    StageCall volley;
    float value;
    int ticks;
  };
  const Case cases[] = {
      {"Boss3SprayB", 4, Boss3SprayBVolley, 499, 1}, {"Boss3SprayB", 4, Boss3SprayBVolley, 500, 2},
      {"Boss3SprayB", 4, Boss3SprayBVolley, 600, 2}, {"Boss3SprayB", 4, Boss3SprayBVolley, 601, 1},
      {"Boss7SprayB", 8, Boss7SprayBVolley, 699, 1}, {"Boss7SprayB", 8, Boss7SprayBVolley, 700, 2},
      {"Boss7SprayB", 8, Boss7SprayBVolley, 701, 1}, {"Boss8SprayD", 9, Boss8SprayDVolley, 880, 1},
      {"Boss8SprayD", 9, Boss8SprayDVolley, 881, 0},
  };
  for (const Case& c : cases) {
    const SprayEmitter& e = FindEmitter(SprayEmitters, c.emitter);
    const int32_t before = e.table[0].tick;
    RunSceneAttackCalls(c.scene, c.value, {c.volley});
    EXPECT_EQ(e.table[0].tick - before, c.ticks) << c.emitter << " " << c.value;
  }
}

// Boss1's stage moves and draws Boss1SprayA but never fires any of Boss1's
// three sprays, over the whole run of its attack counter.
TEST_F(SprayTest, Boss1SpraysAreNeverCalledToFire) {
  for (int counter = 0; counter <= 1551; ++counter)
    RunSceneAttackCalls(2, static_cast<float>(counter), {Boss1SprayAVolley, Boss1SprayBVolley, Boss1SprayCVolley});
  for (const char* name : {"Boss1SprayA", "Boss1SprayB", "Boss1SprayC"})
    EXPECT_EQ(FindEmitter(SprayEmitters, name).table[0].tick, 0) << name;
}

}  // namespace
