/*
 * Two resets of the player's state. ResetPlayerForNewGame gives a new game its ship start, score,
 * five bombs and 111 lives, and parks a cleared power item. ResetPlayerRecords brings every player
 * table to its default, the key states and banner height included.
 */
#include "game/player/player_reset.h"

#include <initializer_list>

#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/player/controls.h"
#include "game/player/end_banner.h"

void ResetPlayerForNewGame() {
  GameState.PlayerX = 290.0f;
  GameState.PlayerY = 210.0f;
  GameState.Score = 0;
  GameState.BombStock = 5;
  GameState.Lives = 111;
  // The power item is cleared entirely, side streams included.
  PowerItem = PowerItemRecord{};
  // The cleared item is moved to the park position.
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
  // Only this reset clears the key states and BannerHeight; ResetPlayerForNewGame leaves them.
  for (int& s : ControlKeyStates) s = 0;
  BannerHeight = 0.0f;
}
