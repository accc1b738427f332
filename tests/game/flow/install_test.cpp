// Every hook and link InstallGame and the shell set at start-up, left unset, stops the
// program where it is called and names itself on stderr, rather than leave
// out its step without a word (a defeated boss that neither resets the world
// nor changes the scene). Each case starts from the whole game installed.
// And the defeat shows' end as InstallGame links them to the world and scenes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/draw/screen.h"
#include "engine/shell/frame_loop.h"
#include "engine/shell/services.h"
#include "engine/shell/shell_entry.h"
#include "engine/shell/window_proc.h"
#include "engine/system/system_state.h"
#include "game/bosses/boss_body.h"
#include "game/flow/install.h"
#include "game/flow/world_reset.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/keys.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

// A boss's defeat show at its last frame, with the world reset and the
// scene changes as harmless stand-ins: only the link under test is unset.
void EndDefeatShow(int boss, DefeatLinkRecord link) {
  DefeatLink = link;
  BossStateRecord& s = *BossRoster[boss].state;
  s.HitPoints = 0;
  s.DefeatClock = 70;  // the show's end
  SystemState.FrameDelta = 1.0f / 16;
  BossRoster[boss].defeat();
}

constexpr DefeatLinkRecord kStandIns = {[] {}, [](int, int, int) {}, [](int) {}};
constexpr int kWipedBoss = 0, kUnwipedBoss = 7;  // Boss1 ends with a wipe, Boss8 without

struct Case {
  const char* test;
  const char* said;  // what stderr names, as a regular expression
  void (*unsetAndCall)();
};

const Case kCases[] = {
    {"ScreenServicesHook", "ScreenServicesHook",
     [] {
       ScreenServicesHook = nullptr;
       zaRizi::Screen(640, 480, 2);
     }},
    {"GameStartupHook", "GameStartupHook",
     [] {
       GameStartupHook = nullptr;
       StartUpShell(1, "", 1);
     }},
    {"FirstScene", "SceneTable\\[0\\]",
     [] {
       SceneTable[0] = nullptr;
       SystemState.SceneId = 1;
       RunOneFrame();
     }},
    {"LastScene", "SceneTable\\[11\\]",
     [] {
       SceneTable[11] = nullptr;
       SystemState.SceneId = 12;
       RunOneFrame();
     }},
    {"PausedFlag", "PauseLink\\.Paused",
     [] {
       PauseLink.Paused = nullptr;
       OnKeyDown(plat::KeyLetter('S'));
     }},
    {"ContinuePromptFlag", "PauseLink\\.ContinuePrompt",
     [] {
       PauseLink.ContinuePrompt = nullptr;
       OnKeyDown(plat::KeyLetter('S'));
     }},
    {"DefeatResetsTheWorld", "DefeatLink\\.ResetWorld",
     [] {
       DefeatLinkRecord link = kStandIns;
       link.ResetWorld = nullptr;
       EndDefeatShow(kWipedBoss, link);
     }},
    {"DefeatWipesToTheNextScene", "DefeatLink\\.ChangeSceneWithWipe",
     [] {
       DefeatLinkRecord link = kStandIns;
       link.ChangeSceneWithWipe = nullptr;
       EndDefeatShow(kWipedBoss, link);
     }},
    {"DefeatChangesTheSceneDirectly", "DefeatLink\\.ChangeSceneDirect",
     [] {
       DefeatLinkRecord link = kStandIns;
       link.ChangeSceneDirect = nullptr;
       EndDefeatShow(kUnwipedBoss, link);
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.test; }

class UnsetStartHook : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ::testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_P(UnsetStartHook, StopsWhereItIsCalledAndSaysWhich) {
  const Case& c = GetParam();
  EXPECT_DEATH(
      {
        plat::headless::ResetSystem();
        headless::ResetVideo();
        InstallGame();
        InstallEngineServices();
        c.unsetAndCall();
      },
      std::string("(^|\n)VARNOSK: ") + c.said + " was called but never set");
}

INSTANTIATE_TEST_SUITE_P(EveryHook, UnsetStartHook, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.test); });

// The defeat shows as InstallGame links them: the end of every show, all
// effects in one row: ResetWorld (every boss back at its start, InputLock
// cleared) comes before InputLock = 1; a wipe of type 3 of the boss's length
// to its next scene, or Boss8's direct change.
class LinkedDefeatShow : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    LinkDefeatShows();
  }
};

TEST_F(LinkedDefeatShow, EndEffects) {
  struct Case {
    int boss;
    int nextScene, type, length, counter, direction;
  };
  const Case cases[] = {
      {1, 3, 3, 30, 30, -1}, {2, 4, 3, 30, 30, -1}, {3, 5, 3, 30, 30, -1},
      {4, 6, 3, 30, 30, -1}, {5, 8, 3, 30, 30, -1}, {6, 10, 3, 30, 30, -1},
      {7, 7, 3, 60, 60, -1}, {8, 10, 9, 99, 0, 0},  // no wipe: the transition keeps what it held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss));
    ResetWorld();
    Transition = TransitionState{.Type = 9, .Counter = 0, .Direction = 0, .Length = 99};
    SystemState.SceneId = BossRoster[c.boss - 1].scene;
    SystemState.PrevSceneId = SystemState.SceneId;
    GameState.StageClock = 5000;
    GameState.PlayerAlive = 0;
    for (BossStateRecord* b : BossStates) b->ScriptClock = 77;
    const BossRow& boss = BossRoster[c.boss - 1];
    boss.state->HitPoints = -4;
    boss.state->DefeatClock = 70;
    boss.defeat();
    EXPECT_EQ(SystemState.SceneId, c.nextScene);
    EXPECT_EQ(SystemState.PrevSceneId, 0);
    EXPECT_EQ(Transition.Type, c.type);
    EXPECT_EQ(Transition.Length, c.length);
    EXPECT_EQ(Transition.Counter, c.counter);
    EXPECT_EQ(Transition.Direction, c.direction);
    EXPECT_EQ(InputLock, 1);
    EXPECT_EQ(GameState.StageClock, 0.0f);
    EXPECT_EQ(GameState.PlayerAlive, 1);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(BossStates[i]->HitPoints, BossRoster[i].startHitPoints);
      EXPECT_EQ(BossStates[i]->ScriptClock, 0.0f);
      EXPECT_EQ(BossStates[i]->DefeatClock, 0.0f);
      EXPECT_EQ(BossStates[i]->X, ParkPosition.x);
    }
    for (const DefeatExplosion& e : boss.explosions->big) EXPECT_EQ(e.x, ParkPosition.x) << "reset after drawing";
    Transition = TransitionState{};
  }
}

}  // namespace
