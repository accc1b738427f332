/*
 * DrawLockSight places the sight rectangle ahead of the ship, sized by ship type, and the two
 * scans read it. RunEnemyLockScan marks slot i of a kind's marker table when the slot's box
 * overlaps the sight. LockOnBosses places a boss's marks at its lock offsets when the sight's
 * centre lies in the boss's box. The missiles launch at and steer to the marks set here.
 */
#include "game/player/lock_on.h"

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"

namespace {

struct SightSize {
  int32_t width, height;
};
// Any type other than 1 gets the second, larger size.
SightSize CurrentSightSize() {
  return GameState.ShipType == 1 ? SightSize{LockSightWidth1, LockSightHeight1}
                                 : SightSize{LockSightWidth2, LockSightHeight2};
}

void MarkLocked(LockTarget t, int slot) { LockMarkerTable(t)[slot].active = 1; }

void PlaceMarkers(const BossLockRow& row, LockTarget t, int slot) {
  LockMarker* marks = LockMarkerTable(t);
  // An active mark keeps its place until a missile frees it.
  if (marks[slot].active) return;
  marks[slot].active = 1;
  const int32_t bx = varnosk::SaturateToInt(row.boss->X), by = varnosk::SaturateToInt(row.boss->Y);
  for (int k = 0; k < row.points; ++k) {
    // Without placesOneEntry every call that activates a new slot moves the whole table, so marks
    // already active move to the boss's current position as well.
    if (row.placesOneEntry && k != slot) continue;
    marks[k].x = bx + row.offsets[k].x;
    marks[k].y = by + row.offsets[k].y;
  }
}

}  // namespace

void DrawLockSight() {
  if (GameState.PlayerAlive == 0) return;
  const int32_t px = varnosk::SaturateToInt(GameState.PlayerX), py = varnosk::SaturateToInt(GameState.PlayerY);
  if (GameState.ShipType == 1) {
    // The type-1 sight spans px-30..px+90 and py-180..py-85; another type leaves the sight where
    // it was.
    LockSight = {px - 30, py - 180};
    BltObject(LockSight.x, LockSight.y, SpriteHandles.TPANEL3, 0, 0, LockSightWidth1, LockSightHeight1);
  } else if (GameState.ShipType == 2) {
    LockSight = {px - 120, py - 270};
    BltObject(LockSight.x, LockSight.y, SpriteHandles.TPANEL2, 0, 0, LockSightWidth2, LockSightHeight2);
  }
}

void RunEnemyLockScan(std::span<const EnemyLockRow> rows) {
  // A sight still at its parked corner (after a reset, before its first draw)
  // would touch every parked slot and lock marks that lie off screen.
  if (LockSight.x == ParkX && LockSight.y == ParkY) return;
  const SightSize size = CurrentSightSize();
  // 64-bit sums keep the saturated coordinates plus offsets from overflowing.
  const int64_t sx = LockSight.x, sy = LockSight.y;
  for (const EnemyLockRow& row : rows) {
    ForEachTargetSlot(row.target, [&](auto& slot, int i) {
      // The negated test also rejects a NaN y.
      if (SlotGuard(slot) != 0 || !(SlotY(slot) >= -30.0f)) return;
      const int64_t tx = varnosk::SaturateToInt(SlotX(slot)), ty = varnosk::SaturateToInt(SlotY(slot));
      // Bounds are inclusive: the slot's box tx+xlo..tx+xhi must meet the sight's sx..sx+width,
      // and the same holds on y.
      if (sx <= tx + row.box.xhi && tx + row.box.xlo <= sx + size.width && sy <= ty + row.box.yhi &&
          ty + row.box.ylo <= sy + size.height) {
        MarkLocked(row.marks, i);
        if (WeaponRowWatch.enemyLock) WeaponRowWatch.enemyLock(row);
      }
    });
  }
}

void LockOnEnemies() { RunEnemyLockScan(EnemyLockRows); }

void LockOnBosses() {
  const SightSize size = CurrentSightSize();
  // For ship type 1 the centre lies at px+30 and py-133, since 95/2 truncates to 47.
  const int64_t cx = LockSight.x + size.width / 2, cy = LockSight.y + size.height / 2;
  for (const BossLockRow& row : BossLockRows) {
    if (row.boss->HitGate != 0 || !(row.boss->Y >= row.lowestY)) continue;
    const int64_t bx = varnosk::SaturateToInt(row.boss->X), by = varnosk::SaturateToInt(row.boss->Y);
    // The centre must lie from 40 pixels in from the boss's corner up to width and height from it.
    if (!(bx + 40 <= cx && cx <= bx + row.width && by + 40 <= cy && cy <= by + row.height)) continue;
    if (WeaponRowWatch.bossLock) WeaponRowWatch.bossLock(row);
    for (int i = 0; i < row.points; ++i) {
      PlaceMarkers(row, row.left, i);
      PlaceMarkers(row, row.right, i);
    }
  }
}
