// The stage backgrounds: eight scrolling columns of tiles, the 100 falling
// streaks that replace them on request, and the side panels.
#pragma once
#include <cstdint>

struct BackgroundTile {
  float X = 0.0f, Y = 0.0f;
};
inline constexpr int BackgroundTilesPerTable = 5;
inline constexpr int BackgroundCount = 8;
struct BackgroundTileTable {
  BackgroundTile tiles[BackgroundTilesPerTable];
};
// Backgrounds 1 to 8 are entries 0 to 7.
extern BackgroundTileTable BackgroundTileTables[BackgroundCount];
// Background 8's picture: start-up never loads it, so it stays 0.
extern int32_t Background8Picture;

struct StreakParticle {
  int32_t Kind = 0;
  float X = 0.0f, Y = 0.0f;
  float VY = 0.0f;
};
inline constexpr int StreakCount = 100;
extern StreakParticle Streaks[StreakCount];

// The speed of background n (1..8) at a StageClock value: the sum of every
// closed range holding it.
float BackgroundSpeed(int background, float stageClock);

void ScrollStageBackground1();
void ScrollStageBackground2();
void ScrollStageBackground3();
void ScrollStageBackground4();
void ScrollStageBackground5();
void ScrollStageBackground6();
void ScrollStageBackground7();
void ScrollStageBackground8();

// One pass over the streaks; a streak that leaves restarts at the top falling at
// base .. base + range - 1 pixels per second.
void UpdateFallingStreaks(int range, int base);
void DrawSidePanels();

// The world reset scatters the streaks over the whole field.
void ScatterFallingStreaks();
// A new game puts tile i of every table at (-500, -480 i): the first pass of
// each stage then draws nothing.
void RestackBackgroundTilesForNewGame();
