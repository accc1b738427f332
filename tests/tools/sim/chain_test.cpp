// The whole game headless through the runner: the chain of scenes from the
// title through every stage and the ending back to the title, with no keys but
// the menus' and Y at the continue prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "tools/sim/chain.h"
#include "tools/sim/runner.h"

namespace {

// Title, ship select, level select, the seven stages in their order, the
// ending and the title again. Each stage lasts from its entry to its boss's
// time-out plus the defeat show; the continue prompt, in scene 8, holds that
// stage's clock for one frame.
constexpr sim::SceneEntry ChainLog[] = {
    {1, 1},     {12, 3},    {11, 6},    {2, 9},     {3, 4037},   {4, 8465},
    {5, 13382}, {6, 18910}, {8, 25224}, {7, 29653}, {10, 36451}, {1, 40412},
};
constexpr int ChainFrames = sim::ChainFramesAt125Ms;

TEST(GameChain, EveryStageEndsByItsTimeOutAndTheEndingReturnsToTheTitle) {
  std::map<int, float> lastClock;  // the highest StageClock of each stage
  struct Prompt {
    int frame = 0, scene = 0;
  };
  std::vector<Prompt> prompts;  // where and when the prompt came up
  bool prompting = false;
  float clockBefore = 0;
  int livesAfterAnswer = 0, scoreAfterAnswer = -1, answerFrame = 0;
  int scene = 0;
  std::map<int, int> liveAtChange;  // what is left alive as each stage hands over
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int k) {
    const int before = scene;
    scene = SystemState.SceneId;
    if (before >= 2 && before <= 9 && scene != before) {
      const sim::LiveCounts live = sim::CountLive();
      liveAtChange[before] = live.Hostile() + live.playerShots + live.bombBlasts + live.homingMissiles;
    }
    const GameStateRecord& g = GameState;
    if (scene >= 2 && scene <= 9) lastClock[scene] = std::max(lastClock[scene], g.StageClock);
    const bool prompt = g.Paused && g.ContinuePrompt;
    if (prompt && !prompting) prompts.push_back({k, scene});
    if (prompting && prompt && g.StageClock != clockBefore) ADD_FAILURE() << "clock runs under the prompt, frame " << k;
    if (prompting && !prompt) {
      answerFrame = k;
      livesAfterAnswer = g.Lives;
      scoreAfterAnswer = g.Score;
    }
    prompting = prompt;
    clockBefore = g.StageClock;
  };
  const sim::RunReport report = sim::RunSimulation(sim::ChainOptions(125.0, ChainFrames), hooks);

  ASSERT_FALSE(report.quit);
  EXPECT_EQ(report.framesRun, ChainFrames);
  ASSERT_EQ(report.sceneLog.size(), std::size(ChainLog));
  std::string logJson = "\"SceneLog\":[";
  for (size_t i = 0; i < std::size(ChainLog); ++i) {
    EXPECT_EQ(report.sceneLog[i].scene, ChainLog[i].scene) << "entry " << i;
    EXPECT_EQ(report.sceneLog[i].frame, ChainLog[i].frame) << "entry " << i;
    logJson += (i ? ",{\n\"Scene\":" : "{\n\"Scene\":") + std::to_string(ChainLog[i].scene) +
               ",\n\"Frame\":" + std::to_string(ChainLog[i].frame) + "}";
  }
  EXPECT_NE(report.stateJson.find(logJson + "]"), std::string::npos) << "the dump's SceneLog";

  // Scene 2's boss times out 1000 units before the others; each stage's clock
  // reached its time-out window and went no further than the window's end.
  const std::map<int, float> timeOut = {{2, 10000}, {3, 11000}, {4, 11000}, {5, 11000},
                                        {6, 11000}, {8, 11000}, {7, 11000}};
  for (const auto& [scene, from] : timeOut) {
    SCOPED_TRACE(scene);
    EXPECT_GE(lastClock[scene], from);
    EXPECT_LE(lastClock[scene], from + 100);
  }
  EXPECT_EQ(lastClock.count(9), 0u) << "nothing enters scene 9";
  // The defeat show's reset runs inside the stage's last frame, and the rest
  // of that frame finds every table free.
  EXPECT_EQ(liveAtChange.size(), 7u);
  for (const auto& [stage, live] : liveAtChange) EXPECT_EQ(live, 0) << "scene " << stage;

  ASSERT_EQ(prompts.size(), 1u) << "seven deaths of the still ship bring the prompt once";
  EXPECT_EQ(prompts[0].scene, 8);
  EXPECT_EQ(answerFrame, prompts[0].frame + 1) << "Y held from the next frame answers it";
  EXPECT_EQ(livesAfterAnswer, 111);
  EXPECT_EQ(scoreAfterAnswer, 0);
}

}  // namespace
