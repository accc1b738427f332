// The ending scene and the end of a game, run headless frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/flow/parade.h"
#include "game/flow/scenes.h"
#include "game/flow/world_reset.h"
#include "platform/keys.h"
#include "tools/sim/runner.h"

namespace {

// One frame's recorded state: the scene and its entry flag, the playing MIDI file, a full copy of
// GameState and the first parade entry.
struct Snapshot {
  int scene = 0, entered = 0;
  std::string midi;
  GameStateRecord game;
  ParadeEntry parade0;
};

// Runs `frames` frames; setup(k) may change the state after frame k.
std::map<int, Snapshot> RunEnding(int frames, const std::vector<sim::KeyEvent>& keys,
                                  const std::function<void(int)>& setup) {
  // The snapshot of frame k is taken before setup(k) runs, so whatever setup changes after frame k
  // first shows in the snapshot of frame k+1.
  sim::Options o;
  o.frames = frames;
  o.keys = keys;
  std::map<int, Snapshot> out;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int k) {
    out[k] = {SystemState.SceneId, SystemState.SceneEntered, sim::PlayingMidiFile(), GameState, ParadeEntries[0]};
    setup(k);
  };
  sim::RunSimulation(o, hooks);
  return out;
}

// After frame 1 the program goes straight to the ending, as Boss6's defeat does.
void EnterEnding(int k) {
  // Acts only once, after frame 1; the position, bank frame and clock set here are values the
  // ending's entry must overwrite, which the tests check in frame 2.
  if (k != 1) return;
  ResetWorld();
  ChangeSceneDirect(10);
  GameState.PlayerX = 150.0f;
  GameState.PlayerY = 300.0f;
  GameState.BankFrame = 5;
  GameState.StageClock = 777.0f;
}

TEST(Ending, EntryMusicClockShipAndParade) {
  auto f = RunEnding(20, {}, EnterEnding);
  EXPECT_EQ(f.at(2).scene, 10);
  EXPECT_EQ(f.at(2).midi, "FLYEND1.MID");
  // Had the planted 777 survived the entry, the clock would read far above this; the expected
  // value is counted from zero.
  EXPECT_NEAR(f.at(2).game.StageClock, 0.017f * 9, 1e-4) << "the clock starts from 0 at the entry";
  EXPECT_EQ(f.at(2).game.PlayerX, 290.0f) << "level at (290, 400) after the first ending frame";
  EXPECT_EQ(f.at(2).game.PlayerY, 400.0f);
  EXPECT_EQ(f.at(2).game.BankFrame, 3);
  EXPECT_EQ(f.at(10).parade0.Active, 0);
  // Frames 2 to 11 are the first ten ending frames, so the parade's first entry turns active in
  // frame 11 and not in frame 10.
  EXPECT_EQ(f.at(11).parade0.Active, 1) << "the first boss starts at the tenth ending frame";
  EXPECT_EQ(f.at(11).parade0.Y, -360.0f);
  EXPECT_EQ(f.at(20).scene, 10);
}

TEST(Ending, SpaceReturnsToTheTitleAtOnceWithANewGame) {
  auto f = RunEnding(8, {{5, plat::kKeySpace, true}}, [](int k) {
    EnterEnding(k);
    // The score is planted after frame 3 so that the zero seen in frame 5 can only come from the
    // new-game reset that Space triggers.
    if (k == 3) GameState.Score = 1234;
  });
  EXPECT_EQ(f.at(5).scene, 1);
  EXPECT_EQ(f.at(5).entered, 1);
  EXPECT_EQ(f.at(5).game.Score, 0) << "the new-game reset";
  EXPECT_EQ(f.at(5).midi, "FLYEND1.MID") << "the music goes on until the title's entry";
  EXPECT_EQ(f.at(6).midi, "VRK5.MID");
  EXPECT_EQ(f.at(6).game.StreakBackground, 0);
}

TEST(Ending, TimeOutStopsTheMusicAndReturnsToTheTitle) {
  auto f = RunEnding(6, {}, [](int k) {
    EnterEnding(k);
    // Planted after frame 3, so frame 4 is the first to carry the clock past the time-out.
    if (k == 3) GameState.StageClock = 4455.0f;  // the next frame passes 4455
  });
  EXPECT_EQ(f.at(3).scene, 10);
  EXPECT_EQ(f.at(4).scene, 1);
  EXPECT_EQ(f.at(4).midi, "") << "stopped before leaving";
  EXPECT_EQ(f.at(4).game.StageClock, 0.0f) << "the world reset";
  EXPECT_EQ(f.at(5).midi, "VRK5.MID");
}

// Return, F5 and F1 lead through the menus into the first stage; the later keys repeat the same
// path for a second game.
TEST(GameOver, DeclinedContinueStopsTheMusicAndReturnsAfterNineSeconds) {
  // Frames of 125 ms: 72 frames are 9 s.
  sim::Options o;
  o.frames = 110;
  o.dtMs = 125;
  o.keys = {{2, plat::kKeyReturn, true},
            {3, plat::kKeyReturn, false},
            {5, plat::kKeyF5, true},
            {6, plat::kKeyF5, false},
            {8, plat::kKeyF1, true},
            {9, plat::kKeyF1, false},
            // a second game after the title came back
            {90, plat::kKeyReturn, true},
            {91, plat::kKeyReturn, false},
            {93, plat::kKeyF6, true},
            {94, plat::kKeyF6, false},
            {96, plat::kKeyF1, true},
            {97, plat::kKeyF1, false}};
  std::map<int, Snapshot> f;
  int overAt = 0;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int k) {
    f[k] = {SystemState.SceneId, SystemState.SceneEntered, sim::PlayingMidiFile(), GameState, {}};
    // Planted after frame 10, so frame 11 is the first frame to see the declined continue and set
    // GameOver.
    if (k == 10) {  // the state 'N' at the continue prompt leaves behind
      GameState.Lives = 0;
      GameState.ContinuePrompt = 1;
      GameState.ContinueDeclined = 1;
    }
    // Keeps only the first frame whose end shows GameOver; later frames leave it as it is.
    if (GameState.GameOver && overAt == 0) overAt = k;
  };
  sim::RunSimulation(o, hooks);
  ASSERT_EQ(f.at(10).scene, 2);
  EXPECT_EQ(f.at(10).midi, "VRK1.MID");
  ASSERT_EQ(overAt, 11);
  EXPECT_EQ(f.at(11).midi, "");
  EXPECT_EQ(f.at(11 + 71).scene, 2) << "still under the banner before 9 s";
  EXPECT_EQ(f.at(11 + 72).scene, 1) << "the title after 9 s";
  EXPECT_EQ(f.at(11 + 73).midi, "VRK5.MID");
  EXPECT_EQ(f.at(96).scene, 2);
  // The second game enters scene 2 by frame 96 and is still there at frame 110, so the first
  // game's nine-second count does not carry over into it.
  EXPECT_EQ(f.at(110).scene, 2) << "the second game is not sent back to the title";
  EXPECT_EQ(f.at(110).game.GameOver, 0);
}

TEST(LevelSelect, F2AndF3ResetWithoutLeaving) {
  // Each key gets a whole run of its own, with fresh options, snapshots and hooks.
  for (int key : {plat::KeyF(2), plat::KeyF(3)}) {
    sim::Options o;
    o.frames = 12;
    o.keys = {{2, plat::kKeyReturn, true},
              {3, plat::kKeyReturn, false},
              {5, plat::kKeyF5, true},
              {6, plat::kKeyF5, false},
              {8, key, true},
              {9, key, false}};
    std::map<int, Snapshot> f;
    sim::RunHooks hooks;
    hooks.afterFrame = [&](int k) {
      f[k] = {SystemState.SceneId, SystemState.SceneEntered, sim::PlayingMidiFile(), GameState, {}};
    };
    sim::RunSimulation(o, hooks);
    // Lives read 0 in the level select until the key goes down at frame 8, whose reset sets them
    // and the bomb stock while the scene stays 11.
    EXPECT_EQ(f.at(7).game.Lives, 0) << key;
    EXPECT_EQ(f.at(8).game.Lives, 111) << key;
    EXPECT_EQ(f.at(8).game.BombStock, 5) << key;
    EXPECT_EQ(f.at(12).scene, 11) << key;
  }
}

}  // namespace
