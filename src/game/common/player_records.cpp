#include "game/common/player_records.h"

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
