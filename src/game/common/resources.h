// The game's one start-up routine and what it loads: the picture handles,
// the two sounds, the starting high score and the first scene.
#pragma once
#include <cstdint>

// One object number per picture load, named after the file; the second load of
// "VAL402.BMP" has a field of its own (VAL402B).
struct SpriteHandleSet {
  int32_t ZBAK1 = 0, ZBAK2 = 0, ZBAK3 = 0, ZBAK4 = 0, ZBAK5 = 0, ZBAK6 = 0, BBAK1 = 0, GFBAK1 = 0;
  int32_t OPMY1 = 0, FBOM1 = 0, MYMY = 0, MYEND = 0, MYENDF = 0, MYGOODN = 0, SUJI09 = 0, SFLH1 = 0;
  int32_t SFLH2 = 0, SFLH3 = 0, FLHST = 0, FLHST2 = 0, FLW1 = 0, SPOWER1 = 0, FBAK1 = 0, SZAK1 = 0;
  int32_t SZAK3 = 0, SZAK4 = 0, SZAK2 = 0, SZAK5 = 0, SZAK6 = 0, SZAK7 = 0, SZAK8 = 0, SZAK9 = 0;
  int32_t SZAK10 = 0, SZAK12 = 0, SZAK13 = 0, SZAK14 = 0, SZAK15 = 0, SZAK16 = 0, SZAK21 = 0, SZAK22 = 0;
  int32_t SZAK23 = 0, SZAK24 = 0, SZAK30 = 0, SZAK31 = 0, SZAK32 = 0, SZAK33 = 0, SZAK40 = 0, SZAK41 = 0;
  int32_t SZAK50 = 0, SZAK51 = 0, SZAK52 = 0, SZAK53 = 0, SZAK54 = 0, SZAK55 = 0, SZAK60 = 0, VAL11 = 0;
  int32_t VAL12 = 0, VAL13 = 0, VAL1 = 0, VAL2 = 0, VAL3 = 0, TPANEL3 = 0, TPANEL2 = 0, FLZ01 = 0;
  int32_t ROCK1 = 0, BOSS11 = 0, BOSS21 = 0, BOSS31 = 0, BOSS41 = 0, BOSS51 = 0, BOSS61 = 0, BOSS71 = 0;
  int32_t BOS111 = 0, BOS511 = 0, VALL20 = 0, VAL201 = 0, VAL401 = 0, VAL402 = 0, VAL402B = 0, ZAL20 = 0;
  int32_t ZFIRE1 = 0, BBACK1 = 0, BBACK2 = 0, BBACK3 = 0, BBACK4 = 0, BBACK5 = 0, BBACK6 = 0, BBACK7 = 0;
  int32_t BACKSD = 0, TITLE = 0, VRKG1 = 0, VRKG2 = 0, VRKG3 = 0, LEVEL1 = 0, LEVEL0 = 0, CONTINU1 = 0;
};

extern SpriteHandleSet SpriteHandles;
extern int32_t ShotWav;  // "SHOT.WAV", 1 buffer; nothing plays it
extern int32_t BomWav;   // "BOM.WAV", 8 buffers: hits, deaths, defeats, pickups

// One picture load of the start-up, in load order.
struct SpriteLoad {
  const char* file;
  int32_t SpriteHandleSet::*field;
};
inline constexpr int StartupLoadsBeforeSounds = 81;
inline constexpr int StartupLoadsAfterSounds = 15;
extern const SpriteLoad StartupSpriteLoads[StartupLoadsBeforeSounds + StartupLoadsAfterSounds];

// Starts the engine, narrows drawing to the play field, loads every picture and
// both sounds, sets the high score to 500 and selects the title. Result unused.
int LoadGameResources();
