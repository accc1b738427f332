// The stage scenes' frame: the fixed order of its steps over one row of
// constants per stage.
#include "game/flow/stages.h"

#include <span>

#include "engine/system/system_state.h"
#include "game/bosses/boss_body.h"
#include "game/common/game_state.h"
#include "game/flow/backgrounds.h"
#include "game/flow/engine_calls.h"
#include "game/flow/hud.h"
#include "game/flow/scenes.h"
#include "game/flow/timelines.h"
#include "game/player/bomb.h"
#include "game/player/controls.h"
#include "game/player/end_banner.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/player_ship.h"
#include "game/player/player_shots.h"
#include "game/player/power_item.h"
#include "platform/system.h"

// Entry i is the content of scene i + 2, matching StageRows[i].
const StageContent* StageContents[8] = {&StageContentOfScene(2), &StageContentOfScene(3), &StageContentOfScene(4),
                                        &StageContentOfScene(5), &StageContentOfScene(6), &StageContentOfScene(7),
                                        &StageContentOfScene(8), &StageContentOfScene(9)};

namespace {

using enum LockTarget;
// The homing-missile targets each stage draws and updates, in call order.
constexpr LockTarget Stage1Missiles[] = {Zak3,  Zak4,  Zak6L,     Zak6R,     Zak13L,     Zak13R,     Zak21,  Zak22,
                                         Zak23, Zak24, Zak40Dive, Zak41Dive, Zak40Climb, Zak41Climb, Boss1L, Boss1R};
// Stages 2 to 5 share this list: stage 1's list without Zak3 and Zak4, with the stage's own boss
// pair last.
#define VARNOSK_MIDDLE_STAGE(L, R) \
  { Zak6L, Zak6R, Zak13L, Zak13R, Zak21, Zak22, Zak23, Zak24, Zak40Dive, Zak41Dive, Zak40Climb, Zak41Climb, L, R }
constexpr LockTarget Stage2Missiles[] = VARNOSK_MIDDLE_STAGE(Boss2L, Boss2R);
constexpr LockTarget Stage3Missiles[] = VARNOSK_MIDDLE_STAGE(Boss3L, Boss3R);
constexpr LockTarget Stage4Missiles[] = VARNOSK_MIDDLE_STAGE(Boss4L, Boss4R);
constexpr LockTarget Stage5Missiles[] = VARNOSK_MIDDLE_STAGE(Boss5L, Boss5R);
#undef VARNOSK_MIDDLE_STAGE
// Stage 6 drops Zak6 and Zak13. Stage 8 has no boss pair and no wave kinds.
constexpr LockTarget Stage6Missiles[] = {Zak21,     Zak22,      Zak23,      Zak24,  Zak40Dive,
                                         Zak41Dive, Zak40Climb, Zak41Climb, Boss6L, Boss6R};
constexpr LockTarget Stage7Missiles[] = {Zak6L, Zak6R, Zak13L, Zak13R, Zak21, Zak22, Zak23, Zak24, Boss7L, Boss7R};
constexpr LockTarget Stage8Missiles[] = {Zak6L, Zak6R, Zak13L, Zak13R, Zak21, Zak22, Zak23, Zak24};

struct Window {
  float from, to;
};

// Rate is the StageClock gain per unit of FrameDelta. Tiles is the scroll routine: stage 6 scrolls
// background 7 and stage 7 background 6. StreakRange and streakBase go to UpdateFallingStreaks.
// BombsOnContinue is the BombStock after a Yes at the continue prompt. ItemMovesFirst orders the
// power item's move and draw.
struct StageRow {
  int32_t scene;
  const char* music;  // nullptr: no music
  float rate;
  void (*tiles)();
  int32_t streakRange, streakBase;
  // The boss: its routines, run window, attack gate and counter wrap.
  const BossRow* boss;
  int32_t bombsOnContinue;
  float lastItemFrom;  // the last of the five power-item windows
  bool itemMovesFirst;
  std::span<const LockTarget> missiles;
};

// clang-format off
constexpr StageRow StageRows[8] = {
    {.scene = 2, .music = "VRK1.MID", .rate = 20, .tiles = ScrollStageBackground1, .streakRange = 80,
     .streakBase = 80, .boss = &BossRoster[0], .bombsOnContinue = 5, .lastItemFrom = 950, .itemMovesFirst = false,
     .missiles = Stage1Missiles},
    {.scene = 3, .music = "DRAV1.MID", .rate = 20, .tiles = ScrollStageBackground2, .streakRange = 120,
     .streakBase = 120, .boss = &BossRoster[1], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = true,
     .missiles = Stage2Missiles},
    {.scene = 4, .music = "VRK3.MID", .rate = 18, .tiles = ScrollStageBackground3, .streakRange = 150,
     .streakBase = 150, .boss = &BossRoster[2], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage3Missiles},
    {.scene = 5, .music = "VRK4.MID", .rate = 16, .tiles = ScrollStageBackground4, .streakRange = 200,
     .streakBase = 150, .boss = &BossRoster[3], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage4Missiles},
    {.scene = 6, .music = "VRK5.MID", .rate = 14, .tiles = ScrollStageBackground5, .streakRange = 220,
     .streakBase = 200, .boss = &BossRoster[4], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage5Missiles},
    {.scene = 7, .music = "VRK6.MID", .rate = 13, .tiles = ScrollStageBackground7, .streakRange = 180,
     .streakBase = 180, .boss = &BossRoster[5], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage6Missiles},
    {.scene = 8, .music = "DRAV2.MID", .rate = 20, .tiles = ScrollStageBackground6, .streakRange = 200,
     .streakBase = 200, .boss = &BossRoster[6], .bombsOnContinue = 3, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage7Missiles},
    {.scene = 9, .music = nullptr, .rate = 20, .tiles = ScrollStageBackground8, .streakRange = 700,
     .streakBase = 500, .boss = &BossRoster[7], .bombsOnContinue = 5, .lastItemFrom = 1000, .itemMovesFirst = false,
     .missiles = Stage8Missiles},
};
// clang-format on

constexpr Window PowerItemWindows[4] = {{20, 50}, {300, 350}, {500, 550}, {800, 850}};
// Length of the per-stage last window; the first table window, {20, 50}, is only 30 long.
constexpr float PowerItemWindowLength = 50;

// Open windows bound the boss run; closed windows bound the power items.
bool InsideOpen(float clock, Window w) { return w.from < clock && clock < w.to; }
bool InsideClosed(float clock, Window w) { return w.from <= clock && clock <= w.to; }

// The paused frame: only the continue prompt's keys, nothing drawn.
void ContinuePromptKeys(const StageRow& s) {
  GameStateRecord& g = GameState;
  // A pause without the prompt waits with nothing drawn and no key read.
  if (g.ContinuePrompt != 1) return;
  // Yes restores the run in place: 111 lives, score 0, the stage's bomb count, respawn grace, and
  // input unlocked.
  if (SystemState.LastKey == ContinueKeyYes) {
    g.Paused = 0;
    g.ContinuePrompt = 0;
    g.BombStock = s.bombsOnContinue;
    g.Lives = 111;
    g.Score = 0;
    g.RespawnGrace = 1;
    g.PlayerAlive = 1;
    InputLock = 0;
  }
  // No only unpauses. CheckGameOver then ends the game once it sees ContinueDeclined with Lives at
  // 0 or below.
  if (SystemState.LastKey == ContinueKeyNo) {
    g.Paused = 0;
    g.ContinueDeclined = 1;
  }
}

// One of two attack modes is used. Without keepsAttackCounter, the attack windows are keyed by
// HitPoints. With it, they are keyed by AttackCounter, which counts only while HitPoints lie
// strictly between 0 and attackBound and jumps back to counterBack on reaching counterWrap. With a
// wrap of 300 and a back value of 100, for instance, it runs 1 to 300, then 100, 101 and so on.
void BossPhase(const BossRow& row, const StageContent& t) {
  BossStateRecord& boss = *row.state;
  if (InsideOpen(GameState.StageClock, {row.runFrom, row.runTo})) {
    row.move();
    row.draw();
    if (!row.keepsAttackCounter) {
      RunAttackWindows(t, boss.HitPoints);
    } else if (0.0f < boss.HitPoints && boss.HitPoints < row.attackBound) {
      boss.AttackCounter += 1;
      RunAttackWindows(t, static_cast<float>(boss.AttackCounter));
      if (boss.AttackCounter >= row.counterWrap) boss.AttackCounter = row.counterBack;
    }
  }
  // From the start of the time-out on, not only inside it: a long frame that
  // jumps past the end of the run must still end the stage.
  if (GameState.StageClock >= row.timeOutFrom) {
    // Once the clock is past timeOutFrom, HitPoints are zeroed and defeat runs on every frame, not
    // just the first.
    boss.HitPoints = 0.0f;
    row.defeat();
  }
}

// SpawnPowerItem is called on every frame whose clock lies in a window, not once per window. The
// last window is 950 to 1000 in stage 1 and 1000 to 1050 elsewhere.
void PowerItemStep(const StageRow& s) {
  if (s.itemMovesFirst) {
    MovePowerItem();
    DrawPowerItem();
  } else {
    DrawPowerItem();
    MovePowerItem();
  }
  const float clock = GameState.StageClock;
  for (const Window& w : PowerItemWindows)
    if (InsideClosed(clock, w)) SpawnPowerItem();
  if (InsideClosed(clock, {s.lastItemFrom, s.lastItemFrom + PowerItemWindowLength})) SpawnPowerItem();
}

// A target with no missile row is skipped.
void ForEachMissileTarget(const StageRow& s, void (*op)(const HomingMissileRow&)) {
  for (LockTarget target : s.missiles)
    if (const HomingMissileRow* row = HomingMissileRowOf(target)) op(*row);
}

// The draw order sets the layers, each on top of the one before: background, bomb blasts, boss,
// shots, enemies, ship, power item, missiles, enemy bullets, sight, HUD, banner and prompt. The
// frame is presented before input and movement, so what shows is the state as this frame began.
void StageFrame(const StageRow& s, const StageContent& t) {
  GameStateRecord& g = GameState;
  const bool lastStage = s.scene == 9;
  if (SystemState.SceneEntered) {
    if (s.music) PlayMidi(s.music, 1);
    // Stage 1 never locks input here. From stage 2 on, input stays locked until the clock reaches
    // 16, which at stage 3's rate of 18 is about 0.89 of summed FrameDelta.
    if (s.scene >= 3) InputLock = 1;
  }
  // A paused frame clears, draws and presents nothing and advances no clock.
  if (g.Paused == 1) {
    ContinuePromptKeys(s);
    return;
  }

  // The last stage clears only the play field, and its side panels are drawn over the rest near
  // the end of the frame.
  if (lastStage)
    ClearScreenRect(100, 0, 540, 480);
  else
    ClearScreen();
  g.StageClock += SystemState.FrameDelta * s.rate;
  if (s.scene >= 3 && g.StageClock >= 16.0f) InputLock = 0;
  // The never-entered stage reads the option the other way round.
  const bool tiles = lastStage ? g.StreakBackground == 1 : g.StreakBackground == 0;
  if (tiles)
    s.tiles();
  else
    UpdateFallingStreaks(s.streakRange, s.streakBase);
  DrawBombBlasts(0);
  BossPhase(*s.boss, t);
  DrawPlayerShots();
  // The last stage runs its emitters under the enemy groups; the others run them after the
  // missiles.
  if (lastStage) RunCalls(t.emitters);
  RunEnemyGroups(t, g.StageClock);
  DrawPlayerShip();
  PowerItemStep(s);
  LockOnEnemies();
  ForEachMissileTarget(s, DrawHomingMissiles);
  if (!lastStage) RunCalls(t.emitters);
  RunCalls(t.shotSets);
  DrawLockSight();
  DrawHud();
  DrawEndBanner();
  ShowContinuePrompt();
  if (lastStage) DrawSidePanels();
  SetWaitVBlank(0);
  PresentFrame();

  // Only the keys are gated; MovePlayerShip still runs when dead or locked.
  if (g.PlayerAlive != 0 && InputLock == 0) {
    KeyboardControl();
    JoystickControl();
  }
  MovePlayerShip();
  // These counts are zeroed before the update passes below. A volley count is cleared for any shot
  // type whose count is still 0 after them.
  g.ActiveShotCounts[0] = g.ActiveShotCounts[1] = g.ActiveShotCounts[2] = 0;
  g.BombBlastCount = 0;
  // The bomb timeline runs only while a bomb is active; the blasts update every frame.
  if (g.BombActive == 1) RunBombTimeline(0);
  UpdateBombBlasts(0);
  UpdatePlayerShots();
  ForEachMissileTarget(s, UpdateHomingMissiles);
  for (int i = 0; i < 3; ++i)
    if (g.ActiveShotCounts[i] == 0) g.VolleyCounts[i] = 0;
  CheckGameOver();
  plat::SleepMs(1);
}

// Stage is 0 to 7 and picks both the row and the content, so Stage1Scene (scene 2) runs index 0.
void RunStage(int stage) { StageFrame(StageRows[stage], *StageContents[stage]); }

}  // namespace

void Stage1Scene() { RunStage(0); }
void Stage2Scene() { RunStage(1); }
void Stage3Scene() { RunStage(2); }
void Stage4Scene() { RunStage(3); }
void Stage5Scene() { RunStage(4); }
void Stage6Scene() { RunStage(5); }
void Stage7Scene() { RunStage(6); }
void Stage8Scene() { RunStage(7); }
