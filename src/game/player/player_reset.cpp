#include "game/player/player_reset.h"

#include <initializer_list>

#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/player/controls.h"
#include "game/player/end_banner.h"

namespace {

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
      LockMarkerTables[t][i] = {ParkX, ParkY, 0};
      HomingMissile& m = HomingMissileTables[t][i];
      m = HomingMissile{};
      m.x = ParkPosition.x;
      m.y = ParkPosition.y;
      m.angle = ResetAngle;
    }
  }
}

void ResetPowerItemForNewGame() {
  PowerItem = PowerItemRecord{};
  PowerItem.x = ParkPosition.x;
  PowerItem.y = ParkPosition.y;
}

void ResetPlayerRecords() {
  for (PlayerShot* table :
       {WideShotTable, CentreStreamTable, SideStreamTableL4, SideStreamTableR4, SideStreamTableL10, SideStreamTableR10})
    for (int i = 0; i < PlayerShotSlots; ++i) table[i] = PlayerShot{};
  for (BombBlast& b : BombBlastTable) b = BombBlast{};
  for (BurstFragment& f : DeathBurstTable) f = BurstFragment{};
  PowerItem = PowerItemRecord{};
  LockSight = LockSightRecord{};
  for (auto& row : LockMarkerTables)
    for (LockMarker& m : row) m = LockMarker{};
  for (auto& row : HomingMissileTables)
    for (HomingMissile& m : row) m = HomingMissile{};
  for (int& s : ControlKeyStates) s = 0;
  BannerHeight = 0.0f;
}
