// Every hook and link InstallGame and the shell set at start-up, left unset, stops the
// program where it is called and names itself on stderr, rather than leave
// out its step without a word (a defeated boss that neither resets the world
// nor changes the scene). Each case starts from the whole game installed.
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
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/keys.h"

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

}  // namespace
