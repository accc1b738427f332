/*
 * Runs the menu scenes and the scene changes. The title cycles pictures by its frame counter, and
 * Enter wipes to ship select. F5 or F6 picks a ship, loading its picture on first choice, and
 * wipes to level select. F1 resets the world and the game and wipes into stage 1. Space and B set
 * the streak-background and blend options, which last until the title is entered again. A wipe
 * captures the presented frame before SceneId changes; the direct change only sets the ids.
 */
#include <string>

#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/engine_calls.h"
#include "game/flow/scenes.h"
#include "game/flow/world_reset.h"
#include "platform/keys.h"
#include "platform/sjis.h"

int32_t TitleFrameCounter = 0;
int32_t ShipPictureObjects[2] = {0, 0};
bool ShipPictureLoaded[2] = {false, false};

namespace {

struct TitlePicture {
  int32_t from, to;  // closed range of the counter
  int32_t SpriteHandleSet::*picture;
  int32_t width, height;
  int32_t x, y;
};
// The ranges leave gaps of nine frames (501 to 509 and so on) in which only the cleared screen
// shows. The title picture is smaller and centred at (130, 90).
constexpr TitlePicture TitlePictures[] = {
    {0, 500, &SpriteHandleSet::VRKG3, 440, 480, 100, 0},     {510, 1000, &SpriteHandleSet::VRKG1, 440, 480, 100, 0},
    {1010, 1500, &SpriteHandleSet::VRKG2, 440, 480, 100, 0}, {1510, 2000, &SpriteHandleSet::VRKG3, 440, 480, 100, 0},
    {2010, 2500, &SpriteHandleSet::VRKG2, 440, 480, 100, 0}, {2510, 3600, &SpriteHandleSet::TITLE, 380, 300, 130, 90},
};
constexpr int32_t TitleCycleEnd = 3600;

constexpr const char* TitleHelp = "[ESC]:終了/[Enter]:ゲーム開始/カーソルキー:自機の移動/[Z][Shift]:弾の発射";

// The engine draws Shift-JIS text; the help line is converted once.
const std::string& TitleHelpSjis() {
  // Converted on the first call and kept for the life of the process.
  static const std::string text = plat::Utf8ToSjis(TitleHelp);
  return text;
}

// The first choice of a ship loads its picture; later choices reuse the object,
// so choosing again and again never fills the object table. A failed load is
// not repeated either: it would take a further entry each time.
int32_t ShipPicture(int type, const char* file) {
  if (!ShipPictureLoaded[type - 1]) {
    ShipPictureObjects[type - 1] = zaRizi::LoadObject(file, 1);
    ShipPictureLoaded[type - 1] = true;
  }
  return ShipPictureObjects[type - 1];
}

}  // namespace

// The snapshot is taken before SceneId changes, so it holds the frame the current scene last
// presented. Counter starts at the full length and counts with Direction -1.
void ChangeSceneWithWipe(int scene, int type, int length) {
  Transition.Type = type;
  Transition.Length = length;
  CaptureScreen(kSnapshotObject, 0, 0, ScreenState.width, ScreenState.height);
  SystemState.SceneId = scene;
  SystemState.PrevSceneId = 0;
  Transition.Counter = length;
  Transition.Direction = -1;
}

void ChangeSceneDirect(int scene) {
  SystemState.SceneId = scene;
  SystemState.PrevSceneId = 0;
}

void TitleScene() {
  // Leaving the options at 0 here means a Space or B pressed in level select lasts only until the
  // player comes back to the title.
  if (SystemState.SceneEntered) {
    PlayMidi("VRK5.MID", 1);
    TitleFrameCounter = 0;
    GameState.StreakBackground = 0;
    GameState.ExplosionBlendMode = 0;
    GameState.ShipType = 0;
  }
  ClearScreen();
  TitleFrameCounter += 1;
  for (const TitlePicture& p : TitlePictures)
    if (TitleFrameCounter >= p.from && TitleFrameCounter <= p.to)
      BltObject(p.x, p.y, SpriteHandles.*p.picture, 0, 0, p.width, p.height);
  // The counter is raised before the test, so a cycle draws on counts 1 to 3600. Count 3601 draws
  // nothing and wraps to 0.
  if (TitleFrameCounter > TitleCycleEnd) TitleFrameCounter = 0;
  DrawDebugText(0, 460, TitleHelpSjis().c_str());
  PresentFrame();
  // Scene 12 is ship select; both menus use wipe type 1 over 26 frames.
  if (SystemState.LastKey == plat::kKeyReturn) ChangeSceneWithWipe(12, 1, 26);
}

void ShipSelectScene() {
  ClearScreen();
  BltObject(100, 0, SpriteHandles.BBACK2, 0, 0, 440, 480);
  BltObject(100, 0, SpriteHandles.LEVEL0, 0, 0, 440, 480);
  PresentFrame();
  if (SystemState.LastKey == plat::kKeyF5) {
    // F5 chooses ship 1 (MY.BMP) and F6 ship 2 (MY2.BMP). Either one leads to level select, scene
    // 11.
    PlayerSprite = ShipPicture(1, "MY.BMP");
    GameState.ShipType = 1;
    ChangeSceneWithWipe(11, 1, 26);
  }
  if (SystemState.LastKey == plat::kKeyF6) {
    PlayerSprite = ShipPicture(2, "MY2.BMP");
    GameState.ShipType = 2;
    ChangeSceneWithWipe(11, 1, 26);
  }
}

void LevelSelectScene() {
  ClearScreen();
  BltObject(140, 0, SpriteHandles.LEVEL1, 0, 0, 360, 480);
  PresentFrame();
  const int32_t key = SystemState.LastKey;
  // Only F1 leaves this scene, with wipe type 3 into scene 2 (stage 1). F2 and F3 run the same
  // resets but stay here.
  if (key == plat::KeyF(1)) {
    ResetWorld();
    ResetNewGame();
    ChangeSceneWithWipe(2, 3, 26);
  }
  if (key == plat::KeyF(2) || key == plat::KeyF(3)) {
    ResetWorld();
    ResetNewGame();
  }
  // StreakBackground 1 makes stages 1 to 7 draw falling streaks instead of their tile column.
  if (key == plat::kKeySpace) GameState.StreakBackground = 1;
  if (key == plat::KeyLetter('B')) GameState.ExplosionBlendMode = 1;
}
