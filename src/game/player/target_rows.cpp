// The rows of the player's weapons over the target roster: the shot target
// table, the bomb blasts' targets, the lock scan, the boss lock-on and the
// homing missiles.
#include <initializer_list>
#include <span>

#include "game/player/bomb.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/shot_targets.h"
#include "game/player/target_roster.h"

namespace {

namespace T = Targets;

// Hit points a boss loses per second of contact, by column: wide, centre, side vx 4, side vx 10.
// The shot pass multiplies by FrameDelta per contact, so a wide shot touching Boss1 for frames
// summing to one second takes 60.
constexpr float BossDamage[ShotColumnCount] = {60, 40, 20, 70};
// Used by Boss6 and Boss7: centre damage is lower (35 against 40) and side vx-4 damage is lower
// (15 against 20), with the same wide and vx-10 damage.
constexpr float Boss67Damage[ShotColumnCount] = {60, 35, 15, 70};

// Every boss row has gate 0, a y range of 10 to 200 and both stop flags set. With ShotStops
// stopping the centre stream at bosses and the vx-10 streams always, every column ends at a boss.
// The vx-10 cells carry no points, so those hits add no score but still call Hit and take hit
// points.
constexpr ShotTargetRow BossShotRow(const WeaponTarget& t, ShotCell wide, ShotCell centre, ShotCell side4,
                                    ShotCell side10, const float (&damage)[ShotColumnCount]) {
  // Designated initializers must follow member order. rightSide4Gate keeps its default, which
  // copies the gate of 0 already set, and countsContacts stays false.
  ShotTargetRow row{.target = t,
                    .gate = 0.0f,
                    .ylo = 10,
                    .yhi = 200,
                    .cells = {wide, centre, side4, side10},
                    .stopsSideStreams = true,
                    .stopsWideShot = true};
  // A C array member cannot be initialized from an array reference, so the damage values are
  // copied after construction; this still runs at compile time, since the function is constexpr
  // and feeds a constexpr list.
  for (int i = 0; i < ShotColumnCount; ++i) row.damage[i] = damage[i];
  return row;
}

// A lone enemy stops the side vx-4 streams; the wide shot pierces it.
constexpr ShotTargetRow LoneShotRow(const WeaponTarget& t, ShotCell wide, ShotCell centre, ShotCell side4) {
  // Lone enemy rows use gate -30 and the default y range of -60 to 50. They have no vx-10 cell, so
  // those streams never test them. Their wide cells start at 0 and their other cells at 60; for
  // example Zak51 uses 0 to 120 and 60 to 120.
  return {.target = t, .gate = -30.0f, .cells = {wide, centre, side4}, .stopsSideStreams = true};
}

// clang-format off
constexpr std::initializer_list<ShotTargetRow> ShotRows = {
    {.target = T::Zak10, .gate = -45, .cells = {Cell(-120, 70, 150), Cell(-60, 70, 50), Cell(-40, 50, 100)}},
    {.target = T::Zak3, .gate = -30, .ylo = -60, .yhi = 60,
     .cells = {Cell(-120, 80, 250), Cell(-40, 60, 250), Cell(-40, 60, 250)}},
    {.target = T::Zak4, .gate = -30, .ylo = -60, .yhi = 60,
     .cells = {Cell(-120, 100, 250), Cell(-40, 80, 250), Cell(-40, 80, 250)}},
    {.target = T::Zak1L, .gate = -50, .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = T::Zak1R, .gate = -50, .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = T::Zak2, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = T::Zak7Fast, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = T::Zak7Slow, .gate = -30, .cells = {Cell(-120, 80, 50), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = T::Zak9, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = T::Zak6L, .gate = -60, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 150)}},
    {.target = T::Zak6R, .gate = -60, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 150)}},
    {.target = T::Zak12, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)},
     .stopsSideStreams = true},
    {.target = T::Zak13L, .gate = -30, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 200)}},
    {.target = T::Zak13R, .gate = -30, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 200)}},
    {.target = T::Zak15, .gate = -30, .rightSide4Gate = -3,
     .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = T::Zak16, .gate = -30, .cells = {Cell(-120, 100, 150), Cell(-60, 100, 50), Cell(-40, 80, 100)},
     .stopsSideStreams = true},
    {.target = T::Zak52DiagL, .gate = -30, .cells = {Cell(-60, 140, 150), Cell(0, 140, 50), Cell(0, 140, 100)}},
    {.target = T::Zak52DiagR, .gate = -30, .cells = {Cell(-60, 140, 150), Cell(0, 140, 50), Cell(0, 140, 100)}},
    {.target = T::Zak21, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = T::Zak22, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = T::Zak23, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = T::Zak24, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = T::Zak30Dive, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak31Dive, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak32Climb, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak33Climb, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak30Side, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak31Side, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = T::Zak40Dive, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = T::Zak41Dive, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = T::Zak40Climb, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = T::Zak41Climb, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    // Zak50Fall's centre and side boxes run from +60 to +20: no shot meets them.
    LoneShotRow(T::Zak50Fall, Cell(0, 20, 450), Cell(60, 20, 50), Cell(60, 20, 100)),
    LoneShotRow(T::Zak51, Cell(0, 120, 450), Cell(60, 120, 50), Cell(60, 120, 100)),
    LoneShotRow(T::Zak52Fall, Cell(0, 80, 450), Cell(60, 80, 50), Cell(60, 80, 100)),
    LoneShotRow(T::Zak53L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(T::Zak53R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(T::Zak50L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(T::Zak50R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(T::Zak54L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(T::Zak54R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    {.target = T::Zak60, .gate = -30, .ylo = -60, .yhi = 200,
     .cells = {Cell(0, 180, 500), Cell(60, 180, 500), Cell(60, 180, 500)}, .stopsSideStreams = true,
     .stopsWideShot = true, .countsContacts = true},
    BossShotRow(T::Boss1, Cell(20, 300, 150), Cell(80, 300, 50), Cell(80, 300, 100), Cell(80, 220), BossDamage),
    BossShotRow(T::Boss2, Cell(20, 300, 150), Cell(80, 300, 50), Cell(80, 300, 100), Cell(80, 200), BossDamage),
    BossShotRow(T::Boss3, Cell(20, 320, 250), Cell(80, 320, 50), Cell(80, 320, 100), Cell(80, 240), BossDamage),
    BossShotRow(T::Boss4, Cell(20, 240, 250), Cell(80, 240, 50), Cell(80, 240, 100), Cell(80, 240), BossDamage),
    BossShotRow(T::Boss5, Cell(-10, 270, 350), Cell(50, 270, 50), Cell(50, 270, 100), Cell(50, 250), BossDamage),
    BossShotRow(T::Boss6, Cell(-10, 330, 250), Cell(50, 330, 50), Cell(50, 330, 250), Cell(50, 270), Boss67Damage),
    BossShotRow(T::Boss7, Cell(-10, 390, 250), Cell(50, 390, 60), Cell(50, 390, 250), Cell(50, 390), Boss67Damage),
    BossShotRow(T::Boss8, Cell(-10, 370, 350), Cell(50, 370, 50), Cell(50, 370, 100), Cell(50, 370), BossDamage),
};
// clang-format on

constexpr TargetBox BlastBox(int32_t xlo, int32_t xhi) { return {xlo, xhi, -60, 50}; }
// Uses the same y range as the boss shot rows, while BlastBox uses the default shot y range of -60
// to 50.
constexpr TargetBox BossBlastBox(int32_t xlo, int32_t xhi) { return {xlo, xhi, 10, 200}; }

// Zak3, the four lockable waves and Zak60 are not blast targets.
constexpr std::initializer_list<BlastTargetRow> BlastRows = {
    {T::Zak10, -45, BlastBox(-80, 70)},      {T::Zak4, -65, BlastBox(-80, 65), true},
    {T::Zak1L, -50, BlastBox(-80, 60)},      {T::Zak1R, -50, BlastBox(-80, 60)},
    {T::Zak2, -30, BlastBox(-80, 80)},       {T::Zak7Fast, -30, BlastBox(-80, 80)},
    {T::Zak7Slow, -30, BlastBox(-80, 80)},   {T::Zak9, -30, BlastBox(-80, 80)},
    {T::Zak6L, -60, BlastBox(-80, 80)},      {T::Zak6R, -60, BlastBox(-80, 80)},
    {T::Zak12, -30, BlastBox(-80, 80)},      {T::Zak13L, -30, BlastBox(-80, 80)},
    {T::Zak13R, -30, BlastBox(-80, 80)},     {T::Zak15, -30, BlastBox(-80, 60)},
    {T::Zak16, -30, BlastBox(-80, 100)},     {T::Zak52DiagL, -30, BlastBox(80, 100)},
    {T::Zak52DiagR, -30, BlastBox(80, 100)}, {T::Zak21, -30, BlastBox(0, 30)},
    {T::Zak22, -30, BlastBox(0, 30)},        {T::Zak23, -30, BlastBox(0, 30)},
    {T::Zak24, -30, BlastBox(0, 30)},        {T::Zak30Dive, -30, BlastBox(0, 40)},
    {T::Zak31Dive, -30, BlastBox(0, 40)},    {T::Zak32Climb, -30, BlastBox(0, 40)},
    {T::Zak33Climb, -30, BlastBox(0, 40)},   {T::Zak30Side, -30, BlastBox(0, 40)},
    {T::Zak31Side, -30, BlastBox(0, 40)},    {T::Zak50Fall, -30, BlastBox(80, 20)},  // from +80 to +20: never met
    {T::Zak51, -30, BlastBox(40, 120)},      {T::Zak52Fall, -30, BlastBox(40, 80)},
    {T::Zak53L, -30, BlastBox(60, 80)},      {T::Zak53R, -30, BlastBox(60, 80)},
    {T::Zak50L, -30, BlastBox(60, 80)},      {T::Zak50R, -30, BlastBox(60, 80)},
    {T::Zak54L, -30, BlastBox(60, 80)},      {T::Zak54R, -30, BlastBox(60, 80)},
    {T::Boss1, 0, BossBlastBox(60, 300)},    {T::Boss2, 0, BossBlastBox(60, 300)},
    {T::Boss3, 0, BossBlastBox(60, 320)},    {T::Boss4, 0, BossBlastBox(60, 240)},
    {T::Boss5, 0, BossBlastBox(30, 270)},    {T::Boss6, 0, BossBlastBox(30, 330)},
    {T::Boss7, 0, BossBlastBox(30, 390)},    {T::Boss8, 0, BossBlastBox(30, 370)},
};

// Each lock scan row ties a marker kind to a roster target and a box of four numbers. The same
// fourteen kinds, in the same order, open MissileRows.
constexpr std::initializer_list<EnemyLockRow> LockRows = {
    {LockTarget::Zak3, T::Zak3, {20, 60, 40, 60}},
    {LockTarget::Zak4, T::Zak4, {40, 60, 60, 60}},
    {LockTarget::Zak6L, T::Zak6L, {20, 60, 20, 60}},
    {LockTarget::Zak6R, T::Zak6R, {20, 60, 20, 60}},
    {LockTarget::Zak13L, T::Zak13L, {20, 60, 0, 60}},
    {LockTarget::Zak13R, T::Zak13R, {20, 60, 0, 60}},
    {LockTarget::Zak21, T::Zak21, {30, 60, 30, 60}},
    {LockTarget::Zak22, T::Zak22, {30, 60, 30, 60}},
    {LockTarget::Zak23, T::Zak23, {30, 60, 30, 60}},
    {LockTarget::Zak24, T::Zak24, {30, 60, 30, 60}},
    {LockTarget::Zak40Dive, T::Zak40Dive, {40, 80, 40, 80}},
    {LockTarget::Zak41Dive, T::Zak41Dive, {40, 80, 40, 80}},
    {LockTarget::Zak40Climb, T::Zak40Climb, {40, 80, 40, 80}},
    {LockTarget::Zak41Climb, T::Zak41Climb, {40, 80, 40, 80}},
};

// The boss lock-on; each boss's lock points are also its missile tables' size.
// clang-format off
constexpr BossLockRow BossLocks[7] = {
    {.left = LockTarget::Boss1L, .right = LockTarget::Boss1R, .boss = &Boss1, .points = 3, .width = 400,
     .height = 320, .lowestY = -10.0f, .placesOneEntry = true,
     .offsets = {{190, 150}, {190, 150}, {190, 150}}},
    {.left = LockTarget::Boss2L, .right = LockTarget::Boss2R, .boss = &Boss2, .points = 3, .width = 400,
     .height = 340, .lowestY = -10.0f, .placesOneEntry = false,
     .offsets = {{190, 160}, {120, 120}, {260, 120}}},
    {.left = LockTarget::Boss3L, .right = LockTarget::Boss3R, .boss = &Boss3, .points = 5, .width = 420,
     .height = 340, .lowestY = -10.0f, .placesOneEntry = false,
     .offsets = {{200, 160}, {130, 120}, {270, 120}, {60, 180}, {340, 180}}},
    {.left = LockTarget::Boss4L, .right = LockTarget::Boss4R, .boss = &Boss4, .points = 3, .width = 340,
     .height = 340, .lowestY = -10.0f, .placesOneEntry = false,
     .offsets = {{160, 160}, {90, 100}, {230, 100}}},
    {.left = LockTarget::Boss5L, .right = LockTarget::Boss5R, .boss = &Boss5, .points = 5, .width = 340,
     .height = 340, .lowestY = -10.0f, .placesOneEntry = false,
     .offsets = {{160, 120}, {110, 80}, {210, 80}, {40, 130}, {280, 130}}},
    {.left = LockTarget::Boss6L, .right = LockTarget::Boss6R, .boss = &Boss6, .points = 9, .width = 400,
     .height = 340, .lowestY = 0.0f, .placesOneEntry = false,
     .offsets = {{190, 170}, {120, 250}, {260, 250}, {20, 10}, {360, 10}, {110, 120}, {270, 120}, {70, 70},
                 {310, 70}}},
    {.left = LockTarget::Boss7L, .right = LockTarget::Boss7R, .boss = &Boss7, .points = 5, .width = 460,
     .height = 340, .lowestY = 0.0f, .placesOneEntry = false,
     .offsets = {{220, 120}, {150, 150}, {290, 150}, {80, 70}, {360, 70}}},
};

// An enemy kind's missiles, one per slot of the kind's table.
constexpr HomingMissileRow EnemyMissile(LockTarget t, const WeaponTarget& target, float speed = 600.0f,
                                        float dy = 10.0f, int32_t bound = 540, float lowest = 20.0f) {
  // Builds one missile per slot of the kind's table, with launch dx 20. The defaults are speed
  // 600, launch dy 10, right bound 540 and lowest hit dy 20; the Zak41Dive row overrides them to
  // 650, 9, 541 and 21.
  return {.marks = t, .slots = target.slots, .target = target, .speed = speed, .launchDx = 20.0f, .launchDy = dy,
          .rightBound = bound, .lowestHitDy = lowest};
}
// A boss's missiles of one side, one per lock point.
constexpr HomingMissileRow BossMissile(const BossLockRow& lock, const WeaponTarget& target, bool right,
                                       float damage) {
  // The slot count equals the boss's lock points, so Boss6 with 9 points gets 9 missiles per side.
  // Left missiles launch at dx -20 and right ones at 60, both at speed 400, with the given
  // bossDamage (100 for Boss1, 150 for the others).
  return {.marks = right ? lock.right : lock.left, .slots = lock.points, .target = target, .speed = 400.0f,
          .launchDx = right ? 60.0f : -20.0f, .launchDy = 10.0f, .rightBound = 540, .lowestHitDy = 20.0f,
          .bossDamage = damage};
}

// Holds fourteen enemy rows, then a left and a right row for each of Boss1 to Boss7, taken from
// BossLocks 0 to 6. Boss8 has no lock row and so no missile rows.
constexpr std::initializer_list<HomingMissileRow> MissileRows = {
    EnemyMissile(LockTarget::Zak3, T::Zak3),
    EnemyMissile(LockTarget::Zak4, T::Zak4),
    EnemyMissile(LockTarget::Zak6L, T::Zak6L),
    EnemyMissile(LockTarget::Zak6R, T::Zak6R),
    EnemyMissile(LockTarget::Zak13L, T::Zak13L),
    EnemyMissile(LockTarget::Zak13R, T::Zak13R),
    EnemyMissile(LockTarget::Zak21, T::Zak21),
    EnemyMissile(LockTarget::Zak22, T::Zak22),
    EnemyMissile(LockTarget::Zak23, T::Zak23),
    EnemyMissile(LockTarget::Zak24, T::Zak24),
    EnemyMissile(LockTarget::Zak40Dive, T::Zak40Dive, 650.0f),
    EnemyMissile(LockTarget::Zak41Dive, T::Zak41Dive, 650.0f, 9.0f, 541, 21.0f),
    EnemyMissile(LockTarget::Zak40Climb, T::Zak40Climb, 650.0f, 9.0f, 542, 22.0f),
    EnemyMissile(LockTarget::Zak41Climb, T::Zak41Climb, 650.0f, 8.0f, 543, 23.0f),
    BossMissile(BossLocks[0], T::Boss1, false, 100.0f),
    BossMissile(BossLocks[0], T::Boss1, true, 100.0f),
    BossMissile(BossLocks[1], T::Boss2, false, 150.0f),
    BossMissile(BossLocks[1], T::Boss2, true, 150.0f),
    BossMissile(BossLocks[2], T::Boss3, false, 150.0f),
    BossMissile(BossLocks[2], T::Boss3, true, 150.0f),
    BossMissile(BossLocks[3], T::Boss4, false, 150.0f),
    BossMissile(BossLocks[3], T::Boss4, true, 150.0f),
    BossMissile(BossLocks[4], T::Boss5, false, 150.0f),
    BossMissile(BossLocks[4], T::Boss5, true, 150.0f),
    BossMissile(BossLocks[5], T::Boss6, false, 150.0f),
    BossMissile(BossLocks[5], T::Boss6, true, 150.0f),
    BossMissile(BossLocks[6], T::Boss7, false, 150.0f),
    BossMissile(BossLocks[6], T::Boss7, true, 150.0f),
};
// clang-format on

static_assert(
    [] {
      // Checked at compile time: no row's slot count may exceed LockSlotsMax. For example, Boss6's
      // nine lock points need a LockSlotsMax of at least 9, and an enemy row counts its whole
      // table.
      for (const HomingMissileRow& row : MissileRows)
        if (row.slots > LockSlotsMax) return false;
      return true;
    }(),
    "a target's marker and missile tables hold at most LockSlotsMax entries");

// Rows stay in the order the weapons test them.
template <typename Row>
constexpr std::span<const Row> RowsOf(std::initializer_list<Row> rows) {
  // The span covers the list's backing array. For a namespace-scope initializer_list that array
  // lives as long as the program, so the exported spans stay valid.
  return {rows.begin(), rows.size()};
}

}  // namespace

// constinit makes each span a compile-time value, so other files can read these tables during
// their own static initialization without depending on initialization order.
constinit const std::span<const ShotTargetRow> ShotTargetRows = RowsOf(ShotRows);
constinit const std::span<const BlastTargetRow> BlastTargetRows = RowsOf(BlastRows);
constinit const std::span<const EnemyLockRow> EnemyLockRows = RowsOf(LockRows);
constinit const std::span<const HomingMissileRow> HomingMissileRows = RowsOf(MissileRows);
// BossLocks is already an array, so it converts directly to a span of its seven rows.
constinit const std::span<const BossLockRow> BossLockRows = BossLocks;
