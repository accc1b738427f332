/*
 * Ties each lock target to its marker and missile tables through a HomingMissileRow.
 * LaunchHomingMissiles starts missile i from the ship for each active on-screen mark i.
 * UpdateHomingMissiles re-aims a missile at its mark's point (mark + 20, + 20) while that mark is
 * on screen, moves it, and parks it when it leaves the field or a bomb runs. On reaching the mark
 * it frees the mark, calls the target's hit hook and scores. The macro at the end builds each
 * target's entry points, which take an ignored integer.
 */
#include "game/player/missiles.h"

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/enemy_records.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/common/score.h"

namespace {

bool MarkOnScreen(const LockMarker& m, const HomingMissileRow& row) {
  // The bounds are strict: a mark at x 0 or at rightBound counts as off screen.
  return 0 < m.x && m.x < row.rightBound && 0 < m.y && m.y < 480;
}

void RunRowOf(LockTarget t, void (*op)(const HomingMissileRow&)) {
  if (const HomingMissileRow* row = HomingMissileRowOf(t)) op(*row);
}

}  // namespace

const HomingMissileRow* HomingMissileRowOf(LockTarget t) {
  // The first row whose marks match wins.
  for (const HomingMissileRow& row : HomingMissileRows)
    if (row.marks == t) return &row;
  return nullptr;
}

int LockTargetSlotCount(LockTarget t) {
  const HomingMissileRow* row = HomingMissileRowOf(t);
  return row ? row->slots : 0;
}

void LaunchHomingMissiles(const HomingMissileRow& row) {
  const LockMarker* marks = LockMarkerTable(row.marks);
  HomingMissile* missiles = HomingMissileTable(row.marks);
  for (int i = 0; i < row.slots; ++i) {
    HomingMissile& m = missiles[i];
    // Only an idle missile with an active on-screen mark launches; a flying one keeps its course.
    if (!MarkOnScreen(marks[i], row) || m.active || !marks[i].active) continue;
    m.active = 1;
    m.x = GameState.PlayerX + row.launchDx;
    m.y = GameState.PlayerY + row.launchDy;
    m.speed = row.speed;
  }
}

void UpdateHomingMissiles(const HomingMissileRow& row) {
  LockMarker* marks = LockMarkerTable(row.marks);
  HomingMissile* missiles = HomingMissileTable(row.marks);
  for (int i = 0; i < row.slots; ++i) {
    HomingMissile& m = missiles[i];
    LockMarker& mark = marks[i];
    if (m.active) {
      if (MarkOnScreen(mark, row)) {
        m.dx = static_cast<float>(mark.x + 20) - m.x;
        m.dy = static_cast<float>(mark.y + 20) - m.y;
        m.angle = AimAngle(m.dx, m.dy);
      }
      FlyAlongAngle(m.x, m.y, m.angle, m.speed);
    }
    // The test runs on inactive missiles too. Every missile is parked while a bomb runs, and the
    // left edge sits at x = 80.
    if (m.x + 20.0f < 100.0f || m.x > static_cast<float>(row.rightBound) || m.y + 20.0f < 0.0f || m.y > 480.0f ||
        GameState.BombActive == 1)
      ParkRecord(m);
    if (!m.active) continue;
    const float rx = m.x - static_cast<float>(mark.x), ry = m.y - static_cast<float>(mark.y);
    // A mark at (200, 100) is reached by a missile at (215, 110) when lowestHitDy is at most 10.
    if (!(10.0f <= rx && rx <= 30.0f && row.lowestHitDy <= ry && ry <= 30.0f)) continue;
    ParkRecord(m);
    // Freeing the mark lets the lock scan set it again.
    mark = {ParkX, ParkY, 0};
    row.target.hit(i);
    if (WeaponRowWatch.missile) WeaponRowWatch.missile(row);
    AddScore(MissilePoints);
    // Hit points fall only when the target's table holds a boss.
    if (auto* boss = std::get_if<BossStateRecord*>(&row.target.table))
      (*boss)->HitPoints -= row.bossDamage * SystemState.FrameDelta;
  }
}

void DrawHomingMissiles(const HomingMissileRow& row) {
  const HomingMissile* missiles = HomingMissileTable(row.marks);
  for (int i = 0; i < row.slots; ++i)
    if (missiles[i].active)
      BltObject(varnosk::SaturateToInt(missiles[i].x), varnosk::SaturateToInt(missiles[i].y), SpriteHandles.FLZ01, 0, 0,
                20, 60);
}

#define VARNOSK_MISSILE_OPS(Target)                                                                \
  void LaunchHomingMissilesAt##Target(int) { RunRowOf(LockTarget::Target, LaunchHomingMissiles); } \
  void UpdateHomingMissilesAt##Target(int) { RunRowOf(LockTarget::Target, UpdateHomingMissiles); } \
  void DrawHomingMissilesAt##Target(int) { RunRowOf(LockTarget::Target, DrawHomingMissiles); }
VARNOSK_MISSILE_TARGETS(VARNOSK_MISSILE_OPS)
#undef VARNOSK_MISSILE_OPS
