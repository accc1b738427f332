/*
 * Runs the ending scene. Each frame it advances StageClock at rate 9, scrolls background 1, runs
 * the boss parade, draws the ship and the goodbye picture, shows the HUD and moves the ship. When
 * the clock passes the time-out, it stops the music, resets the world and returns to the title.
 * Space returns to the title at once, with a new-game reset as well.
 */
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/backgrounds.h"
#include "game/flow/engine_calls.h"
#include "game/flow/hud.h"
#include "game/flow/parade.h"
#include "game/flow/scenes.h"
#include "game/flow/world_reset.h"
#include "game/player/player_ship.h"
#include "platform/keys.h"

namespace {
constexpr float EndingClockRate = 9.0f;
constexpr float EndingTimeOut = 4455.0f;  // 495 s at the ending's rate
}  // namespace

void EndingScene() {
  GameStateRecord& g = GameState;
  if (SystemState.SceneEntered) {
    PlayMidi("FLYEND1.MID", 1);
    g.StageClock = 0.0f;
  }
  ClearScreen();
  g.StageClock += SystemState.FrameDelta * EndingClockRate;
  ScrollStageBackground1();
  AdvanceParade(0);
  DrawParade(0);
  MoveParade(0);
  // The first frame still shows the ship as the last stage left it.
  BltObject(varnosk::SaturateToInt(g.PlayerX), varnosk::SaturateToInt(g.PlayerY), PlayerSprite, g.BankFrame * 60, 0,
            g.BankFrame * 60 + 60, 70);
  // The ship is put back here on every frame after it is drawn. From the second frame on, it
  // therefore shows at (290, 400) in bank frame 3 plus one MovePlayerShip step.
  g.BankFrame = 3;
  g.PlayerX = 290.0f;
  g.PlayerY = 400.0f;
  BltObject(170, 300, SpriteHandles.MYGOODN, 0, 0, 300, 100);
  DrawHud();
  PresentFrame();
  MovePlayerShip();
  if (g.StageClock > EndingTimeOut) {
    StopMidi();
    ResetWorld();
    ChangeSceneDirect(1);
  }
  if (SystemState.LastKey == plat::kKeySpace) {
    ResetWorld();
    ResetNewGame();
    ChangeSceneDirect(1);
  }
}
