// The stage scenes' frame as far as the game has it: entry music, the stage
// clock, the background, the HUD and the presentation; the enemies, bosses and
// the player's weapons join it as they are built.
#include "engine/system/system_state.h"
#include "game/flow/backgrounds.h"
#include "game/flow/engine_calls.h"
#include "game/flow/game_state.h"
#include "game/flow/hud.h"
#include "game/flow/scenes.h"
#include "game/player/player_ship.h"

namespace {

struct StageRow {
  int32_t scene;
  const char* music;  // nullptr: no music
  float rate;
  void (*tiles)();
  int32_t streakRange, streakBase;
};
constexpr StageRow StageRows[8] = {
    {2, "VRK1.MID", 20, ScrollStageBackground1, 80, 80},
    {3, "DRAV1.MID", 20, ScrollStageBackground2, 120, 120},
    {4, "VRK3.MID", 18, ScrollStageBackground3, 150, 150},
    {5, "VRK4.MID", 16, ScrollStageBackground4, 200, 150},
    {6, "VRK5.MID", 14, ScrollStageBackground5, 220, 200},
    {7, "VRK6.MID", 13, ScrollStageBackground7, 180, 180},
    {8, "DRAV2.MID", 20, ScrollStageBackground6, 200, 200},
    {9, nullptr, 20, ScrollStageBackground8, 700, 500},
};

void StageFrame(const StageRow& s) {
  GameStateRecord& g = GameState;
  if (SystemState.SceneEntered) {
    if (s.music) PlayMidi(s.music, 1);
    if (s.scene >= 3) InputLock = 1;
  }
  if (g.Paused == 1) return;
  if (s.scene == 9)
    ClearScreenRect(100, 0, 540, 480);
  else
    ClearScreen();
  g.StageClock += SystemState.FrameDelta * s.rate;
  if (s.scene >= 3 && g.StageClock >= 16.0f) InputLock = 0;
  // The never-entered stage reads the option the other way round.
  const bool tiles = (s.scene == 9) ? g.StreakBackground == 1 : g.StreakBackground == 0;
  if (tiles)
    s.tiles();
  else
    UpdateFallingStreaks(s.streakRange, s.streakBase);
  DrawHud();
  if (s.scene == 9) DrawSidePanels();
  SetWaitVBlank(0);
  PresentFrame();
  MovePlayerShip();
  g.ActiveShotCounts[0] = g.ActiveShotCounts[1] = g.ActiveShotCounts[2] = 0;
  g.BombBlastCount = 0;
  for (int i = 0; i < 3; ++i)
    if (g.ActiveShotCounts[i] == 0) g.VolleyCounts[i] = 0;
  CheckGameOver();
}

}  // namespace

void Stage1Scene() { StageFrame(StageRows[0]); }
void Stage2Scene() { StageFrame(StageRows[1]); }
void Stage3Scene() { StageFrame(StageRows[2]); }
void Stage4Scene() { StageFrame(StageRows[3]); }
void Stage5Scene() { StageFrame(StageRows[4]); }
void Stage6Scene() { StageFrame(StageRows[5]); }
void Stage7Scene() { StageFrame(StageRows[6]); }
void Stage8Scene() { StageFrame(StageRows[7]); }
