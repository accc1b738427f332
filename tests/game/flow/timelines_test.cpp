#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/bosses/boss1_emitters.h"
#include "game/enemies/shot_sets.h"
#include "game/enemies/squads.h"
#include "game/enemies/lone_enemies.h"
#include "game/flow/timelines.h"

namespace {

std::vector<StageCall> EnemyTrace(int scene, float clock) {
  std::vector<StageCall> trace;
  VisitEnemyGroupCalls(StageContentOfScene(scene), clock, [&](StageCall c) { trace.push_back(c); });
  return trace;
}

std::vector<StageCall> AttackTrace(int scene, float value) {
  std::vector<StageCall> trace;
  VisitAttackCalls(StageContentOfScene(scene), value, [&](StageCall c) { trace.push_back(c); });
  return trace;
}

int Count(const std::vector<StageCall>& trace, StageCall call) {
  return static_cast<int>(std::count(trace.begin(), trace.end(), call));
}

// A timeline of one group and two attack windows whose calls count themselves.
int Hits[4];
template <int N>
void Counting(int) {
  ++Hits[N];
}
constexpr EnemyGroup FixtureGroups[] = {{{Counting<0>}, {{{60, 200, {Counting<1>}}, {100, 150, {Counting<1>}}}}}};
constexpr AttackWindow FixtureAttacks[] = {{100, 300, {Counting<2>}}, {300, 400, {Counting<2>, Counting<3>}}};
constexpr StageContent Fixture{FixtureGroups, FixtureAttacks, {}, {}};

TEST(StageTimelineTest, ClockWindowsAreOpenAndRunInEveryFrameInside) {
  struct Case {
    float clock;
    int everyFrame, windowCalls;
  } cases[] = {
      {60.0f, 1, 0},    {60.0625f, 1, 1}, {100.0f, 1, 1}, {125.0f, 1, 2},
      {199.9375f, 1, 1}, {200.0f, 1, 0},  {0.0f, 1, 0},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(Hits), std::end(Hits), 0);
    RunEnemyGroups(Fixture, c.clock);
    EXPECT_EQ(Hits[0], c.everyFrame) << c.clock;
    EXPECT_EQ(Hits[1], c.windowCalls) << c.clock;
  }
}

TEST(StageTimelineTest, AttackWindowsAreClosedAndOverlapsFireTogether) {
  struct Case {
    float counter;
    int first, second;
  } cases[] = {{99, 0, 0}, {100, 1, 0}, {300, 2, 1}, {400, 1, 1}, {401, 0, 0}};
  for (const Case& c : cases) {
    std::fill(std::begin(Hits), std::end(Hits), 0);
    RunAttackWindows(Fixture, c.counter);
    EXPECT_EQ(Hits[2], c.first) << c.counter;
    EXPECT_EQ(Hits[3], c.second) << c.counter;
  }
}

TEST(StageTimelineTest, KindsMovedMoreThanOncePerFrame) {
  struct Case {
    const char* what;
    int scene;
    float clock;
    StageCall move;
    int calls;
  } cases[] = {
      {"scene 2 Zak10 always twice", 2, 100, Zak10Move, 2},
      {"scene 2 Zak7Slow thrice inside (960, 1000)", 2, 970, Zak7SlowMove, 3},
      {"scene 2 Zak7Slow once at 1000", 2, 1000, Zak7SlowMove, 1},
      {"scene 3 Zak10 three times", 3, 10, Zak10Move, 3},
      {"scene 3 Zak9 twice inside (200, 300)", 3, 250, Zak9Move, 2},
      {"scene 3 Zak9 once outside", 3, 300, Zak9Move, 1},
      {"scene 7 Zak15 twice from 500", 7, 600, Zak15Move, 2},
      {"scene 7 Zak15 once before 500", 7, 450, Zak15Move, 1},
      {"scene 7 Zak15 shot set moved inside (500, 800)", 7, 600, Zak15Shot1Move, 1},
      {"scene 8 Zak7Fast twice", 8, 10, Zak7FastMove, 2},
      {"scene 8 Zak10 three times", 8, 10, Zak10Move, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Count(EnemyTrace(c.scene, c.clock), c.move), c.calls) << c.what;
}

TEST(StageTimelineTest, WindowsSelectTheirShotSets) {
  // Scene 4: Zak6L's first set with Zak6R's third in (150, 220), both first sets in (750, 890).
  const auto early = EnemyTrace(4, 200), late = EnemyTrace(4, 800);
  EXPECT_EQ(Count(early, Zak6RShot3Fire), 1);
  EXPECT_EQ(Count(early, Zak6RShot1Fire), 0);
  EXPECT_EQ(Count(late, Zak6RShot1Fire), 1);
  // Scene 4: only Zak50R enters between 60 and 80.
  const auto entry = EnemyTrace(4, 70);
  EXPECT_EQ(Count(entry, NoArg<Zak50RSpawn>), 1);
  EXPECT_EQ(Count(entry, NoArg<Zak50LSpawn>), 0);
}

TEST(StageTimelineTest, AttackSchedules) {
  struct Case {
    const char* what;
    int scene;
    float value;
    StageCall call;
    int calls;
  } cases[] = {
      {"scene 2 shared bound 100 fires FanA", 2, 100, Boss1FanAVolley, 1},
      {"scene 2 shared bound 100 fires FanB", 2, 100, Boss1FanBVolley, 1},
      {"scene 2 gap 1150 fires nothing", 2, 1150, Boss1FanAVolley, 0},
      {"scene 4 [400,600] and [500,700] both hold 550", 4, 550, Boss3SprayBVolley, 2},
      {"scene 5 rings moved again in [150, 200]", 5, 175, Boss4RingAMove, 1},
      {"scene 5 rings not moved again at 201", 5, 201, Boss4RingAMove, 0},
      {"scene 9 at 880 hit points SprayD runs", 9, 880, Boss8SprayDVolley, 1},
      {"scene 9 at 880 hit points SprayB runs", 9, 880, Boss8SprayBVolley, 1},
      {"scene 9 at 30 SprayD still runs", 9, 30, Boss8SprayDVolley, 1},
      {"scene 9 at 29 nothing", 9, 29, Boss8SprayBVolley, 0},
      {"scene 9 undamaged fires nothing", 9, 1000, Boss8SprayBVolley, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Count(AttackTrace(c.scene, c.value), c.call), c.calls) << c.what;
  EXPECT_TRUE(AttackTrace(9, 29).empty());
  EXPECT_TRUE(AttackTrace(9, 1000).empty());
}

}  // namespace
