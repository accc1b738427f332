// The rows of the player's weapons over the target roster: the shot target
// table, the bomb blasts' targets, the lock scan and the homing missiles. A
// module's rows join once its tables are in the game.
#include <initializer_list>
#include <span>

#include "game/player/bomb.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/shot_targets.h"
#include "game/player/target_roster.h"

namespace {

using namespace Targets;

constexpr float BossDamage[ShotColumnCount] = {60, 40, 20, 70};
constexpr float Boss67Damage[ShotColumnCount] = {60, 35, 15, 70};

constexpr ShotTargetRow BossShotRow(const WeaponTarget& t, ShotCell wide, ShotCell centre, ShotCell side4,
                                    ShotCell side10, const float (&damage)[ShotColumnCount]) {
  ShotTargetRow row{.target = t, .gate = 0.0f, .ylo = 10, .yhi = 200, .cells = {wide, centre, side4, side10},
                    .stopsSideStreams = true, .stopsWideShot = true};
  for (int i = 0; i < ShotColumnCount; ++i) row.damage[i] = damage[i];
  return row;
}

// A lone enemy stops the side vx-4 streams; the wide shot pierces it.
constexpr ShotTargetRow LoneShotRow(const WeaponTarget& t, ShotCell wide, ShotCell centre, ShotCell side4) {
  return {.target = t, .gate = -30.0f, .cells = {wide, centre, side4}, .stopsSideStreams = true};
}

constexpr std::initializer_list<ShotTargetRow> ShotRows = {
#ifdef VARNOSK_SQUAD_TARGETS
    {.target = Zak10, .gate = -45, .cells = {Cell(-120, 70, 150), Cell(-60, 70, 50), Cell(-40, 50, 100)}},
    {.target = Zak3, .gate = -30, .ylo = -60, .yhi = 60,
     .cells = {Cell(-120, 80, 250), Cell(-40, 60, 250), Cell(-40, 60, 250)}},
    {.target = Zak4, .gate = -30, .ylo = -60, .yhi = 60,
     .cells = {Cell(-120, 100, 250), Cell(-40, 80, 250), Cell(-40, 80, 250)}},
    {.target = Zak1L, .gate = -50, .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = Zak1R, .gate = -50, .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = Zak2, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = Zak7Fast, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = Zak7Slow, .gate = -30, .cells = {Cell(-120, 80, 50), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = Zak9, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)}},
    {.target = Zak6L, .gate = -60, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 150)}},
    {.target = Zak6R, .gate = -60, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 150)}},
    {.target = Zak12, .gate = -30, .cells = {Cell(-120, 80, 150), Cell(-60, 80, 50), Cell(-40, 60, 100)},
     .stopsSideStreams = true},
    {.target = Zak13L, .gate = -30, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 200)}},
    {.target = Zak13R, .gate = -30, .cells = {Cell(-120, 80, 200), Cell(-60, 80, 50), Cell(-40, 60, 200)}},
    {.target = Zak15, .gate = -30, .rightSide4Gate = -3,
     .cells = {Cell(-120, 60, 150), Cell(-60, 60, 50), Cell(-40, 40, 100)}},
    {.target = Zak16, .gate = -30, .cells = {Cell(-120, 100, 150), Cell(-60, 100, 50), Cell(-40, 80, 100)},
     .stopsSideStreams = true},
    {.target = Zak52DiagL, .gate = -30, .cells = {Cell(-60, 140, 150), Cell(0, 140, 50), Cell(0, 140, 100)}},
    {.target = Zak52DiagR, .gate = -30, .cells = {Cell(-60, 140, 150), Cell(0, 140, 50), Cell(0, 140, 100)}},
    {.target = Zak21, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = Zak22, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = Zak23, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
    {.target = Zak24, .gate = -30, .cells = {Cell(-120, 90, 20), Cell(0, 30, 20), Cell(0, 30, 20)}},
#endif
#ifdef VARNOSK_WAVE_TARGETS
    {.target = Zak30Dive, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak31Dive, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak32Climb, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak33Climb, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak30Side, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak31Side, .gate = -30, .cells = {Cell(-60, 40, 250), Cell(0, 40, 50), Cell(0, 40, 100)}},
    {.target = Zak40Dive, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = Zak41Dive, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = Zak40Climb, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
    {.target = Zak41Climb, .gate = -30, .cells = {Cell(-120, 120, 250), Cell(0, 60, 250), Cell(0, 60, 250)}},
#endif
#ifdef VARNOSK_LONE_TARGETS
    // Zak50Fall's centre and side boxes run from +60 to +20: no shot meets them.
    LoneShotRow(Zak50Fall, Cell(0, 20, 450), Cell(60, 20, 50), Cell(60, 20, 100)),
    LoneShotRow(Zak51, Cell(0, 120, 450), Cell(60, 120, 50), Cell(60, 120, 100)),
    LoneShotRow(Zak52Fall, Cell(0, 80, 450), Cell(60, 80, 50), Cell(60, 80, 100)),
    LoneShotRow(Zak53L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(Zak53R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(Zak50L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(Zak50R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(Zak54L, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    LoneShotRow(Zak54R, Cell(0, 80, 500), Cell(60, 80, 300), Cell(60, 80, 300)),
    {.target = Zak60, .gate = -30, .ylo = -60, .yhi = 200,
     .cells = {Cell(0, 180, 500), Cell(60, 180, 500), Cell(60, 180, 500)}, .stopsSideStreams = true,
     .stopsWideShot = true, .countsContacts = true},
#endif
#ifdef VARNOSK_BOSS_TARGETS
    BossShotRow(Boss1, Cell(20, 300, 150), Cell(80, 300, 50), Cell(80, 300, 100), Cell(80, 220), BossDamage),
    BossShotRow(Boss2, Cell(20, 300, 150), Cell(80, 300, 50), Cell(80, 300, 100), Cell(80, 200), BossDamage),
    BossShotRow(Boss3, Cell(20, 320, 250), Cell(80, 320, 50), Cell(80, 320, 100), Cell(80, 240), BossDamage),
    BossShotRow(Boss4, Cell(20, 240, 250), Cell(80, 240, 50), Cell(80, 240, 100), Cell(80, 240), BossDamage),
    BossShotRow(Boss5, Cell(-10, 270, 350), Cell(50, 270, 50), Cell(50, 270, 100), Cell(50, 250), BossDamage),
    BossShotRow(Boss6, Cell(-10, 330, 250), Cell(50, 330, 50), Cell(50, 330, 250), Cell(50, 270), Boss67Damage),
    BossShotRow(Boss7, Cell(-10, 390, 250), Cell(50, 390, 60), Cell(50, 390, 250), Cell(50, 390), Boss67Damage),
    BossShotRow(Boss8, Cell(-10, 370, 350), Cell(50, 370, 50), Cell(50, 370, 100), Cell(50, 370), BossDamage),
#endif
};

constexpr TargetBox BlastBox(int32_t xlo, int32_t xhi) { return {xlo, xhi, -60, 50}; }
constexpr TargetBox BossBlastBox(int32_t xlo, int32_t xhi) { return {xlo, xhi, 10, 200}; }

// Zak3, the four lockable waves and Zak60 are not blast targets.
constexpr std::initializer_list<BlastTargetRow> BlastRows = {
#ifdef VARNOSK_SQUAD_TARGETS
    {Zak10, -45, BlastBox(-80, 70)},
    {Zak4, -65, BlastBox(-80, 65), true},
    {Zak1L, -50, BlastBox(-80, 60)},
    {Zak1R, -50, BlastBox(-80, 60)},
    {Zak2, -30, BlastBox(-80, 80)},
    {Zak7Fast, -30, BlastBox(-80, 80)},
    {Zak7Slow, -30, BlastBox(-80, 80)},
    {Zak9, -30, BlastBox(-80, 80)},
    {Zak6L, -60, BlastBox(-80, 80)},
    {Zak6R, -60, BlastBox(-80, 80)},
    {Zak12, -30, BlastBox(-80, 80)},
    {Zak13L, -30, BlastBox(-80, 80)},
    {Zak13R, -30, BlastBox(-80, 80)},
    {Zak15, -30, BlastBox(-80, 60)},
    {Zak16, -30, BlastBox(-80, 100)},
    {Zak52DiagL, -30, BlastBox(80, 100)},
    {Zak52DiagR, -30, BlastBox(80, 100)},
    {Zak21, -30, BlastBox(0, 30)},
    {Zak22, -30, BlastBox(0, 30)},
    {Zak23, -30, BlastBox(0, 30)},
    {Zak24, -30, BlastBox(0, 30)},
#endif
#ifdef VARNOSK_WAVE_TARGETS
    {Zak30Dive, -30, BlastBox(0, 40)},
    {Zak31Dive, -30, BlastBox(0, 40)},
    {Zak32Climb, -30, BlastBox(0, 40)},
    {Zak33Climb, -30, BlastBox(0, 40)},
    {Zak30Side, -30, BlastBox(0, 40)},
    {Zak31Side, -30, BlastBox(0, 40)},
#endif
#ifdef VARNOSK_LONE_TARGETS
    {Zak50Fall, -30, BlastBox(80, 20)},  // from +80 to +20: never met
    {Zak51, -30, BlastBox(40, 120)},
    {Zak52Fall, -30, BlastBox(40, 80)},
    {Zak53L, -30, BlastBox(60, 80)},
    {Zak53R, -30, BlastBox(60, 80)},
    {Zak50L, -30, BlastBox(60, 80)},
    {Zak50R, -30, BlastBox(60, 80)},
    {Zak54L, -30, BlastBox(60, 80)},
    {Zak54R, -30, BlastBox(60, 80)},
#endif
#ifdef VARNOSK_BOSS_TARGETS
    {Boss1, 0, BossBlastBox(60, 300)},
    {Boss2, 0, BossBlastBox(60, 300)},
    {Boss3, 0, BossBlastBox(60, 320)},
    {Boss4, 0, BossBlastBox(60, 240)},
    {Boss5, 0, BossBlastBox(30, 270)},
    {Boss6, 0, BossBlastBox(30, 330)},
    {Boss7, 0, BossBlastBox(30, 390)},
    {Boss8, 0, BossBlastBox(30, 370)},
#endif
};

constexpr std::initializer_list<EnemyLockRow> LockRows = {
#ifdef VARNOSK_SQUAD_TARGETS
    {LockTarget::Zak3, Zak3, {20, 60, 40, 60}},
    {LockTarget::Zak4, Zak4, {40, 60, 60, 60}},
    {LockTarget::Zak6L, Zak6L, {20, 60, 20, 60}},
    {LockTarget::Zak6R, Zak6R, {20, 60, 20, 60}},
    {LockTarget::Zak13L, Zak13L, {20, 60, 0, 60}},
    {LockTarget::Zak13R, Zak13R, {20, 60, 0, 60}},
    {LockTarget::Zak21, Zak21, {30, 60, 30, 60}},
    {LockTarget::Zak22, Zak22, {30, 60, 30, 60}},
    {LockTarget::Zak23, Zak23, {30, 60, 30, 60}},
    {LockTarget::Zak24, Zak24, {30, 60, 30, 60}},
#endif
#ifdef VARNOSK_WAVE_TARGETS
    {LockTarget::Zak40Dive, Zak40Dive, {40, 80, 40, 80}},
    {LockTarget::Zak41Dive, Zak41Dive, {40, 80, 40, 80}},
    {LockTarget::Zak40Climb, Zak40Climb, {40, 80, 40, 80}},
    {LockTarget::Zak41Climb, Zak41Climb, {40, 80, 40, 80}},
#endif
};

constexpr HomingMissileRow EnemyMissile(LockTarget t, const WeaponTarget& target, float speed = 600.0f,
                                        float dy = 10.0f, int32_t bound = 540, float lowest = 20.0f) {
  return {.marks = t, .target = target, .speed = speed, .launchDx = 20.0f, .launchDy = dy, .rightBound = bound,
          .lowestHitDy = lowest};
}
constexpr HomingMissileRow BossMissile(LockTarget t, const WeaponTarget& target, bool right, float damage) {
  return {.marks = t, .target = target, .speed = 400.0f, .launchDx = right ? 60.0f : -20.0f, .launchDy = 10.0f,
          .rightBound = 540, .lowestHitDy = 20.0f, .bossDamage = damage};
}

constexpr std::initializer_list<HomingMissileRow> MissileRows = {
#ifdef VARNOSK_SQUAD_TARGETS
    EnemyMissile(LockTarget::Zak3, Zak3),
    EnemyMissile(LockTarget::Zak4, Zak4),
    EnemyMissile(LockTarget::Zak6L, Zak6L),
    EnemyMissile(LockTarget::Zak6R, Zak6R),
    EnemyMissile(LockTarget::Zak13L, Zak13L),
    EnemyMissile(LockTarget::Zak13R, Zak13R),
    EnemyMissile(LockTarget::Zak21, Zak21),
    EnemyMissile(LockTarget::Zak22, Zak22),
    EnemyMissile(LockTarget::Zak23, Zak23),
    EnemyMissile(LockTarget::Zak24, Zak24),
#endif
#ifdef VARNOSK_WAVE_TARGETS
    EnemyMissile(LockTarget::Zak40Dive, Zak40Dive, 650.0f),
    EnemyMissile(LockTarget::Zak41Dive, Zak41Dive, 650.0f, 9.0f, 541, 21.0f),
    EnemyMissile(LockTarget::Zak40Climb, Zak40Climb, 650.0f, 9.0f, 542, 22.0f),
    EnemyMissile(LockTarget::Zak41Climb, Zak41Climb, 650.0f, 8.0f, 543, 23.0f),
#endif
#ifdef VARNOSK_BOSS_TARGETS
    BossMissile(LockTarget::Boss1L, Boss1, false, 100.0f),
    BossMissile(LockTarget::Boss1R, Boss1, true, 100.0f),
    BossMissile(LockTarget::Boss2L, Boss2, false, 150.0f),
    BossMissile(LockTarget::Boss2R, Boss2, true, 150.0f),
    BossMissile(LockTarget::Boss3L, Boss3, false, 150.0f),
    BossMissile(LockTarget::Boss3R, Boss3, true, 150.0f),
    BossMissile(LockTarget::Boss4L, Boss4, false, 150.0f),
    BossMissile(LockTarget::Boss4R, Boss4, true, 150.0f),
    BossMissile(LockTarget::Boss5L, Boss5, false, 150.0f),
    BossMissile(LockTarget::Boss5R, Boss5, true, 150.0f),
    BossMissile(LockTarget::Boss6L, Boss6, false, 150.0f),
    BossMissile(LockTarget::Boss6R, Boss6, true, 150.0f),
    BossMissile(LockTarget::Boss7L, Boss7, false, 150.0f),
    BossMissile(LockTarget::Boss7R, Boss7, true, 150.0f),
#endif
};

// Rows stay in order; a table whose modules are not in yet is empty.
template <typename Row>
constexpr std::span<const Row> RowsOf(std::initializer_list<Row> rows) {
  return {rows.begin(), rows.size()};
}

}  // namespace

constinit const std::span<const ShotTargetRow> ShotTargetRows = RowsOf(ShotRows);
constinit const std::span<const BlastTargetRow> BlastTargetRows = RowsOf(BlastRows);
constinit const std::span<const EnemyLockRow> EnemyLockRows = RowsOf(LockRows);
constinit const std::span<const HomingMissileRow> HomingMissileRows = RowsOf(MissileRows);
