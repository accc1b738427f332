/*
 * Shows the continue prompt once lives run out, freezing the stage and stopping the ship. After
 * game over it draws the banner, which grows 30 pixels a second.
 */
#include "game/player/end_banner.h"

#include <initializer_list>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"

float BannerHeight = 0.0f;

void DrawEndBanner() {
  if (GameState.GameOver == 0) return;
  const int32_t h = varnosk::SaturateToInt(BannerHeight);
  // The banner is centred on 480 rows; at h = 100 its top is at 190.
  StretchObject(170, (480 - h) / 2, SpriteHandles.MYMY, 81, 70, 136, 80, 300, h);
  BannerHeight += 30.0f * SystemState.FrameDelta;
}

void ShowContinuePrompt() {
  GameStateRecord& g = GameState;
  // The prompt is drawn only on the call that raises ContinuePrompt.
  if (g.Lives > 0 || g.ContinuePrompt != 0) return;
  BltObject(220, 190, SpriteHandles.CONTINU1, 0, 0, 200, 100);
  g.ContinuePrompt = 1;
  g.Paused = 1;
  InputLock = 1;
  g.PlayerAlive = 0;
  g.PlayerVX = g.PlayerVY = 0.0f;
  // The stream shots vanish; the wide shots of ship type 2 fly on.
  for (PlayerShot* table :
       {CentreStreamTable, SideStreamTableL4, SideStreamTableR4, SideStreamTableL10, SideStreamTableR10})
    for (int i = 0; i < PlayerShotSlots; ++i) table[i] = {ParkX, ParkY, table[i].vx, table[i].vy, 0};
}
