/*
 * Checks the stage timeline tables: which routines each scene's enemy groups and boss attack
 * windows call at a given StageClock, attack counter or hit-point value. The real tables are not
 * run. EnemyTrace and AttackTrace visit their calls and collect them into a vector, and each test
 * checks either how often one routine appears or the exact order of calls. A small fixture
 * timeline made of self-counting functions checks the window bounds directly through
 * RunEnemyGroups and RunAttackWindows. Clock windows exclude both ends, while attack windows
 * include both ends. Scene numbers are the ones passed to StageContentOfScene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/bosses/boss1_emitters.h"
#include "game/enemies/shot_sets.h"
#include "game/enemies/straight_shots.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/squads.h"
#include "game/enemies/lone_enemies.h"
#include "game/flow/timelines.h"

namespace {

// Collects, in visit order, every routine the scene's enemy groups would call at that clock,
// without calling any of them.
std::vector<StageCall> EnemyTrace(int scene, float clock) {
  std::vector<StageCall> trace;
  VisitEnemyGroupCalls(StageContentOfScene(scene), clock, [&](StageCall c) { trace.push_back(c); });
  return trace;
}

// Does the same for the attack windows. Value is the attack counter or, for scene 9, the boss's
// hit points.
std::vector<StageCall> AttackTrace(int scene, float value) {
  std::vector<StageCall> trace;
  VisitAttackCalls(StageContentOfScene(scene), value, [&](StageCall c) { trace.push_back(c); });
  return trace;
}

// Counts every occurrence, so a routine listed in two windows that both hold the value counts as
// 2.
int Count(const std::vector<StageCall>& trace, StageCall call) {
  return static_cast<int>(std::count(trace.begin(), trace.end(), call));
}

// How often one routine is called at one StageClock (enemy tables) or one
// attack counter / hit-point value (attack tables).
struct CallCount {
  const char* what;
  int scene;
  float at;
  StageCall call;
  // The expected number of occurrences in the trace, where 0 means the routine is absent.
  int calls;
};

// The whole attack trace at one value, in call order.
struct AttackSequence {
  int scene;
  float value;
  std::vector<StageCall> calls;
};

// How often a routine appears in any window of the stage, and in its shot sets.
int InAnyWindow(int scene, StageCall call) {
  // Looks through every window of every group regardless of the clock. Adding the bool from c ==
  // call counts 1 for each match.
  int n = 0;
  for (const EnemyGroup& g : StageContentOfScene(scene).groups)
    for (const ClockWindow& w : g.windows) VisitCalls(w.calls, [&](StageCall c) { n += c == call; });
  return n;
}
int InShotSets(int scene, StageCall call) {
  const auto sets = StageContentOfScene(scene).shotSets;
  return static_cast<int>(std::count(sets.begin(), sets.end(), call));
}

// A timeline of one group and two attack windows whose calls count themselves.
int Hits[4];
template <int N>
void Counting(int) {
  ++Hits[N];
}
// One group with an every-frame call and two clock windows, (60, 200) and (100, 150), that both
// call Counting<1>.
constexpr EnemyGroup FixtureGroups[] = {{{Counting<0>}, {{{60, 200, {Counting<1>}}, {100, 150, {Counting<1>}}}}}};
// The windows share the bound 300, where both of them fire.
constexpr AttackWindow FixtureAttacks[] = {{100, 300, {Counting<2>}}, {300, 400, {Counting<2>, Counting<3>}}};
constexpr StageContent Fixture{FixtureGroups, FixtureAttacks, {}, {}};

TEST(StageTimelineTest, ClockWindowsAreOpenAndRunInEveryFrameInside) {
  struct Case {
    float clock;
    int everyFrame, windowCalls;
  } cases[] = {
      {60.0f, 1, 0}, {60.0625f, 1, 1}, {100.0f, 1, 1}, {125.0f, 1, 2}, {199.9375f, 1, 1}, {200.0f, 1, 0}, {0.0f, 1, 0},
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

// A routine's count adds up every entry in the trace that lists it. For example, scene 2 has
// Zak7Slow three times at 970 but once at exactly 960 and once at 1000, because the window
// excludes its ends.
TEST(StageTimelineTest, KindsMovedMoreThanOncePerFrame) {
  const CallCount cases[] = {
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
      {"scene 2 Zak7Slow once at exactly 960", 2, 960, Zak7SlowMove, 1},
      {"scene 7 Zak15 once at exactly 500", 7, 500, Zak15Move, 1},
      {"scene 7 Zak15 twice just below 800", 7, 799.9375f, Zak15Move, 2},
      {"scene 7 Zak15 once at exactly 800", 7, 800, Zak15Move, 1},
      {"scene 7 Zak15 first set not moved again at 500", 7, 500, Zak15Shot1Move, 0},
      {"scene 7 Zak15 second set moved inside (500, 800)", 7, 600, Zak15Shot2Move, 1},
      {"scene 7 Zak15 third set moved inside (500, 800)", 7, 600, Zak15Shot3Move, 1},
      {"scene 7 Zak15 third set not moved again before 500", 7, 450, Zak15Shot3Move, 0},
      {"scene 8 Zak7Slow twice", 8, 10, Zak7SlowMove, 2},
      {"scene 8 Zak7Fast twice inside its window too", 8, 700, Zak7FastMove, 2},
  };
  for (const CallCount& c : cases) EXPECT_EQ(Count(EnemyTrace(c.scene, c.at), c.call), c.calls) << c.what;
  // The extra moves of Zak15's sets add to their one Move of the shot-set step.
  EXPECT_EQ(InShotSets(7, Zak15Shot1Move), 1);
}

TEST(StageTimelineTest, SpawnAndFireWindowsOfTheStages) {
  // The open ends are probed 1/16 beyond each bound, as at 60.0625 and 199.9375, and checked as
  // absent at the bound itself. A scene may call a kind's Move with no spawn ever scheduled, as
  // scene 6 does at clock 0.
  const CallCount cases[] = {
      {"scene 2 Zak3 not at exactly 60", 2, 60, Zak3Spawn, 0},
      {"scene 2 Zak3 just above 60", 2, 60.0625f, Zak3Spawn, 1},
      {"scene 2 Zak3 just below 200", 2, 199.9375f, Zak3Spawn, 1},
      {"scene 2 Zak3 not at exactly 200", 2, 200, Zak3Spawn, 0},
      {"scene 2 Zak10 refilled from just above 190", 2, 190.0625f, Zak10Spawn, 1},
      {"scene 2 Zak10 refilled up to just below 240", 2, 239.9375f, Zak10Spawn, 1},
      {"scene 2 Zak10 not at exactly 240", 2, 240, Zak10Spawn, 0},
      {"scene 4 Zak50L not before 900", 4, 900, NoArg<Zak50LSpawn>, 0},
      {"scene 4 Zak50L joins inside (900, 940)", 4, 920, NoArg<Zak50LSpawn>, 1},
      {"scene 4 Zak50R with it", 4, 920, NoArg<Zak50RSpawn>, 1},
      {"scene 5 Zak13L second set", 5, 380, Zak13LShot2Fire, 1},
      {"scene 5 Zak13L third set", 5, 380, Zak13LShot3Fire, 1},
      {"scene 5 Zak13R second set in its second window", 5, 950, Zak13RShot2Fire, 1},
      {"scene 5 Zak13R third set in its second window", 5, 950, Zak13RShot3Fire, 1},
      {"scene 6 Zak51 moved though never spawned", 6, 0, NoArg<Zak51Move>, 1},
      {"scene 6 Zak52Fall fan not at exactly 640", 6, 640, Zak52FallFanVolley, 0},
      {"scene 6 Zak52Fall fan just above 640", 6, 640.0625f, Zak52FallFanVolley, 1},
      {"scene 6 Zak52Fall fan just below 900", 6, 899.9375f, Zak52FallFanVolley, 1},
      {"scene 6 Zak52Fall fan not at exactly 900", 6, 900, Zak52FallFanVolley, 0},
      {"scene 8 Zak21 first set in (820, 900)", 8, 850, Zak21Shot1Fire, 1},
      {"scene 8 Zak21 no second set in (820, 900)", 8, 850, Zak21Shot2Fire, 0},
      {"scene 8 Zak21 no third set in (820, 900)", 8, 850, Zak21Shot3Fire, 0},
      {"scene 8 Zak21 fourth set in (820, 900)", 8, 850, Zak21Shot4Fire, 1},
      {"scene 8 Zak21 fifth set in (820, 900)", 8, 850, Zak21Shot5Fire, 1},
      {"scene 8 Zak21 no first set in (1100, 1310)", 8, 1200, Zak21Shot1Fire, 0},
      {"scene 8 Zak21 second set in (1100, 1310)", 8, 1200, Zak21Shot2Fire, 1},
      {"scene 8 Zak21 third set in (1100, 1310)", 8, 1200, Zak21Shot3Fire, 1},
      {"scene 8 Zak21 fifth set in (1100, 1310)", 8, 1200, Zak21Shot5Fire, 1},
      {"scene 8 Zak22 first set in (820, 900)", 8, 850, Zak22Shot1Fire, 1},
      {"scene 8 Zak22 no second set in (820, 900)", 8, 850, Zak22Shot2Fire, 0},
      {"scene 8 Zak22 no first set in (1100, 1310)", 8, 1200, Zak22Shot1Fire, 0},
      {"scene 8 Zak22 fourth set in (1100, 1310)", 8, 1200, Zak22Shot4Fire, 1},
  };
  for (const CallCount& c : cases) EXPECT_EQ(Count(EnemyTrace(c.scene, c.at), c.call), c.calls) << c.what;
}

TEST(StageTimelineTest, RoutinesAStageNeverCalls) {
  struct Case {
    const char* what;
    int scene;
    StageCall call;
    int inWindows, inShotSets;
  } cases[] = {
      {"scene 6 never spawns Zak51", 6, NoArg<Zak51Spawn>, 0, 0},
      {"scene 6 moves Zak51's fan", 6, Zak51Fan1Move, 0, 1},
      {"scene 5 never fires Zak13L's first set", 5, Zak13LShot1Fire, 0, 0},
      {"scene 5 never moves Zak13L's first set", 5, Zak13LShot1Move, 0, 0},
      {"scene 5 never fires Zak13R's first set", 5, Zak13RShot1Fire, 0, 0},
      {"scene 5 never moves Zak13R's first set", 5, Zak13RShot1Move, 0, 0},
      {"scene 5 moves Zak13L's second set", 5, Zak13LShot2Move, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InAnyWindow(c.scene, c.call), c.inWindows) << c.what;
    EXPECT_EQ(InShotSets(c.scene, c.call), c.inShotSets) << c.what;
  }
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
  // The attack bounds hold at both ends. For example, scene 5 rings move again from 150 to 200 but
  // not at 149 or 201, and scene 7 drops re-arm over [0, 200] and [280, 380]. Scene 4 counts 2 at
  // 550 because two windows hold it. For scene 9 the value is hit points, so both the undamaged
  // 1000 and 29 fire nothing.
  const CallCount cases[] = {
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
      {"scene 5 rings moved again from 150", 5, 150, Boss4RingBMove, 1},
      {"scene 5 rings moved again up to 200", 5, 200, Boss4RingAMove, 1},
      {"scene 5 rings not moved again at 149", 5, 149, Boss4RingBMove, 0},
      {"scene 5 rings moved again from 500", 5, 500, Boss4RingAMove, 1},
      {"scene 5 rings moved again up to 550", 5, 550, Boss4RingBMove, 1},
      {"scene 5 rings not moved again at 551", 5, 551, Boss4RingAMove, 0},
      {"scene 5 rings moved again from 700", 5, 700, Boss4RingBMove, 1},
      {"scene 5 rings moved again up to 750", 5, 750, Boss4RingAMove, 1},
      {"scene 5 rings not moved again at 751", 5, 751, Boss4RingBMove, 0},
      {"scene 7 drops re-armed at 0", 7, 0, Boss6DropAFire, 1},
      {"scene 7 drops re-armed up to 200", 7, 200, Boss6DropIFire, 1},
      {"scene 7 drops not re-armed at 201", 7, 201, Boss6DropAFire, 0},
      {"scene 7 drops not re-armed at 279", 7, 279, Boss6DropIFire, 0},
      {"scene 7 drops re-armed from 280", 7, 280, Boss6DropEFire, 1},
      {"scene 7 drops re-armed up to 380", 7, 380, Boss6DropAFire, 1},
      {"scene 7 drops not re-armed at 381", 7, 381, Boss6DropIFire, 0},
  };
  for (const CallCount& c : cases) EXPECT_EQ(Count(AttackTrace(c.scene, c.at), c.call), c.calls) << c.what;
  // An empty trace means no routine at all runs at these scene 9 values, not just the ones checked
  // above.
  EXPECT_TRUE(AttackTrace(9, 29).empty());
  EXPECT_TRUE(AttackTrace(9, 1000).empty());
}

TEST(StageTimelineTest, AttackTracesAtSharedBoundsAndInTheGaps) {
  // Vector equality also checks order. At the shared bound 100 FanA comes before FanB, while at
  // 300 the order is reversed. The gap values 1101, 1199 and 1551 in scene 2 give nothing. In
  // scene 9, 30 still fires while 29.5 does not, so the low bound holds for fractional values as
  // well.
  const AttackSequence cases[] = {
      {2, 19, {}},
      {2, 100, {Boss1FanAVolley, Boss1FanBVolley}},
      {2, 300, {Boss1FanBVolley, Boss1FanAVolley}},
      {2, 400, {Boss1FanAVolley, Boss1FanBVolley}},
      {2, 600, {Boss1FanBVolley, Boss1TrioAVolley, Boss1TrioBVolley}},
      {2, 800, {Boss1TrioAVolley, Boss1TrioBVolley, Boss1AimedVolley, Boss1FanAVolley}},
      {2, 900, {Boss1AimedVolley, Boss1FanAVolley, Boss1TrioAVolley, Boss1TrioBVolley}},
      {2, 1100, {Boss1TrioAVolley, Boss1TrioBVolley}},
      {2, 1101, {}},
      {2, 1199, {}},
      {2, 1551, {}},
      {6, 851, {}},
      {6, 859, {}},
      {8, 1121, {}},
      {8, 1127, {}},
      {9, 951, {}},
      {9, 950, {Boss8SprayBVolley, Boss8SprayCVolley}},
      {9,
       880,
       {Boss8SprayDVolley, Boss8SprayEVolley, Boss8SprayBVolley, Boss8SprayCVolley, Boss8SprayAVolley,
        Boss8RingVolley}},
      {9, 30, {Boss8SprayDVolley, Boss8SprayEVolley, Boss8SprayBVolley, Boss8SprayCVolley}},
      {9, 29.5f, {}},
  };
  for (const AttackSequence& c : cases)
    EXPECT_EQ(AttackTrace(c.scene, c.value), c.calls) << "scene " << c.scene << " at " << c.value;
}

}  // namespace
