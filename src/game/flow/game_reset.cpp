/*
 * Returns the flow's records to their zero state: the shared records, the title counter, the
 * ship-picture cache, the background tables, the streaks and the parade, then the player records.
 */
#include "game/flow/game_reset.h"

#include "game/common/game_state.h"
#include "game/flow/backgrounds.h"
#include "game/flow/parade.h"
#include "game/flow/scenes.h"
#include "game/player/player_reset.h"

void ResetGameRecords() {
  ResetSharedRecords();
  TitleFrameCounter = 0;
  ShipPictureObjects[0] = ShipPictureObjects[1] = 0;
  // With the loaded flags cleared, the next ship choice loads its picture again.
  ShipPictureLoaded[0] = ShipPictureLoaded[1] = false;
  for (BackgroundTileTable& table : BackgroundTileTables) table = BackgroundTileTable{};
  Background8Picture = 0;
  for (StreakParticle& s : Streaks) s = StreakParticle{};
  for (ParadeEntry& e : ParadeEntries) e = ParadeEntry{};
  ResetPlayerRecords();
}
