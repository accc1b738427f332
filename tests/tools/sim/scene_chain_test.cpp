// The program run headless from start-up: the scene chain with its wipes frame
// by frame, the entry music, and what each menu key sets.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/scenes.h"
#include "platform/keys.h"
#include "tools/sim/runner.h"

namespace {

// Snapshot taken after each frame: scene id, the scene's entered flag, the wipe state, the playing
// MIDI file's name, a by-value copy of GameState and PlayerSprite.
struct FrameRecord {
  int scene = 0, entered = 0;
  TransitionState transition;
  std::string midi;
  GameStateRecord game;
  int32_t sprite = 0;
};

// Records each frame under its frame number. Lookups use at(), so asking for a frame the run never
// reached throws and fails the test.
std::map<int, FrameRecord> RunRecording(const sim::Options& options) {
  std::map<int, FrameRecord> frames;
  sim::RunHooks hooks;
  // The hook captures frames by reference, which holds because RunSimulation runs to its end
  // before RunRecording returns.
  hooks.afterFrame = [&](int k) {
    frames[k] = {SystemState.SceneId, SystemState.SceneEntered, Transition, sim::PlayingMidiFile(), GameState,
                 PlayerSprite};
  };
  sim::RunSimulation(options, hooks);
  return frames;
}

// Key events are (frame, key, pressed); Down and Up differ only in that flag.
sim::KeyEvent Down(int frame, int key) { return {frame, key, true}; }
sim::KeyEvent Up(int frame, int key) { return {frame, key, false}; }

TEST(SceneChain, TitleToFirstStageThroughTheWipes) {
  sim::Options o;
  o.frames = 80;
  o.keys = {Down(5, plat::kKeyReturn),
            Up(40, plat::kKeyReturn),  // held: one change only
            Down(41, plat::kKeyF5),
            Up(42, plat::kKeyF5),
            Down(50, plat::kKeySpace),
            Up(51, plat::kKeySpace),
            Down(52, 'B'),
            Up(53, 'B'),
            Down(70, plat::kKeyF1),
            Up(71, plat::kKeyF1)};
  auto f = RunRecording(o);

  // One expected row: frame, SceneId, SceneEntered, then the transition's Type, Counter and
  // Direction.
  struct Expect {
    int frame, scene, entered, type, counter, direction;
    const char* what;
  };
  // Worked trace: Enter at frame 5 starts a 26-frame wipe. Counter falls by one a frame, 25 at
  // frame 6 and 1 at frame 30, and reaches 0 with Direction 0 at frame 31 (5 + 26).
  const Expect expects[] = {
      {1, 1, 0, 0, 0, 0, "title entered at the first frame"},
      {4, 1, 0, 0, 0, 0, "title"},
      {5, 12, 1, 1, 26, -1, "Enter: wipe type 1 of 26 frames to the ship select"},
      {6, 12, 0, 1, 25, -1, "ship select revealed under the snapshot"},
      {30, 12, 0, 1, 1, -1, "last step of the wipe still to come"},
      {31, 12, 0, 1, 0, 0, "wipe over after 26 frames"},
      {40, 12, 0, 1, 0, 0, "Enter held all along: the ship select does not react"},
      {41, 11, 1, 1, 26, -1, "F5: to the level select"},
      {66, 11, 0, 1, 1, -1, "the level select's wipe runs its 26 frames"},
      {67, 11, 0, 1, 0, 0, "level select waits for F1"},
      {70, 2, 1, 3, 26, -1, "F1: wipe type 3 into the first stage"},
      {71, 2, 0, 3, 25, -1, "first stage runs"},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.what);
    const FrameRecord& r = f.at(e.frame);
    EXPECT_EQ(r.scene, e.scene) << "frame " << e.frame;
    EXPECT_EQ(r.entered, e.entered) << "frame " << e.frame;
    EXPECT_EQ(r.transition.Type, e.type) << "frame " << e.frame;
    EXPECT_EQ(r.transition.Counter, e.counter) << "frame " << e.frame;
    EXPECT_EQ(r.transition.Direction, e.direction) << "frame " << e.frame;
    // Length stays 26 after a wipe ends because Type is kept; only the title frames before any
    // wipe show 0.
    EXPECT_EQ(r.transition.Length, e.type ? 26 : 0) << "frame " << e.frame;
  }

  // F5 at frame 41 chose ship type 1; F6 gives 2 in EntryMusicPerScene.
  EXPECT_EQ(f.at(41).game.ShipType, 1);
  EXPECT_EQ(f.at(41).sprite, 100) << "the ship picture takes the object after the 96 start-up loads";
  // Frame 69 is the last one before F1, after the Space and 'B' presses in the level select.
  EXPECT_EQ(f.at(69).game.StreakBackground, 1);
  EXPECT_EQ(f.at(69).game.ExplosionBlendMode, 1);
  // Frame 70 is the F1 frame, the first stage's entry: these are its starting values.
  const GameStateRecord& started = f.at(70).game;
  EXPECT_EQ(started.Lives, 111);
  EXPECT_EQ(started.BombStock, 5);
  EXPECT_EQ(started.Score, 0);
  EXPECT_EQ(started.HighScore, 500);
  EXPECT_EQ(started.PlayerX, 290.0f);
  EXPECT_EQ(started.PlayerY, 210.0f);
  EXPECT_EQ(started.StreakBackground, 1) << "options chosen before F1 carry into the game";
}

TEST(SceneChain, EntryMusicPerScene) {
  sim::Options o;
  o.frames = 70;
  o.keys = {Down(3, plat::kKeyReturn), Up(4, plat::kKeyReturn), Down(10, plat::kKeyF6),
            Up(11, plat::kKeyF6),      Down(20, plat::kKeyF1),  Up(21, plat::kKeyF1)};
  auto f = RunRecording(o);
  EXPECT_EQ(f.at(1).midi, "VRK5.MID");
  EXPECT_EQ(f.at(9).midi, "VRK5.MID") << "the menus keep the title's music";
  EXPECT_EQ(f.at(20).midi, "VRK5.MID");
  EXPECT_EQ(f.at(21).midi, "VRK1.MID") << "the first stage starts its own at its entry";
  // F6 at frame 10 both picks ship type 2 and moves on from the ship select.
  EXPECT_EQ(f.at(10).game.ShipType, 2);
}

// Drives ShipSelectScene directly inside the hook of a one-frame run, so only the calls below set
// PlayerSprite.
TEST(SceneChain, RepeatedShipChoicesReuseOneObjectPerPicture) {
  // F5 then F6 then F5 again, going back to the ship select by a direct change.
  sim::Options o;
  o.frames = 1;
  sim::RunHooks hooks;
  std::vector<int32_t> sprites;
  hooks.afterFrame = [&](int) {
    for (int i = 0; i < 50; ++i) {
      for (int key : {plat::kKeyF5, plat::kKeyF6}) {
        SystemState.LastKey = key;
        ShipSelectScene();
        sprites.push_back(PlayerSprite);
      }
    }
    // Clears LastKey so no F5 or F6 is left behind for the runner once the hook returns.
    SystemState.LastKey = 0;
  };
  sim::RunSimulation(o, hooks);
  // 50 rounds of two keys each give 100 entries. Every even one must be 100 and every odd one 101,
  // so each picture loads once and is reused.
  ASSERT_EQ(sprites.size(), 100u);
  for (size_t i = 0; i < sprites.size(); i += 2) {
    EXPECT_EQ(sprites[i], 100);
    EXPECT_EQ(sprites[i + 1], 101);
  }
}

// Each pass reaches one scene: 1 with no keys, 12 after Enter, 11 after Enter then F5. Escape goes
// down at frame 10.
TEST(SceneChain, EscapeQuitsFromAnyScene) {
  for (int scene : {1, 12, 11}) {
    sim::Options o;
    o.frames = 40;
    o.keys = {Down(2, plat::kKeyReturn), Up(3, plat::kKeyReturn)};
    if (scene == 11) o.keys.insert(o.keys.end(), {Down(5, plat::kKeyF5), Up(6, plat::kKeyF5)});
    if (scene == 1) o.keys.clear();
    o.keys.push_back(Down(10, plat::kKeyEscape));
    sim::RunReport report = sim::RunSimulation(o);
    EXPECT_TRUE(report.quit) << "scene " << scene;
    // Fewer than 12 frames of the 40 asked shows the run stopped right after the Escape.
    EXPECT_LT(report.framesRun, 12) << "scene " << scene;
  }
}

// Two runs with seed 99 and the same keys must give byte-identical state JSON.
TEST(SceneChain, RunsRepeatFromTheirSeed) {
  sim::Options o;
  o.frames = 30;
  o.seed = 99;
  o.keys = {Down(2, plat::kKeyReturn), Up(3, plat::kKeyReturn), Down(5, plat::kKeyF5),
            Up(6, plat::kKeyF5),       Down(8, plat::kKeyF1),   Up(9, plat::kKeyF1)};
  const std::string first = sim::RunSimulation(o).stateJson;
  const std::string second = sim::RunSimulation(o).stateJson;
  EXPECT_EQ(first, second);
  // SceneId 2 confirms the runs reached the first stage, so the comparison covers play and not
  // only the menus.
  EXPECT_NE(first.find("\"SceneId\":2"), std::string::npos);
}

}  // namespace
