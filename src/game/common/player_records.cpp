/*
 * Defines every player weapon table and the two resets that put them back to their idle state.
 * ResetPlayerWeapons parks the six shot tables, the bomb blasts, the lock sight and every marker
 * and missile slot, and calls ResetDeathBurst for the fragments. The power item is parked and
 * emptied here, but its side-stream and spawn-count fields are not touched. Parked records sit at
 * ParkPosition with active cleared.
 */
#include "game/common/player_records.h"

#include <initializer_list>

#include "game/common/game_state.h"

PlayerShot WideShotTable[PlayerShotSlots];
PlayerShot CentreStreamTable[PlayerShotSlots];
PlayerShot SideStreamTableL4[PlayerShotSlots];
PlayerShot SideStreamTableR4[PlayerShotSlots];
PlayerShot SideStreamTableL10[PlayerShotSlots];
PlayerShot SideStreamTableR10[PlayerShotSlots];
BombBlast BombBlastTable[BombBlastSlots];
BurstFragment DeathBurstTable[BurstFragmentSlots];
PowerItemRecord PowerItem;
LockSightRecord LockSight;
LockMarker LockMarkerTables[LockTargetCount][LockSlotsMax];
HomingMissile HomingMissileTables[LockTargetCount][LockSlotsMax];

namespace {

// Only position and the active flag are written; vx and vy keep whatever the last shot left.
void ParkShots(PlayerShot* table) {
  for (int i = 0; i < PlayerShotSlots; ++i) {
    table[i].x = ParkX;
    table[i].y = ParkY;
    table[i].active = 0;
  }
}

}  // namespace

void ResetDeathBurst() {
  for (BurstFragment& f : DeathBurstTable) {
    // Rebuilding from the defaults clears column, row, frameCount, burstClock and the aim point
    // before the park point and ResetAngle go in.
    f = BurstFragment{};
    f.x = ParkPosition.x;
    f.y = ParkPosition.y;
    f.angle = ResetAngle;
  }
}

void ResetPlayerWeapons() {
  for (PlayerShot* table :
       {WideShotTable, CentreStreamTable, SideStreamTableL4, SideStreamTableR4, SideStreamTableL10, SideStreamTableR10})
    ParkShots(table);

  // Every field of a blast is written, so no value carries over from the last bomb.
  for (BombBlast& b : BombBlastTable) {
    b.x = ParkX;
    b.y = ParkY;
    b.speed = 0;
    b.active = 0;
    b.dx = b.dy = 0.0f;
    b.angle = ResetAngle;
  }

  ResetDeathBurst();

  // Between stages the side streams and the spawn count carry over.
  PowerItem.x = ParkPosition.x;
  PowerItem.y = ParkPosition.y;
  PowerItem.fallSpeed = 0.0f;
  PowerItem.present = 0;
  PowerItem.taken = 0;

  LockSight = {ParkX, ParkY};
  for (int t = 0; t < LockTargetCount; ++t) {
    for (int i = 0; i < LockSlotsMax; ++i) {
      // The marker's third field, active, goes to 0 along with the park position.
      LockMarkerTables[t][i] = {ParkX, ParkY, 0};
      HomingMissile& m = HomingMissileTables[t][i];
      // The defaults clear active, dx, dy and speed before the park point and angle are set.
      m = HomingMissile{};
      m.x = ParkPosition.x;
      m.y = ParkPosition.y;
      m.angle = ResetAngle;
    }
  }
}
