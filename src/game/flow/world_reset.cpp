#include "game/flow/world_reset.h"

#include "game/bosses/boss_reset.h"
#include "game/flow/backgrounds.h"
#include "game/flow/parade.h"
#include "game/player/player_reset.h"

void ResetWorld() {
  ResetFamiliesForStage();
  // The streaks draw their places after the families' start cells.
  ScatterFallingStreaks();
  ResetParade();
}

void ResetNewGame() {
  RestackBackgroundTilesForNewGame();
  ResetPlayerForNewGame();
}
