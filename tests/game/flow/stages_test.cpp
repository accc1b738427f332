// The stage frame's own steps: pause, the continue prompt's keys, the input
// lock, the boss phase with its attack gate, counter wrap and time-out, and
// the closed power-item windows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/presenter.h"
#include "engine/system/call_record.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/flow/game_reset.h"
#include "game/flow/install.h"
#include "game/flow/scenes.h"
#include "game/flow/stages.h"
#include "game/flow/timelines.h"
#include "game/flow/world_reset.h"
#include "platform/headless/headless_system.h"

namespace {

// Counts CountVolley calls. StartStage sets it back to 0.
int Volleys = 0;
void CountVolley(int) { ++Volleys; }
// A stage with no enemies whose boss schedule counts every attack frame (and,
// for Boss8, every frame of its run with hit points from 1 to 1000).
constexpr AttackWindow CountingAttacks[] = {{1, 100000, {CountVolley}}};
// No enemy groups and one attack window from 1 to 100000, so any attack counter inside that range
// fires exactly one volley.
constexpr StageContent CountingContent{{}, CountingAttacks, {}, {}};

// Frame delta 1/16 s: a rate-20 stage advances 1.25 per frame.
void StartStage(float clockAfterFrame = 0.0f, float rate = 20.0f) {
  plat::headless::ResetSystem();
  plat::headless::SetJoystickFailing(0);
  Transition = TransitionState{};
  ResetGameRecords();
  ResetWorld();
  ResetNewGame();
  GameState.ShipType = 1;
  SystemState.FrameDelta = 1.0f / 16;
  SystemState.SceneEntered = 0;
  SystemState.LastKey = 0;
  // The clock is set back by one frame's advance of rate × delta, so after one frame it reads
  // clockAfterFrame. For example, StartStage(2000) sets 2000 − 20/16 = 1998.75, and one frame
  // brings it to 2000.
  GameState.StageClock = clockAfterFrame - rate / 16;
  // Every stage is pointed at CountingContent, and TearDown puts them back.
  for (const StageContent*& c : StageContents) c = &CountingContent;
  Volleys = 0;
}

// Every test puts the stages back on their own timelines when it ends. The
// bosses' defeat shows end the stage through the flow, as the installed game's do.
class StageFrame : public ::testing::Test {
 protected:
  // Defeat shows need their links set, or reaching the end of a show would have nothing to call.
  void SetUp() override { LinkDefeatShows(); }
  void TearDown() override {
    // StageContents[i] belongs to scene i + 2, so scenes 2 to 9 are restored.
    for (int i = 0; i < 8; ++i) StageContents[i] = &StageContentOfScene(i + 2);
  }
};

TEST_F(StageFrame, PauseFreezesEverythingAndDrawsNothing) {
  StartStage(2000);
  GameState.Paused = 1;
  Boss1.HitPoints = 400;
  std::vector<DrawCall> draws;
  // Draws go into the vector. The sink is cleared before the vector goes out of scope.
  DrawCallSink = &draws;
  const float clock = GameState.StageClock;
  for (int i = 0; i < 3; ++i) Stage1Scene();
  DrawCallSink = nullptr;
  EXPECT_EQ(GameState.StageClock, clock);
  EXPECT_EQ(Boss1.AttackCounter, 0);
  EXPECT_TRUE(draws.empty());
  GameState.Paused = 0;
  // The first unpaused frame moves the clock from 1998.75 to 2000. With 400 hit points the boss is
  // below the gate, so it counts one attack.
  Stage1Scene();
  EXPECT_EQ(GameState.StageClock, 2000.0f);
  EXPECT_EQ(Boss1.AttackCounter, 1);
}

struct ContinueCase {
  const char* what;
  void (*scene)();
  int key;
  int wantPaused, wantPrompt, wantDeclined, wantBombs, wantLives, wantScore, wantAlive, wantGrace, wantLock;
};
// The key codes are ASCII 'Y' (89), 'N' (78) and 'A' (65). Y clears the pause, the prompt and the
// lock, sets lives to 111 and the score to 0, and revives the player with grace. Stage7Scene gives
// 3 bombs where Stage1Scene gives 5. N clears the pause but leaves the prompt flag set and records
// the decline. Any other key changes nothing.
const ContinueCase kContinues[] = {
    {"Y in scene 2", Stage1Scene, 89, 0, 0, 0, 5, 111, 0, 1, 1, 0},
    {"Y in scene 8 gives 3 bombs", Stage7Scene, 89, 0, 0, 0, 3, 111, 0, 1, 1, 0},
    {"N declines", Stage1Scene, 78, 0, 1, 1, 0, -1, 4321, 0, 0, 1},
    {"another key waits", Stage1Scene, 65, 1, 1, 0, 0, -1, 4321, 0, 0, 1},
};

TEST_F(StageFrame, ContinuePromptKeys) {
  for (const ContinueCase& c : kContinues) {
    SCOPED_TRACE(c.what);
    StartStage(100);
    GameState.Lives = -1;
    GameState.BombStock = 0;
    GameState.Score = 4321;
    GameState.Paused = 1;
    GameState.ContinuePrompt = 1;
    GameState.PlayerAlive = 0;
    InputLock = 1;
    SystemState.LastKey = c.key;
    c.scene();
    EXPECT_EQ(GameState.Paused, c.wantPaused);
    EXPECT_EQ(GameState.ContinuePrompt, c.wantPrompt);
    EXPECT_EQ(GameState.ContinueDeclined, c.wantDeclined);
    EXPECT_EQ(GameState.BombStock, c.wantBombs);
    EXPECT_EQ(GameState.Lives, c.wantLives);
    EXPECT_EQ(GameState.Score, c.wantScore);
    EXPECT_EQ(GameState.PlayerAlive, c.wantAlive);
    EXPECT_EQ(GameState.RespawnGrace, c.wantGrace);
    EXPECT_EQ(InputLock, c.wantLock);
  }
}

TEST_F(StageFrame, DeclinedContinueLetsTheStageRunOnWithoutPromptingAgain) {
  StartStage(100);
  GameState.Lives = 0;
  Stage1Scene();
  EXPECT_EQ(GameState.ContinuePrompt, 1) << "lives 0 brings the prompt";
  EXPECT_EQ(GameState.Paused, 1);
  SystemState.LastKey = 78;
  Stage1Scene();
  // The key is cleared so the same 'N' is not read again on the next frame.
  SystemState.LastKey = 0;
  const float clock = GameState.StageClock;
  Stage1Scene();
  EXPECT_EQ(GameState.Paused, 0);
  EXPECT_EQ(GameState.GameOver, 1) << "declared over by the frame's last step";
  EXPECT_GT(GameState.StageClock, clock);
}

TEST_F(StageFrame, InputLockHoldsUntilTheClockReaches16ExceptInTheFirstStage) {
  StartStage(0);
  GameState.StageClock = 0;
  SystemState.SceneEntered = 1;
  Stage2Scene();  // 1.25
  EXPECT_EQ(InputLock, 1);
  SystemState.SceneEntered = 0;
  GameState.StageClock = 14.75f;
  Stage2Scene();  // 16
  EXPECT_EQ(InputLock, 0);

  StartStage(0);
  GameState.StageClock = 0;
  SystemState.SceneEntered = 1;
  Stage1Scene();
  EXPECT_EQ(InputLock, 0);
}

struct GateCase {
  const char* what;
  float clock, hitPoints;
  int counter;
  int wantCounter, wantVolleys;
};
// The clock is the value after the frame. The gate lets the boss attack only below 510 hit points,
// and 520 is the undamaged value. A counter of 1550 steps to 1551, wraps to 100 and still fires,
// since 100 is inside the attack window. A clock of exactly 1100 runs nothing, while 1101.25 does.
const GateCase kGates[] = {
    {"undamaged boss never attacks", 2000, 520, 0, 0, 0},
    {"at the gate still not", 2000, 510, 0, 0, 0},
    {"below the gate counts and fires", 2000, 509.5f, 0, 1, 1},
    {"the counter wraps at 1551 to 100", 2000, 400, 1550, 100, 1},
    {"at the window's start nothing runs", 1100, 400, 0, 0, 0},
    {"just inside it", 1101.25f, 400, 0, 1, 1},
    {"no hit points left: no attack", 2000, 0, 0, 0, 0},
};

TEST_F(StageFrame, AttackGateAndCounterWrap) {
  for (const GateCase& c : kGates) {
    SCOPED_TRACE(c.what);
    StartStage(c.clock);
    Boss1.HitPoints = c.hitPoints;
    Boss1.AttackCounter = c.counter;
    Stage1Scene();
    EXPECT_EQ(Boss1.AttackCounter, c.wantCounter);
    EXPECT_EQ(Volleys, c.wantVolleys);
  }
}

enum class TimeOut { None, Forced, StageEnded };
struct TimeOutCase {
  const char* what;
  float clockBefore;
  float frameDelta;
  TimeOut want;
};
// With a rate of 20 and a delta of 1/16, one frame adds 1.25, so 9997.5 reaches 9998.75 and
// 9998.75 reaches exactly 10000. A 60 s frame adds 1200, taking 9000 to 10200.
const TimeOutCase kTimeOuts[] = {
    {"just before the time-out", 9998.75f - 1.25f, 1.0f / 16, TimeOut::None},
    {"exactly at 10000", 9998.75f, 1.0f / 16, TimeOut::Forced},
    {"inside", 10050, 1.0f / 16, TimeOut::Forced},
    // Past the run window the boss no longer draws; the frame's own defeat
    // step ends the stage all the same.
    {"one long frame jumps past the whole run", 9000, 60.0f, TimeOut::StageEnded},
};

TEST_F(StageFrame, BossTimeOutForcesTheHitPointsToZero) {
  for (const TimeOutCase& c : kTimeOuts) {
    SCOPED_TRACE(c.what);
    StartStage();
    // The scene is set to 2 so that the end of the stage shows up as a change to scene 3.
    SystemState.SceneId = SystemState.PrevSceneId = 2;
    GameState.StageClock = c.clockBefore;
    SystemState.FrameDelta = c.frameDelta;
    Stage1Scene();
    EXPECT_EQ(Boss1.HitPoints, c.want == TimeOut::Forced ? 0.0f : 520.0f);
    EXPECT_EQ(SystemState.SceneId, c.want == TimeOut::StageEnded ? 3 : 2);
  }
  // A forced boss's defeat show runs twice per frame and ends the stage.
  StartStage();
  SystemState.SceneId = SystemState.PrevSceneId = 2;
  GameState.StageClock = 10000;
  int frames = 0;
  // The 100-frame cap ends the loop if the stage never ends.
  while (SystemState.SceneId == 2 && frames < 100) {
    Stage1Scene();
    ++frames;
  }
  EXPECT_EQ(frames, 57) << "the defeat clock passes 70 after 113 steps of 0.625, two per frame";
  EXPECT_EQ(GameState.StageClock, 0.0f) << "the world was reset";
}

TEST_F(StageFrame, PowerItemWindowsAreClosed) {
  struct Case {
    void (*scene)();
    float clock;
    bool spawns;
  };
  // For Stage1Scene, items appear at 20, 50, 950 and 1000 but not at 18.75 or 51.25, so both ends
  // of each window are included. For Stage2Scene, 950 spawns nothing and 1050 does.
  const Case cases[] = {{Stage1Scene, 50, true},      {Stage1Scene, 51.25f, false}, {Stage1Scene, 950, true},
                        {Stage1Scene, 1000, true},    {Stage2Scene, 950, false},    {Stage2Scene, 1050, true},
                        {Stage1Scene, 18.75f, false}, {Stage1Scene, 20, true}};
  for (const Case& c : cases) {
    StartStage(c.clock);
    c.scene();
    EXPECT_EQ(PowerItem.present, c.spawns ? 1 : 0) << c.clock;
  }
}

}  // namespace
