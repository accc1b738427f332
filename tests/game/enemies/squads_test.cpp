// The squad enemy kinds: entry draws, move rules, leave boxes, steering,
// explosions, hits, lock markers and the reset.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/enemies/squad_shot_fixture.h"

namespace {

// Every slot as the program starts, before anything has run.
struct StartSlot {
  std::string kind;
  int slot;
  EnemySlot value;
};
// Copies each kind's table slot by slot, in SquadKinds order.
std::vector<StartSlot> SnapshotSlots() {
  std::vector<StartSlot> out;
  for (const SquadKind* k : SquadKinds)
    for (int i = 0; i < k->slots; ++i) out.push_back({k->name, i, k->table[i]});
  return out;
}
// Built while this file's globals are initialized, before any test's SetUp resets the tables.
const std::vector<StartSlot> kAtStart = SnapshotSlots();

// Zak9 and Zak12 park above the screen at y -500; every other kind parks at 500.
float ParkYOf(const std::string& kind) { return (kind == "Zak9" || kind == "Zak12") ? -500.0f : 500.0f; }

TEST(SquadStart, EverySlotIsFreeAndParkedBeforeTheFirstReset) {
  // Twenty kinds with three slots each and two kinds with two slots each make 64 slots.
  ASSERT_EQ(kAtStart.size(), 20u * 3u + 2u * 2u);
  for (const StartSlot& s : kAtStart) {
    SCOPED_TRACE(s.kind + " slot " + std::to_string(s.slot));
    EXPECT_EQ(s.value.active, 0);
    EXPECT_EQ(s.value.exploding, 0);
    EXPECT_EQ(s.value.x, -500.0f);
    EXPECT_EQ(s.value.y, ParkYOf(s.kind));
  }
}

using SquadTest = SquadShotTest;

// The frame counters the reset leaves; it clears every other field.
struct KeptFrames {
  const char* kind;
  bool explosionFrame, animFrame;
};
// Zak6L and Zak6R keep both counters; the four kinds after them keep only animFrame.
constexpr KeptFrames kKeptByReset[] = {
    {"Zak6L", true, true},  {"Zak6R", true, true},     {"Zak1L", false, true},
    {"Zak1R", false, true}, {"Zak7Fast", false, true}, {"Zak7Slow", false, true},
};

TEST_F(SquadTest, ResetFreesAndParksEverySlot) {
  for (const SquadKind* k : SquadKinds)
    for (int i = 0; i < k->slots; ++i) {
      EnemySlot& s = k->table[i];
      // Every field is set to a nonzero value, so any field the reset clears shows up as a change.
      s = {.explosionLoop = 2,
           .explosionFrame = 3,
           .animFrame = 7,
           .phaseCount = 4,
           .hitCount = 5,
           .x = 250,
           .y = 250,
           .vx = 5,
           .vy = 6,
           .hitGuard = 1,
           .active = 1,
           .exploding = 1};
    }
  // RandValues reseeds with 99 after drawing, so if the reset draws nothing, the next value equals
  // next[0].
  const std::vector<int> next = RandValues(99, 1);
  ResetSquadKinds();
  EXPECT_EQ(varnosk::RandomNext(), next[0]) << "parking the kinds draws no random value";
  for (const SquadKind* k : SquadKinds)
    for (int i = 0; i < k->slots; ++i) {
      SCOPED_TRACE(std::string(k->name) + " slot " + std::to_string(i));
      const EnemySlot& s = k->table[i];
      EXPECT_EQ(s.active, 0);
      EXPECT_EQ(s.exploding, 0);
      EXPECT_EQ(s.explosionLoop, 0);
      EXPECT_EQ(s.hitGuard, 0);
      EXPECT_EQ(s.vx, 0.0f);
      EXPECT_EQ(s.vy, 0.0f);
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, ParkYOf(k->name));
      EXPECT_EQ(s.phaseCount, 0);
      EXPECT_EQ(s.hitCount, 0);
      // A kind that is not listed in kKeptByReset must have both counters cleared.
      KeptFrames kept{k->name, false, false};
      for (const KeptFrames& c : kKeptByReset)
        if (std::string(c.kind) == k->name) kept = c;
      // 3 and 7 are the values written above.
      EXPECT_EQ(s.explosionFrame, kept.explosionFrame ? 3 : 0);
      EXPECT_EQ(s.animFrame, kept.animFrame ? 7 : 0);
    }
}

// One field of an entry rule: fixed, random (base + rand() % range), negated
// random, or left as it was.
struct Field {
  char how;  // 'f', 'r', 'n', '-'
  // The fixed value, or the lowest value of a random field.
  float base;
  // The random spread: the value is base + rand() % range, so R(130, 310) gives 130 to 439.
  int range;
};
constexpr Field F(float v) { return {'f', v, 0}; }
constexpr Field R(float base, int range) { return {'r', base, range}; }
constexpr Field N(float base, int range) { return {'n', base, range}; }
constexpr Field Kept{'-', 0, 0};

struct EntryCase {
  const char* kind;
  Field x, y, vx, vy;
};
// Fields are listed in the order x, y, vx, vy; for Zak10 a random value of 400 gives x = 130 + 400
// % 310 = 220.
const EntryCase kEntries[] = {
    {"Zak10", R(130, 310), F(-80), Kept, R(80, 60)},         {"Zak3", R(100, 360), F(480), Kept, N(100, 80)},
    {"Zak4", R(100, 340), F(480), Kept, N(130, 100)},        {"Zak1L", F(140), F(-60), R(0, 10), R(60, 90)},
    {"Zak1R", F(440), F(-60), R(0, 10), R(60, 90)},          {"Zak2", R(130, 300), F(-80), R(0, 10), R(180, 60)},
    {"Zak7Fast", R(130, 300), F(-80), R(0, 10), R(200, 80)}, {"Zak7Slow", R(130, 300), F(-80), R(0, 10), R(40, 80)},
    {"Zak9", R(100, 360), F(-80), R(0, 10), R(50, 60)},      {"Zak6L", F(10), R(0, 100), R(30, 100), R(30, 100)},
    {"Zak6R", F(540), R(0, 100), R(30, 100), R(30, 100)},    {"Zak12", R(80, 400), F(-100), R(50, 50), R(52, 68)},
    {"Zak13L", F(10), R(0, 200), R(50, 50), R(50, 60)},      {"Zak13R", F(540), R(0, 200), R(50, 50), R(50, 60)},
    {"Zak15", R(100, 380), F(-80), R(50, 50), R(50, 70)},    {"Zak16", R(100, 340), F(-60), R(50, 50), R(52, 70)},
    {"Zak52DiagL", F(-100), F(-160), R(100, 80), R(80, 80)}, {"Zak52DiagR", F(540), F(-160), R(100, 80), R(80, 80)},
    {"Zak21", F(10), F(-90), R(60, 70), R(70, 70)},          {"Zak22", F(540), F(-90), R(60, 70), R(70, 70)},
    {"Zak23", F(10), F(480), R(60, 60), R(70, 60)},          {"Zak24", F(540), F(480), R(60, 60), R(70, 60)},
};

TEST_F(SquadTest, SpawnDrawsEachKindsRandomValuesInFieldOrderSlotBySlot) {
  ASSERT_EQ(std::size(kEntries), static_cast<size_t>(SquadKindCount));
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    ResetSquadKinds();
    // A sentinel speed lets a Kept field be told apart from one that Spawn cleared.
    constexpr float kSentinel = 7.5f;
    for (int i = 0; i < k.slots; ++i) k.table[i].vx = k.table[i].vy = kSentinel;
    // Sixteen values cover the most a kind can draw here: three slots with four random fields each
    // is twelve.
    const std::vector<int> r = RandValues(1234, 16);
    k.spawn(0);
    int next = 0;
    auto expected = [&](const Field& f, float before) {
      switch (f.how) {
        case 'f': return f.base;
        // Each random field takes the next value, so the four checks below, run in field order,
        // fix the draw order: for Zak1L, slot 0 uses r[0] for vx and r[1] for vy, and slot 1 uses
        // r[2] and r[3].
        case 'r': return static_cast<float>(static_cast<int>(f.base) + r[next++] % f.range);
        case 'n': return -static_cast<float>(static_cast<int>(f.base) + r[next++] % f.range);
        default: return before;
      }
    };
    for (int i = 0; i < k.slots; ++i) {
      const EnemySlot& s = k.table[i];
      EXPECT_EQ(s.x, expected(c.x, 0)) << "slot " << i;
      EXPECT_EQ(s.y, expected(c.y, 0)) << "slot " << i;
      EXPECT_EQ(s.vx, expected(c.vx, kSentinel)) << "slot " << i;
      EXPECT_EQ(s.vy, expected(c.vy, kSentinel)) << "slot " << i;
      EXPECT_EQ(s.active, 1);
    }
    // The value after the last one used must still be unread, which proves Spawn drew nothing
    // extra.
    EXPECT_EQ(varnosk::RandomNext(), r[next]) << "Spawn draws no more values than its rule has";
  }
}

TEST_F(SquadTest, SpawnFillsOnlyFreeSlotsKeepsTheLoopCountAndClearsTheGuard) {
  // The first Spawn fills every Zak10 slot; the second finds none free.
  Zak10Spawn(0);
  const EnemySlot slot0 = Zak10Table[0], slot2 = Zak10Table[2];
  Zak10Spawn(0);
  EXPECT_EQ(Zak10Table[0].x, slot0.x) << "a full table is left alone";
  // Frees slot 1 (active stays 0) and leaves explosion state behind in it.
  Zak10Table[1] = {
      .explosionLoop = 2, .explosionFrame = 5, .animFrame = 9, .x = -500, .y = 500, .hitGuard = 1, .exploding = 1};
  // Zak10 keeps vx, so only x and vy take random values.
  const std::vector<int> r = RandValues(77, 2);
  Zak10Spawn(0);
  const EnemySlot& s = Zak10Table[1];
  EXPECT_EQ(s.x, static_cast<float>(130 + r[0] % 310));
  EXPECT_EQ(s.y, -80.0f);
  EXPECT_EQ(s.vy, static_cast<float>(80 + r[1] % 60));
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.exploding, 0);
  EXPECT_EQ(s.explosionFrame, 0);
  EXPECT_EQ(s.animFrame, 0);
  EXPECT_EQ(s.explosionLoop, 2) << "Spawn leaves the loop count";
  EXPECT_EQ(s.hitGuard, 0) << "a refilled slot starts unguarded";
  EXPECT_EQ(Zak10Table[0].x, slot0.x);
  EXPECT_EQ(Zak10Table[2].x, slot2.x);
}

// How far one Move carries an enemy with vx 16 and vy 32 at dt 1/16.
struct MoveCase {
  const char* kind;
  float dx, dy;
};
// With vy 32 and dt 1/16 one step is 2; Zak52DiagL and Zak52DiagR move x by 2 from vx 16, twice
// the others, and Zak13L and Zak13R move on x only.
const MoveCase kMoves[] = {
    {"Zak10", 0, 2},       {"Zak3", 0, 2},   {"Zak1L", 1, 2},  {"Zak1R", -1, 2},   {"Zak7Slow", 0, 2},
    {"Zak6L", 1, 2},       {"Zak6R", -1, 2}, {"Zak13L", 1, 0}, {"Zak13R", -1, 0},  {"Zak16", 0, 2},
    {"Zak21", 1, 2},       {"Zak22", -1, 2}, {"Zak23", 1, -2}, {"Zak24", -1, -2},  {"Zak52DiagL", 2, 2},
    {"Zak52DiagR", -2, 2}, {"Zak4", 0, 2},   {"Zak2", 1, 2},   {"Zak7Fast", 1, 2}, {"Zak9", 0, 2},
    {"Zak12", 0, 2},       {"Zak15", 0, 2},
};

TEST_F(SquadTest, MoveAppliesEachKindsAxesAndSigns) {
  ASSERT_EQ(std::size(kMoves), static_cast<size_t>(SquadKindCount));
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    PlaceEnemy(k.table[0], 300, 200, 16, 32);
    k.move(0);
    EXPECT_EQ(k.table[0].x, 300 + c.dx);
    EXPECT_EQ(k.table[0].y, 200 + c.dy);
    // Exploding is set by hand, with the speeds left as they were.
    k.table[0].exploding = 1;
    k.move(0);
    // The second Move carries it a second step, to 200 + 2 * dy.
    EXPECT_EQ(k.table[0].y, 200 + 2 * c.dy) << "an exploding enemy that still has speed moves on";
  }
}

// The leave box of each kind; NaN where the kind has no bound on that side.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
struct LeaveCase {
  const char* kind;
  float left, right, top, bottom;
};
const LeaveCase kLeaves[] = {
    {"Zak10", kNone, kNone, kNone, 480},
    {"Zak1L", kNone, kNone, kNone, 480},
    {"Zak1R", kNone, kNone, kNone, 480},
    {"Zak2", kNone, kNone, kNone, 480},
    {"Zak7Fast", kNone, kNone, kNone, 480},
    {"Zak7Slow", kNone, kNone, kNone, 480},
    {"Zak9", kNone, kNone, kNone, 480},
    {"Zak52DiagL", kNone, kNone, kNone, 480},
    {"Zak52DiagR", kNone, kNone, kNone, 480},
    {"Zak3", 20, 540, -100, 480},
    {"Zak4", 0, 540, -120, 480},
    {"Zak6L", 10, 540, kNone, 480},
    {"Zak6R", 10, 540, kNone, 480},
    {"Zak12", 20, kNone, kNone, 480},
    {"Zak15", 20, kNone, kNone, 480},
    {"Zak16", 20, kNone, kNone, 480},
    {"Zak13L", 10, 540, kNone, 480},
    {"Zak13R", 10, 540, kNone, 480},
    {"Zak21", 10, 540, -90, 480},
    {"Zak22", 10, 540, -90, 480},
    {"Zak23", 10, 540, -90, 480},
    {"Zak24", 10, 540, -90, 480},
};

// Probes a box whose comparisons are strict at each of its bounds: on it, one
// inside and one beyond; a NaN bound is absent. outAt(x, y) puts the probe at
// (x, y), runs the step and says whether it was put out; parkedNow checks what
// putting out left behind.
void ExpectStrictBox(float left, float right, float top, float bottom, const std::function<bool(float, float)>& outAt,
                     const std::function<void()>& parkedNow) {
  struct Probe {
    const char* side;
    float bound;
    float outward;  // +1: beyond lies at larger values
    bool onX;
  };
  const Probe probes[] = {
      {"left", left, -1, true}, {"right", right, +1, true}, {"top", top, -1, false}, {"bottom", bottom, +1, false}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.side);
    // x probes are made at y 200 and y probes at x 300, which lie inside every other bound in the
    // tables.
    auto at = [&](float v) { return p.onX ? outAt(v, 200) : outAt(300, v); };
    if (std::isnan(p.bound)) {
      // A missing bound is probed 2000 out, far beyond any bound the tables give.
      EXPECT_FALSE(at(p.outward * 2000)) << "no bound on this side";
      continue;
    }
    // For a bottom bound of 480: 480 stays, 479 stays, and 481 is freed.
    EXPECT_FALSE(at(p.bound)) << "on the bound stays";
    EXPECT_FALSE(at(p.bound - p.outward)) << "inside by one";
    EXPECT_TRUE(at(p.bound + p.outward)) << "beyond by one";
    // Runs right after the probe that was put out.
    parkedNow();
  }
}

TEST_F(SquadTest, LeaveBoxesFreeOnlyStrictlyBeyondEachBound) {
  ASSERT_EQ(std::size(kLeaves), static_cast<size_t>(SquadKindCount));
  SystemState.FrameDelta = 0.0f;  // the test positions stay where they are put
  for (const LeaveCase& c : kLeaves) {
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    ExpectStrictBox(
        c.left, c.right, c.top, c.bottom,
        [&](float x, float y) {
          PlaceEnemy(k.table[0], x, y);
          k.move(0);
          // A slot that was put out reads active 0.
          return k.table[0].active == 0;
        },
        [&] {
          EXPECT_EQ(k.table[0].x, -500.0f);
          // Leaving parks every kind at y 500, Zak9 and Zak12 too, though the reset parks those
          // two at -500.
          EXPECT_EQ(k.table[0].y, 500.0f);
        });
  }
}

TEST_F(SquadTest, SteeringKindsTurnTowardPlayerXAfterTheirMove) {
  struct Case {
    const char* kind;
    float steer;  // 0: the kind keeps its vx
  };
  // Zak2 steers at 50 and Zak7Fast at 55; Zak1L does not steer.
  for (const Case& c : {Case{"Zak2", 50}, Case{"Zak7Fast", 55}, Case{"Zak1L", 0}}) {
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    GameState.PlayerX = 290.0f;
    for (float x : {200.0f, 290.0f, 400.0f}) {
      PlaceEnemy(k.table[0], x, 100, 3, 0);
      k.move(0);
      // Move first moves by the old vx: 3 / 16 = 0.1875.
      const float moved = x + 3.0f / 16.0f;
      EXPECT_EQ(k.table[0].x, moved) << "the old vx moves this step";
      float want = 3;
      // From 200 the enemy moves to 200.1875, left of 290, so Zak2 turns to +50; from 400 it turns
      // to -50; 290.1875 is right of 290 as well.
      if (c.steer != 0 && moved > 290.0f) want = -c.steer;
      if (c.steer != 0 && moved < 290.0f) want = c.steer;
      EXPECT_EQ(k.table[0].vx, want) << "from x " << x;
    }
    // Equal left edges after the move leave vx as it was.
    PlaceEnemy(k.table[0], 290.0f - 3.0f / 16.0f, 100, 3, 0);
    k.move(0);
    // Starting at 290 - 0.1875, the move lands exactly on PlayerX, so vx stays 3.
    EXPECT_EQ(k.table[0].vx, 3.0f);
  }
  // Steering runs while the enemy explodes: Draw stops it, a second Move
  // in the frame turns it again and moves it sideways.
  PlaceEnemy(Zak2Table[0], 100, 100, 0, 200);
  Zak2Hit(0);
  // Zak2 stops when its explosion starts, so this Draw zeroes vx.
  Zak2Draw(0);
  EXPECT_EQ(Zak2Table[0].vx, 0.0f);
  // x is still 100, left of 290, so the steer gives +50.
  Zak2Move(0);
  EXPECT_EQ(Zak2Table[0].vx, 50.0f);
  Zak2Move(0);
  // This Move uses vx 50: 100 + 50 / 16 = 103.125.
  EXPECT_EQ(Zak2Table[0].x, 100.0f + 50.0f / 16.0f);
}

// One picture of an explosion: strip, cell size, position at frame 1 for an
// enemy whose truncated position is (200, 100), and the blit in mode 1.
struct Copy {
  // The strip's handle field in SpriteHandleSet.
  int32_t SpriteHandleSet::*strip;
  int cell;
  // Top-left corner on screen for an enemy at truncated (200, 100).
  int x, y;
  // The blit used in mode 1; mode 0 always draws Keyed.
  DrawKind mode1;
};
constexpr auto Z2 = &SpriteHandleSet::ZBAK2;
constexpr auto Z3 = &SpriteHandleSet::ZBAK3;
constexpr auto Z6 = &SpriteHandleSet::ZBAK6;
constexpr DrawKind K = DrawKind::Keyed, A = DrawKind::Add, H = DrawKind::Half;

struct ExplosionCase {
  const char* kind;
  int frames, loops;
  // Whether the first explosion Draw zeroes vx and vy.
  bool stops;
  std::vector<Copy> copies;
};
const ExplosionCase kExplosions[] = {
    {"Zak10",
     10,
     3,
     true,
     {{Z3, 80, 200, 100, A},
      {Z3, 80, 214, 114, H},
      {Z3, 80, 226, 122, A},
      {Z3, 80, 214, 126, K},
      {Z3, 80, 221, 114, A}}},
    {"Zak2", 8, 3, true, {{Z2, 80, 200, 100, A}, {Z6, 40, 215, 115, A}, {Z6, 40, 226, 126, A}, {Z6, 40, 214, 124, A}}},
    {"Zak7Fast",
     8,
     3,
     true,
     {{Z2, 80, 200, 100, A},
      {Z6, 40, 216, 114, A},
      {Z6, 40, 226, 125, A},
      {Z6, 40, 214, 123, A},
      {Z6, 40, 226, 114, A},
      {Z6, 40, 225, 115, A}}},
    {"Zak12",
     8,
     3,
     true,
     {{Z2, 80, 226, 119, K},
      {Z2, 80, 226, 126, H},
      {Z2, 80, 214, 124, A},
      {Z2, 80, 222, 114, H},
      {Z2, 80, 200, 100, A},
      {Z2, 80, 214, 114, A}}},
    {"Zak16",
     8,
     3,
     true,
     {{Z3, 80, 214, 124, K},
      {Z3, 80, 229, 118, K},
      {Z3, 80, 200, 100, A},
      {Z3, 80, 214, 114, A},
      {Z3, 80, 226, 128, A}}},
    {"Zak52DiagL",
     8,
     3,
     false,
     {{Z2, 80, 175, 135, K},
      {Z3, 80, 335, 135, K},
      {Z2, 80, 255, 55, K},
      {Z2, 80, 255, 215, K},
      {Z2, 80, 198, 78, K},
      {Z2, 80, 312, 78, K},
      {Z3, 80, 198, 192, K},
      {Z3, 80, 312, 192, K}}},
    {"Zak52DiagR",
     8,
     3,
     false,
     {{Z2, 80, 175, 135, K},
      {Z3, 80, 335, 135, K},
      {Z2, 80, 255, 55, K},
      {Z2, 80, 255, 215, K},
      {Z2, 80, 198, 78, K},
      {Z2, 80, 312, 78, K},
      {Z2, 80, 198, 192, K},
      {Z3, 80, 312, 192, K}}},
    {"Zak1L", 8, 5, true, {{Z2, 80, 200, 100, A}}},
    {"Zak9", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak13R", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak3", 8, 4, false, {{Z2, 80, 200, 100, A}}},
    {"Zak24", 8, 4, false, {{Z2, 80, 200, 100, A}}},
    {"Zak4", 8, 4, false, {{Z2, 80, 200, 100, A}}},
    {"Zak1R", 8, 5, true, {{Z2, 80, 200, 100, A}}},
    {"Zak7Slow", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak6L", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak6R", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak13L", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak15", 8, 4, true, {{Z2, 80, 200, 100, A}}},
    {"Zak21", 8, 4, false, {{Z2, 80, 200, 100, A}}},
    {"Zak22", 8, 4, false, {{Z2, 80, 200, 100, A}}},
    {"Zak23", 8, 4, false, {{Z2, 80, 200, 100, A}}},
};

TEST_F(SquadTest, ExplosionsDrawTheirCopiesInOrderWithTheModesBlitsAndEndAfterFramesTimesLoops) {
  ASSERT_EQ(std::size(kExplosions), static_cast<size_t>(SquadKindCount));
  for (const ExplosionCase& c : kExplosions) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(std::string(c.kind) + " mode " + std::to_string(mode));
      const SquadKind& k = Kind(c.kind);
      ResetSquadKinds();
      // Truncates to (200, 100), the position the copy table assumes.
      PlaceEnemy(k.table[0], 200.75f, 100.5f, 16, 16);
      k.hit(0);
      // The first explosion draw uses the other mode, which shows the mode is read again at each
      // draw.
      GameState.ExplosionBlendMode = 1 - mode;  // the mode may change mid-explosion
      k.draw(0);
      EXPECT_EQ(k.table[0].vx, c.stops ? 0.0f : 16.0f);
      EXPECT_EQ(k.table[0].vy, c.stops ? 0.0f : 16.0f);
      GameState.ExplosionBlendMode = mode;
      // Only the second draw, frame 1, is compared.
      draws.clear();
      k.draw(0);
      std::vector<DrawCall> strips;
      for (const DrawCall& d : draws)
        if (d.object == SpriteHandles.ZBAK2 || d.object == SpriteHandles.ZBAK3 || d.object == SpriteHandles.ZBAK6)
          strips.push_back(d);
      ASSERT_EQ(strips.size(), c.copies.size());
      for (size_t i = 0; i < strips.size(); ++i) {
        const Copy& want = c.copies[i];
        // The source is the second cell of the strip: with cell 80 the rectangle is (80, 0)-(160,
        // 80).
        const DrawCall expected{mode == 1 ? want.mode1 : DrawKind::Keyed,
                                want.x,
                                want.y,
                                SpriteHandles.*want.strip,
                                want.cell,
                                0,
                                2 * want.cell,
                                want.cell};
        EXPECT_EQ(strips[i], expected) << "copy " << i + 1;
      }
      // Two draws are done already; the cap of 1000 stops a slot that never frees.
      int shown = 2;
      while (k.table[0].active == 1 && shown < 1000) {
        k.draw(0);
        ++shown;
      }
      // For Zak10, 10 frames times 3 loops is 30 draws.
      EXPECT_EQ(shown, c.frames * c.loops);
      const EnemySlot& s = k.table[0];
      EXPECT_EQ(s.exploding, 0);
      EXPECT_EQ(s.explosionLoop, 0);
      EXPECT_EQ(s.explosionFrame, 0);
      // The end of an explosion parks at (-500, 500) whatever kind it is.
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
    }
  }
}

TEST_F(SquadTest, HitMarksExplodingAndPlaysTheSoundASecondHitOnlyReplaysIt) {
  for (const SquadKind* k : SquadKinds) {
    SCOPED_TRACE(k->name);
    ResetSquadKinds();
    plays.clear();
    PlaceEnemy(k->table[0], 200, 100);
    k->hit(0);
    // Two draws move the explosion past its first frame, so a reset frame would show.
    k->draw(0);
    k->draw(0);
    const EnemySlot before = k->table[0];
    k->hit(0);
    EXPECT_EQ(k->table[0].explosionFrame, before.explosionFrame);
    EXPECT_EQ(k->table[0].exploding, 1);
    // Each hit plays TestBomWav once, with -1 as the second argument.
    EXPECT_EQ(plays, (std::vector<PlayCall>{{TestBomWav, -1}, {TestBomWav, -1}}));
  }
}

TEST_F(SquadTest, HitWithASlotOutsideTheTableDoesNothing) {
  for (const SquadKind* k : SquadKinds) {
    SCOPED_TRACE(k->name);
    ResetSquadKinds();
    plays.clear();
    // Negative, one past the end, two past the end and very large slots.
    for (int slot : {-1, k->slots, k->slots + 1, 1 << 30}) k->hit(slot);
    EXPECT_TRUE(plays.empty());
    for (int i = 0; i < k->slots; ++i) EXPECT_EQ(k->table[i].exploding, 0);
  }
}

TEST_F(SquadTest, AKindThatKeepsFlyingCanBeFreedMidExplosionAndKeepsItsLoopCount) {
  // At y -40 moving up at 160, inside Zak3's top bound of -100.
  PlaceEnemy(Zak3Table[0], 200, -40, 0, -160);
  Zak3Hit(0);
  // Eight draws finish one loop of the eight frames, and the loop counter becomes 1.
  for (int i = 0; i < 8; ++i) Zak3Draw(0);
  EXPECT_EQ(Zak3Table[0].explosionLoop, 1);
  // One step takes y from -40 to -200, past -100.
  SystemState.FrameDelta = 1.0f;  // one step carries it past the top bound
  Zak3Move(0);
  EXPECT_EQ(Zak3Table[0].active, 0);
  EXPECT_EQ(Zak3Table[0].exploding, 1) << "Move does not touch the explosion";
  draws.clear();
  Zak3Draw(0);
  // The slot still has exploding set, yet a free lockable slot draws nothing.
  EXPECT_TRUE(DrawsOf(SpriteHandles.ZBAK2).empty()) << "a free lockable slot shows nothing";
  // Spawn clears exploding but keeps the loop counter at 1.
  Zak3Spawn(0);
  EXPECT_EQ(Zak3Table[0].exploding, 0);
  EXPECT_EQ(Zak3Table[0].explosionLoop, 1);
  Zak3Hit(0);
  int shown = 0;
  while (Zak3Table[0].active == 1 && shown < 100) {
    Zak3Draw(0);
    ++shown;
  }
  // Zak3 has 4 loops, so 8 frames times the 3 loops left is 24 draws.
  EXPECT_EQ(shown, 8 * 3) << "the next explosion runs only the loops that are left";
}

TEST_F(SquadTest, Zak10DrawsItsFlameOneCellPerDrawThroughTwentyCells) {
  // Truncates to (200, 100); the flame sits at (+25, -55) from it.
  PlaceEnemy(Zak10Table[0], 200.9f, 100.2f);
  for (int i = 0; i < 21; ++i) Zak10Draw(0);
  std::vector<DrawCall> flames;
  // Only this slot's flames are at x 225; Zak10 also draws its parked slots.
  for (const DrawCall& d : DrawsOf(SpriteHandles.ZFIRE1))
    if (d.x == 225) flames.push_back(d);
  ASSERT_EQ(flames.size(), 21u);
  for (int i = 0; i < 21; ++i) {
    // The 21st draw wraps around to cell 0.
    const int a = i % 20;
    EXPECT_EQ(flames[i], (DrawCall{DrawKind::Keyed, 225, 45, SpriteHandles.ZFIRE1, 20 * a, 0, 20 * a + 20, 70}));
  }
  const std::vector<DrawCall> bodies = DrawsOf(SpriteHandles.SZAK10);
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(bodies[0], (DrawCall{DrawKind::Keyed, 200, 100, SpriteHandles.SZAK10, 0, 0, 70, 80}));
}

TEST_F(SquadTest, LockMarkerFollowsTheEnemyAndIsResetAtTheMomentsItsKindGives) {
  LockMarker& m = LockMarkerTable(LockTarget::Zak3)[0];
  // x 123, y 45, active, so Spawn's reset can be seen.
  m = {123, 45, 1};
  Zak3Spawn(0);
  EXPECT_EQ(m.active, 0) << "Zak3's Spawn resets its markers";
  EXPECT_EQ(m.x, -500);
  EXPECT_EQ(m.y, 500);

  // Truncates to (200, 300); Zak3's marker offset of (10, 20) puts it at (210, 320).
  PlaceEnemy(Zak3Table[0], 200.75f, 300.5f, 0, -160);
  Zak3Draw(0);
  EXPECT_TRUE(DrawsOf(SpriteHandles.ROCK1).empty()) << "an unlocked marker is not drawn";
  m.active = 1;  // the lock scan
  Zak3Draw(0);
  EXPECT_EQ(m.x, 210);
  EXPECT_EQ(m.y, 320);
  // vy -160 at dt 1/16 moves 10 up, to 290.5, so the marker goes to 310.
  Zak3Move(0);
  Zak3Draw(0);
  EXPECT_EQ(m.y, 310) << "the marker rides on the enemy";
  EXPECT_EQ(DrawsOf(SpriteHandles.ROCK1).back(),
            (DrawCall{DrawKind::Keyed, 210, 310, SpriteHandles.ROCK1, 0, 0, 60, 60}));

  Zak3Hit(0);
  Zak3Move(0);
  draws.clear();
  Zak3Draw(0);
  EXPECT_TRUE(DrawsOf(SpriteHandles.ROCK1).empty()) << "an exploding enemy draws no marker";
  EXPECT_EQ(m.y, 310) << "it stays where it was last drawn";
  EXPECT_EQ(m.active, 1);
  // The draw above was the first of Zak3's 8 * 4 = 32 explosion frames.
  for (int i = 1; i < 8 * 4; ++i) Zak3Draw(0);
  EXPECT_EQ(Zak3Table[0].active, 0);
  EXPECT_EQ(m.active, 0) << "the end of the explosion resets it";
  EXPECT_EQ(m.x, -500);

  // A free slot is parked again by every Move, and its marker tested each time.
  m = {200, 200, 1};
  // Move parks the free slot and then tests the marker at x 200 against Zak3's box from 70 to 540.
  Zak3Move(0);
  EXPECT_EQ(m.active, 1) << "inside the marker box";
  m = {69, 200, 1};
  // x 69 is strictly left of 70, so the marker is reset and sent to y 500.
  Zak3Move(0);
  EXPECT_EQ(m.active, 0) << "left of x 70";
  EXPECT_EQ(m.y, 500);
}

// Each kind's sprite and, for the lockable kinds, its marker: offset from the
// truncated position, whether Spawn resets it, and the box that Move tests it
// against when it parks the slot (NaN where the box has no bound).
struct LookCase {
  const char* kind;
  int32_t SpriteHandleSet::*sprite;
  int width, height;
  bool lockable;
  // Marker position relative to the truncated enemy position.
  int markerDx = 0, markerDy = 0;
  bool spawnResets = false;
  // Marker box that Move checks when it parks a free slot.
  float left = kNone, right = kNone, top = kNone, bottom = kNone;
};
const LookCase kLooks[] = {
    {"Zak10", &SpriteHandleSet::SZAK10, 70, 80, false},
    {"Zak3", &SpriteHandleSet::SZAK3, 80, 100, true, 10, 20, true, 70, 540, -70, 480},
    {"Zak4", &SpriteHandleSet::SZAK4, 100, 120, true, 20, 30, true, 70, 540, -70, 480},
    {"Zak1L", &SpriteHandleSet::SZAK1, 60, 60, false},
    {"Zak1R", &SpriteHandleSet::SZAK1, 60, 60, false},
    {"Zak2", &SpriteHandleSet::SZAK2, 80, 80, false},
    {"Zak7Fast", &SpriteHandleSet::SZAK7, 80, 80, false},
    {"Zak7Slow", &SpriteHandleSet::SZAK7, 80, 80, false},
    {"Zak9", &SpriteHandleSet::SZAK9, 80, 80, false},
    {"Zak6L", &SpriteHandleSet::SZAK6, 80, 80, true, 10, 10, false, 30, 540, kNone, kNone},
    {"Zak6R", &SpriteHandleSet::SZAK6, 80, 80, true, 10, 10, false, 30, 540, kNone, kNone},
    {"Zak12", &SpriteHandleSet::SZAK12, 80, 100, false},
    {"Zak13L", &SpriteHandleSet::SZAK13, 80, 60, true, 10, 10, false, 30, 540, kNone, kNone},
    {"Zak13R", &SpriteHandleSet::SZAK13, 80, 60, true, 10, 10, false, 30, 540, kNone, kNone},
    {"Zak15", &SpriteHandleSet::SZAK15, 60, 80, false},
    {"Zak16", &SpriteHandleSet::SZAK16, 100, 60, false},
    {"Zak52DiagL", &SpriteHandleSet::SZAK52, 200, 160, false},
    {"Zak52DiagR", &SpriteHandleSet::SZAK52, 200, 160, false},
    {"Zak21", &SpriteHandleSet::SZAK21, 90, 90, true, 15, 15, true, 70, 540, -70, 480},
    {"Zak22", &SpriteHandleSet::SZAK22, 90, 90, true, 15, 15, true, 70, 540, -70, 480},
    {"Zak23", &SpriteHandleSet::SZAK23, 90, 90, true, 15, 15, true, 70, 540, -70, 480},
    {"Zak24", &SpriteHandleSet::SZAK24, 90, 90, true, 15, 15, true, 70, 540, -70, 480},
};

TEST_F(SquadTest, EachKindDrawsItsOwnSpriteAndOnlyTheLockableOnesSkipAFreeSlot) {
  ASSERT_EQ(std::size(kLooks), static_cast<size_t>(SquadKindCount));
  for (const LookCase& c : kLooks) {
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    ResetSquadKinds();
    draws.clear();
    // Truncates to (200, 100) for the expected rectangle below.
    PlaceEnemy(k.table[0], 200.75f, 100.5f);
    k.draw(0);
    const std::vector<DrawCall> sprites = DrawsOf(SpriteHandles.*c.sprite);
    // The other slots are parked but not exploding, so non-lockable kinds draw them as well.
    ASSERT_EQ(sprites.size(), c.lockable ? 1u : static_cast<size_t>(k.slots))
        << "a lockable kind draws only its active slots, the others every slot not exploding";
    // The source rectangle is the whole sprite, from (0, 0) to its width and height.
    EXPECT_EQ(sprites[0], (DrawCall{DrawKind::Keyed, 200, 100, SpriteHandles.*c.sprite, 0, 0, c.width, c.height}));
  }
}

TEST_F(SquadTest, EachLockableKindKeepsItsMarkerAtItsOffsetAndResetsItByItsOwnRules) {
  for (const LookCase& c : kLooks) {
    if (!c.lockable) continue;
    SCOPED_TRACE(c.kind);
    const SquadKind& k = Kind(c.kind);
    ResetSquadKinds();
    LockMarker& m = LockMarkerTable(k.lock)[0];
    m = {123, 45, 1};
    k.spawn(0);
    EXPECT_EQ(m.active, c.spawnResets ? 0 : 1) << "Spawn's marker reset";
    PlaceEnemy(k.table[0], 200.75f, 100.5f);
    // Activated again, since Spawn may have reset it.
    m.active = 1;
    draws.clear();
    k.draw(0);
    EXPECT_EQ(m.x, 200 + c.markerDx);
    EXPECT_EQ(m.y, 100 + c.markerDy);
    EXPECT_EQ(DrawsOf(SpriteHandles.ROCK1), (std::vector<DrawCall>{{DrawKind::Keyed, 200 + c.markerDx, 100 + c.markerDy,
                                                                    SpriteHandles.ROCK1, 0, 0, 60, 60}}));

    // The marker box, tested each time Move parks the (free) slot.
    ExpectStrictBox(
        c.left, c.right, c.top, c.bottom,
        [&](float x, float y) {
          // Every slot is free, so Move parks slot 0 and tests the marker.
          ResetSquadKinds();
          // Probe values are whole numbers, so the conversion to int32_t loses nothing.
          m = {static_cast<int32_t>(x), static_cast<int32_t>(y), 1};
          k.move(0);
          return m.active == 0;
        },
        [&] {
          EXPECT_EQ(m.x, -500);
          EXPECT_EQ(m.y, 500);
        });
  }
}

TEST_F(SquadTest, Zak6LeavingAtTheBottomLeavesItsMarkerForTheNextEnemyInTheSlot) {
  LockMarker& m = LockMarkerTable(LockTarget::Zak6L)[0];
  // The draw puts the marker at (310, 480); one step of 176 / 16 = 11 takes y to 481, past 480.
  PlaceEnemy(Zak6LTable[0], 300, 470, 16, 176);
  m.active = 1;
  Zak6LDraw(0);
  EXPECT_EQ(m.x, 310);
  EXPECT_EQ(m.y, 480);
  Zak6LMove(0);
  EXPECT_EQ(Zak6LTable[0].active, 0);
  // x 310 lies within Zak6L's marker bounds of 30 to 540.
  EXPECT_EQ(m.active, 1) << "the marker box of Zak6L bounds x only";
  EXPECT_EQ(m.y, 480);
  Zak6LSpawn(0);
  EXPECT_EQ(m.active, 1) << "Zak6L's Spawn leaves its markers";
  draws.clear();
  Zak6LDraw(0);
  const std::vector<DrawCall> markers = DrawsOf(SpriteHandles.ROCK1);
  ASSERT_EQ(markers.size(), 1u);
  // The marker that was kept is now drawn at the refilled enemy's x plus 10.
  EXPECT_EQ(markers[0].x, static_cast<int>(Zak6LTable[0].x) + 10);
}

TEST_F(SquadTest, ExplosionStripsOfAFreedNonLockableSlotRunOnAtThePark) {
  // A missile reaching a marker left behind calls Hit on the free slot.
  Zak52DiagLHit(1);
  draws.clear();
  Zak52DiagLDraw(0);
  const std::vector<DrawCall> strip = DrawsOf(SpriteHandles.ZBAK2);
  ASSERT_FALSE(strip.empty());
  // Park x -500 plus the first copy's offset of -25, the same offset that gives 175 for an enemy
  // at 200.
  EXPECT_EQ(strip[0].x, -525) << "drawn at the park position, where nothing shows";
  // 8 frames times 3 loops is 24 draws, after which the free slot's explosion ends.
  for (int i = 1; i < 24; ++i) Zak52DiagLDraw(0);
  EXPECT_EQ(Zak52DiagLTable[1].exploding, 0);
}

}  // namespace
