/*
 * Holds the picture and sound handles and the one routine that fills them. LoadGameResources opens
 * the screen, narrows the clip, then walks StartupSpriteLoads in order. For each row it stores the
 * returned object number into the named SpriteHandleSet field through the member pointer. The two
 * sound loads sit between row 81 and row 82, so the table's split into before and after counts is
 * also the split around the sounds. Afterwards it sets the starting high score and the scene ids.
 */
#include "game/common/resources.h"

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/sound/sound.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"

// Every handle is 0 until LoadGameResources writes it; code that draws before that call gets
// object number 0.
SpriteHandleSet SpriteHandles;
int32_t ShotWav = 0;
int32_t BomWav = 0;

// The row order is the call order of the loads. The array size is the sum of the two counts, so a
// row added without raising one of them makes the initializer too long to compile. Rows 1 to 81
// are loaded before the sounds and rows 82 to 96 after them.
const SpriteLoad StartupSpriteLoads[StartupLoadsBeforeSounds + StartupLoadsAfterSounds] = {
    {"ZBAK1.BMP", &SpriteHandleSet::ZBAK1},
    {"ZBAK2.BMP", &SpriteHandleSet::ZBAK2},
    {"ZBAK3.BMP", &SpriteHandleSet::ZBAK3},
    {"ZBAK4.BMP", &SpriteHandleSet::ZBAK4},
    {"ZBAK5.BMP", &SpriteHandleSet::ZBAK5},
    {"ZBAK6.BMP", &SpriteHandleSet::ZBAK6},
    {"BBAK1.BMP", &SpriteHandleSet::BBAK1},
    {"GFBAK1.BMP", &SpriteHandleSet::GFBAK1},
    {"OPMY1.BMP", &SpriteHandleSet::OPMY1},
    {"FBOM1.BMP", &SpriteHandleSet::FBOM1},
    {"MYMY.BMP", &SpriteHandleSet::MYMY},
    {"MYEND.BMP", &SpriteHandleSet::MYEND},
    {"MYENDF.BMP", &SpriteHandleSet::MYENDF},
    {"MYGOODN.BMP", &SpriteHandleSet::MYGOODN},
    {"SUJI09.BMP", &SpriteHandleSet::SUJI09},
    {"SFLH1.BMP", &SpriteHandleSet::SFLH1},
    {"SFLH2.BMP", &SpriteHandleSet::SFLH2},
    {"SFLH3.BMP", &SpriteHandleSet::SFLH3},
    {"FLHST.BMP", &SpriteHandleSet::FLHST},
    {"FLHST2.BMP", &SpriteHandleSet::FLHST2},
    {"FLW1.BMP", &SpriteHandleSet::FLW1},
    {"SPOWER1.BMP", &SpriteHandleSet::SPOWER1},
    {"FBAK1.BMP", &SpriteHandleSet::FBAK1},
    {"SZAK1.BMP", &SpriteHandleSet::SZAK1},
    {"SZAK3.BMP", &SpriteHandleSet::SZAK3},
    {"SZAK4.BMP", &SpriteHandleSet::SZAK4},
    {"SZAK2.BMP", &SpriteHandleSet::SZAK2},
    {"SZAK5.BMP", &SpriteHandleSet::SZAK5},
    {"SZAK6.BMP", &SpriteHandleSet::SZAK6},
    {"SZAK7.BMP", &SpriteHandleSet::SZAK7},
    {"SZAK8.BMP", &SpriteHandleSet::SZAK8},
    {"SZAK9.BMP", &SpriteHandleSet::SZAK9},
    {"SZAK10.BMP", &SpriteHandleSet::SZAK10},
    {"SZAK12.BMP", &SpriteHandleSet::SZAK12},
    {"SZAK13.BMP", &SpriteHandleSet::SZAK13},
    {"SZAK14.BMP", &SpriteHandleSet::SZAK14},
    {"SZAK15.BMP", &SpriteHandleSet::SZAK15},
    {"SZAK16.BMP", &SpriteHandleSet::SZAK16},
    {"SZAK21.BMP", &SpriteHandleSet::SZAK21},
    {"SZAK22.BMP", &SpriteHandleSet::SZAK22},
    {"SZAK23.BMP", &SpriteHandleSet::SZAK23},
    {"SZAK24.BMP", &SpriteHandleSet::SZAK24},
    {"SZAK30.BMP", &SpriteHandleSet::SZAK30},
    {"SZAK31.BMP", &SpriteHandleSet::SZAK31},
    {"SZAK32.BMP", &SpriteHandleSet::SZAK32},
    {"SZAK33.BMP", &SpriteHandleSet::SZAK33},
    {"SZAK40.BMP", &SpriteHandleSet::SZAK40},
    {"SZAK41.BMP", &SpriteHandleSet::SZAK41},
    {"SZAK50.BMP", &SpriteHandleSet::SZAK50},
    {"SZAK51.BMP", &SpriteHandleSet::SZAK51},
    {"SZAK52.BMP", &SpriteHandleSet::SZAK52},
    {"SZAK53.BMP", &SpriteHandleSet::SZAK53},
    {"SZAK54.BMP", &SpriteHandleSet::SZAK54},
    {"SZAK55.BMP", &SpriteHandleSet::SZAK55},
    {"SZAK60.BMP", &SpriteHandleSet::SZAK60},
    {"VAL11.BMP", &SpriteHandleSet::VAL11},
    {"VAL12.BMP", &SpriteHandleSet::VAL12},
    {"VAL13.BMP", &SpriteHandleSet::VAL13},
    {"VAL1.BMP", &SpriteHandleSet::VAL1},
    {"VAL2.BMP", &SpriteHandleSet::VAL2},
    {"VAL3.BMP", &SpriteHandleSet::VAL3},
    {"TPANEL3.BMP", &SpriteHandleSet::TPANEL3},
    {"TPANEL2.BMP", &SpriteHandleSet::TPANEL2},
    {"FLZ01.BMP", &SpriteHandleSet::FLZ01},
    {"ROCK1.BMP", &SpriteHandleSet::ROCK1},
    {"BOSS11.BMP", &SpriteHandleSet::BOSS11},
    {"BOSS21.BMP", &SpriteHandleSet::BOSS21},
    {"BOSS31.BMP", &SpriteHandleSet::BOSS31},
    {"BOSS41.BMP", &SpriteHandleSet::BOSS41},
    {"BOSS51.BMP", &SpriteHandleSet::BOSS51},
    {"BOSS61.BMP", &SpriteHandleSet::BOSS61},
    {"BOSS71.BMP", &SpriteHandleSet::BOSS71},
    {"BOS111.BMP", &SpriteHandleSet::BOS111},
    {"BOS511.BMP", &SpriteHandleSet::BOS511},
    {"VALL20.BMP", &SpriteHandleSet::VALL20},
    {"VAL201.BMP", &SpriteHandleSet::VAL201},
    {"VAL401.BMP", &SpriteHandleSet::VAL401},
    {"VAL402.BMP", &SpriteHandleSet::VAL402},
    {"VAL402.BMP", &SpriteHandleSet::VAL402B},
    {"ZAL20.BMP", &SpriteHandleSet::ZAL20},
    {"ZFIRE1.BMP", &SpriteHandleSet::ZFIRE1},
    // the sounds are loaded here
    {"BBACK1.BMP", &SpriteHandleSet::BBACK1},
    {"BBACK2.BMP", &SpriteHandleSet::BBACK2},
    {"BBACK3.BMP", &SpriteHandleSet::BBACK3},
    {"BBACK4.BMP", &SpriteHandleSet::BBACK4},
    {"BBACK5.BMP", &SpriteHandleSet::BBACK5},
    {"BBACK6.BMP", &SpriteHandleSet::BBACK6},
    {"BBACK7.BMP", &SpriteHandleSet::BBACK7},
    {"BACKSD.BMP", &SpriteHandleSet::BACKSD},
    {"TITLE.BMP", &SpriteHandleSet::TITLE},
    {"VRKG1.BMP", &SpriteHandleSet::VRKG1},
    {"VRKG2.BMP", &SpriteHandleSet::VRKG2},
    {"VRKG3.BMP", &SpriteHandleSet::VRKG3},
    {"LEVEL1.BMP", &SpriteHandleSet::LEVEL1},
    {"LEVEL0.BMP", &SpriteHandleSet::LEVEL0},
    {"CONTINU1.BMP", &SpriteHandleSet::CONTINU1},
};

int LoadGameResources() {
  // The screen is opened before any load, since every LoadObject call below follows it.
  zaRizi::Screen(640, 480, 2);
  // The clip is set once here and stays for every later draw until other code changes it.
  SetClipRect(100, 0, 540, 480);
  for (int i = 0; i < StartupLoadsBeforeSounds; ++i)
    SpriteHandles.*StartupSpriteLoads[i].field = zaRizi::LoadObject(StartupSpriteLoads[i].file, 1);
  // These two loads sit after the first StartupLoadsBeforeSounds pictures and before the rest,
  // keeping the table's split in step with the call order.
  ShotWav = duRadid::LoadObject("SHOT.WAV", 1);
  BomWav = duRadid::LoadObject("BOM.WAV", 8);
  for (int i = StartupLoadsBeforeSounds; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i)
    SpriteHandles.*StartupSpriteLoads[i].field = zaRizi::LoadObject(StartupSpriteLoads[i].file, 1);
  // Each call resets the high score to 500. AddScore raises it only when the score passes it.
  GameState.HighScore = 500;
  // The scene ids are written last, after every load has finished.
  SystemState.SceneId = 1;
  SystemState.PrevSceneId = 0;
  // Always 1; the routine has no failure path of its own.
  return 1;
}
