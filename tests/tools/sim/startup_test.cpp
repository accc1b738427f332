// LoadGameResources: the order of the loads, the sounds, the first scene, and a
// missing picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/scenes.h"
#include "platform/files.h"
#include "platform/headless/headless_system.h"
#include "tools/sim/runner.h"

namespace {

// Globals copied at the end of the first frame, together with the state JSON that the run reports
// once it has ended.
struct Loaded {
  SpriteHandleSet handles;
  int32_t shot = 0, bom = 0;
  int32_t highScore = 0, scene = 0;
  RectI clip;
  std::string json;
};

Loaded StartAndLook() {
  Loaded out;
  sim::Options o;
  o.frames = 1;
  sim::RunHooks hooks;
  // The hook runs after frame 1, inside RunSimulation. It captures out by reference, so the copies
  // it makes outlast the run.
  hooks.afterFrame = [&](int) {
    out.handles = SpriteHandles;
    out.shot = ShotWav;
    out.bom = BomWav;
    out.highScore = GameState.HighScore;
    out.scene = SystemState.SceneId;
    out.clip = ClipRect;
  };
  out.json = sim::RunSimulation(o, hooks).stateJson;
  return out;
}

TEST(Startup, NinetySixLoadsFillObjectsFourToNinetyNineInOrder) {
  const Loaded l = StartAndLook();
  EXPECT_NE(l.json.find("\"ErrorBoxCount\":0"), std::string::npos) << "every stand-in file is there";
  // Entry i of the load table must hold object 4 + i. The first load therefore takes object 4
  // (ZBAK1), and with 96 loads the last one takes 99 (CONTINU1).
  for (int i = 0; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i)
    EXPECT_EQ(l.handles.*StartupSpriteLoads[i].field, 4 + i) << StartupSpriteLoads[i].file;
  // VAL402 and VAL402B are consecutive entries, so they get consecutive objects 81 and 82.
  EXPECT_EQ(l.handles.VAL402, 81);
  EXPECT_EQ(l.handles.VAL402B, 82) << "the second load of VAL402.BMP is an object of its own";
  EXPECT_EQ(l.handles.ZBAK1, 4);
  EXPECT_EQ(l.handles.BBACK1, 85);
  EXPECT_EQ(l.handles.CONTINU1, 99);
  // Both sounds loaded, shown by non-negative handles, and they went into different slots.
  EXPECT_GE(l.shot, 0);
  EXPECT_GE(l.bom, 0);
  EXPECT_NE(l.shot, l.bom);
  EXPECT_EQ(l.highScore, 500);
  EXPECT_EQ(l.scene, 1);
  // The clip spans x 100 to 540 at full height: a 440-pixel-wide field centred in the 640-pixel
  // screen.
  EXPECT_EQ(l.clip.left, 100);
  EXPECT_EQ(l.clip.top, 0);
  EXPECT_EQ(l.clip.right, 540);
  EXPECT_EQ(l.clip.bottom, 480);
}

TEST(Startup, LoadTableNamesEveryFieldOnce) {
  // Each load writes a different field: mark them all in one record.
  SpriteHandleSet marks;
  // Writes i + 1 through each entry's member pointer. If two entries named one field, the later
  // write would overwrite the earlier one and the set would hold fewer than 96 values.
  for (int i = 0; i < 96; ++i) marks.*StartupSpriteLoads[i].field = i + 1;
  std::set<int32_t> seen;
  for (int i = 0; i < 96; ++i) seen.insert(marks.*StartupSpriteLoads[i].field);
  EXPECT_EQ(seen.size(), 96u);
  // With exactly 96 int32_t fields in the record, the table covers every field it has.
  EXPECT_EQ(sizeof(SpriteHandleSet), 96 * sizeof(int32_t));
}

// A program folder holding every file but one.
class MissingFileTest : public ::testing::Test {
 protected:
  // Builds a temporary program folder of symbolic links to every file except ZBAK5.BMP, BOM.WAV
  // and MY.BMP, then points the program folder at it. The trailing slash is there because file
  // names are appended to the folder directly.
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(plat::ProgramFolder())) {
      const std::string name = entry.path().filename().string();
      if (name == "ZBAK5.BMP" || name == "BOM.WAV" || name == "MY.BMP") continue;
      std::filesystem::create_symlink(entry.path(), dir_ / name);
    }
    plat::SetProgramFolderOverride(dir_.string() + "/");
  }
  void TearDown() override {
    // The override is cleared before the folder goes, so later tests load from the real program
    // folder again.
    plat::SetProgramFolderOverride("");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(MissingFileTest, MissingPicturesCostAnErrorBoxAndStartUpGoesOn) {
  const Loaded l = StartAndLook();
  // Each of the two missing pictures raises one error box, and the missing sound raises none. The
  // trailing comma stops the match from also accepting a count such as 20.
  EXPECT_NE(l.json.find("\"ErrorBoxCount\":2,"), std::string::npos) << l.json;
  EXPECT_NE(l.json.find("zaRizi::LoadObject : BMPファイルを読み込めません"), std::string::npos);
  EXPECT_EQ(l.handles.ZBAK5, 0) << "the failed load keeps 0";
  // ZBAK4 at 7 and ZBAK6 at 9 show that object 8 still went to the failed ZBAK5 load.
  EXPECT_EQ(l.handles.ZBAK4, 7);
  EXPECT_EQ(l.handles.ZBAK6, 9) << "the failed load's entry stays taken";
  // A sound that cannot be loaded leaves its handle at -1.
  EXPECT_EQ(l.bom, -1);
  EXPECT_EQ(l.scene, 1);
}

}  // namespace

namespace {

// MY.BMP is missing in this folder. Thirty F5 presses at the ship select each make a choice, yet
// only the first may try the load and raise a box.
TEST_F(MissingFileTest, AMissingShipPictureIsTriedOnceOnly) {
  sim::Options o;
  o.frames = 1;
  size_t boxesBefore = 0, boxesAfter = 0;
  int32_t sprite = -1;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int) {
    // Boxes raised during start-up are counted first, so only the boxes from the ship choices are
    // compared.
    boxesBefore = plat::headless::Boxes().size();
    for (int i = 0; i < 30; ++i) {
      SystemState.LastKey = 116;  // F5
      ShipSelectScene();
    }
    SystemState.LastKey = 0;
    boxesAfter = plat::headless::Boxes().size();
    sprite = PlayerSprite;
  };
  sim::RunSimulation(o, hooks);
  EXPECT_EQ(boxesAfter, boxesBefore + 1) << "one error box for the first choice only";
  EXPECT_EQ(sprite, 0) << "the ship is drawn from internal object 0";
}

}  // namespace
