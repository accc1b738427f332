#include <initializer_list>

#include "game/flow/game_reset.h"

#include "game/flow/backgrounds.h"
#include "game/flow/game_state.h"
#include "game/flow/parade.h"
#include "game/flow/resources.h"
#include "game/flow/scenes.h"
#include "game/player/controls.h"
#include "game/player/end_banner.h"
#include "game/player/player_records.h"

void ResetGameRecords() {
  GameState = GameStateRecord{};
  for (BossStateRecord* boss : BossStates) *boss = BossStateRecord{};
  InputLock = 0;
  PlayerSprite = 0;
  SpriteHandles = SpriteHandleSet{};
  ShotWav = BomWav = 0;
  TitleFrameCounter = 0;
  ShipPictureObjects[0] = ShipPictureObjects[1] = 0;
  ShipPictureLoaded[0] = ShipPictureLoaded[1] = false;
  for (BackgroundTileTable& table : BackgroundTileTables) table = BackgroundTileTable{};
  Background8Picture = 0;
  for (StreakParticle& s : Streaks) s = StreakParticle{};
  for (ParadeEntry& e : ParadeEntries) e = ParadeEntry{};
  for (PlayerShot* table : {WideShotTable, CentreStreamTable, SideStreamTableL4, SideStreamTableR4,
                            SideStreamTableL10, SideStreamTableR10})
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
