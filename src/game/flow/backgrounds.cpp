/*
 * Scrolls the stage backgrounds, moves the falling streaks and draws the side panels. Each
 * ScrollStageBackgroundN runs one pass over its five-tile column: it draws each tile, moves it
 * down by FrameDelta times BackgroundSpeed, and puts the column back in its stacked start once the
 * last tile reaches y 0. BackgroundSpeed sums a per-background step table over StageClock. The
 * steps are closed ranges, so at a shared end two steps add. A streak that leaves the field is
 * given a new kind, place and speed, and the world reset scatters all of them at once.
 */
#include "game/flow/backgrounds.h"

#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/engine_calls.h"

BackgroundTileTable BackgroundTileTables[BackgroundCount];
int32_t Background8Picture = 0;
StreakParticle Streaks[StreakCount];

namespace {

struct SpeedStep {
  float from, to;  // closed range of StageClock
  float speed;
};
// Upper end of the last step, near the largest float, so that step holds for every clock from its
// start on.
constexpr float Open = 3.0e38f;

// Neighbouring rows share their ends, so a clock on a boundary gets both speeds: at 500, {0, 500,
// 150} and {500, 530, 200} give 350.
constexpr SpeedStep Steps2[] = {{0, 500, 150},   {500, 530, 200},  {530, 560, 300},   {560, 590, 400},  {590, 620, 500},
                                {620, 650, 600}, {650, 1000, 700}, {1000, 1150, 360}, {1150, Open, 200}};
constexpr SpeedStep Steps4[] = {{0, 400, 150},   {400, 450, 200},  {450, 500, 250},   {500, 550, 320},  {550, 600, 390},
                                {600, 650, 450}, {650, 1000, 550}, {1000, 1150, 360}, {1150, Open, 180}};
constexpr SpeedStep Steps5[] = {{0, 500, 150},   {500, 530, 200},  {530, 560, 300},   {560, 590, 400},  {590, 620, 500},
                                {620, 650, 600}, {650, 1000, 700}, {1000, 1150, 600}, {1150, Open, 500}};
constexpr SpeedStep Steps6[] = {{0, 600, 150},   {600, 650, 200}, {650, 700, 250},  {700, 750, 320},  {750, 800, 390},
                                {800, 850, 450}, {850, 900, 550}, {900, 1150, 360}, {1150, Open, 280}};

// A clock in no range, such as a negative one, gets speed 0.
template <int N>
float SumSteps(const SpeedStep (&steps)[N], float clock) {
  float speed = 0.0f;
  for (const SpeedStep& s : steps)
    if (clock >= s.from && clock <= s.to) speed += s.speed;
  return speed;
}

// Background 8, and any number outside 1 to 7, uses Background8Picture.
int32_t BackgroundPicture(int background) {
  switch (background) {
    case 1: return SpriteHandles.BBACK1;
    case 2: return SpriteHandles.BBACK2;
    case 3: return SpriteHandles.BBACK3;
    case 4: return SpriteHandles.BBACK4;
    case 5: return SpriteHandles.BBACK5;
    case 6: return SpriteHandles.BBACK6;
    case 7: return SpriteHandles.BBACK7;
    default: return Background8Picture;
  }
}

// Tile j goes to y = -480 j, so tile 0 fills the field and tile 4 starts at -1920: the column is
// five screens tall.
void RestackColumn(BackgroundTileTable& table) {
  for (int j = 0; j < BackgroundTilesPerTable; ++j) {
    table.tiles[j].X = 100.0f;
    table.tiles[j].Y = -480.0f * static_cast<float>(j);
  }
}

// Background must be 1 to 8; it indexes the table directly with no check.
void ScrollPass(int background) {
  BackgroundTileTable& table = BackgroundTileTables[background - 1];
  const int32_t picture = BackgroundPicture(background);
  const float speed = BackgroundSpeed(background, GameState.StageClock);
  for (int i = 0; i < BackgroundTilesPerTable; ++i) {
    BackgroundTile& tile = table.tiles[i];
    const int x = varnosk::SaturateToInt(tile.X), y = varnosk::SaturateToInt(tile.Y);
    // Background 1 covers the field; the others let the cleared buffer show through.
    if (background == 1)
      BltObjectOpaque(x, y, picture, 0, 0, 440, 480);
    else
      BltObject(x, y, picture, 0, 0, 440, 480);
    // The tile was drawn at its old X first, so a tile parked at x -500 by the new-game restack
    // draws off the field once and joins the column at x 100 on the next pass.
    tile.X = 100.0f;
    tile.Y += SystemState.FrameDelta * speed;
    // Tile 4 is the last to move, so in steady scrolling this fires only after the whole column
    // has drawn. A column whose last tile already sits at or below 0, as after ResetGameRecords
    // zeroes the tables, is restacked on the first tile, and the rest of that pass is skipped.
    if (table.tiles[BackgroundTilesPerTable - 1].Y >= 0.0f) {
      RestackColumn(table);
      return;
    }
  }
}

}  // namespace

// For example, background 6 at clock 900 lies in both {850, 900, 550} and {900, 1150, 360} and
// scrolls at 910. Background 1 is constant, and backgrounds 2, 3 and 7 share one table.
float BackgroundSpeed(int background, float stageClock) {
  switch (background) {
    case 1: return 120.0f;
    case 2:
    case 3:
    case 7: return SumSteps(Steps2, stageClock);
    case 4: return SumSteps(Steps4, stageClock);
    case 5: return SumSteps(Steps5, stageClock);
    case 6: return SumSteps(Steps6, stageClock);
    default: return 490.0f;
  }
}

void ScrollStageBackground1() { ScrollPass(1); }
void ScrollStageBackground2() { ScrollPass(2); }
void ScrollStageBackground3() { ScrollPass(3); }
void ScrollStageBackground4() { ScrollPass(4); }
void ScrollStageBackground5() { ScrollPass(5); }
void ScrollStageBackground6() { ScrollPass(6); }
void ScrollStageBackground7() { ScrollPass(7); }
void ScrollStageBackground8() { ScrollPass(8); }

// Kind 0 to 6 picks a 3-pixel-wide cell of MYMY from x 139 + 3k, so kind 6 draws 157 to 160. A
// streak is drawn at its old place before it moves.
void UpdateFallingStreaks(int range, int base) {
  for (StreakParticle& s : Streaks) {
    const int k = s.Kind;
    BltObject(varnosk::SaturateToInt(s.X), varnosk::SaturateToInt(s.Y), SpriteHandles.MYMY, 139 + 3 * k, 70,
              142 + 3 * k, 80);
    s.Y += s.VY * SystemState.FrameDelta;
    // A streak counts as gone when it is left of 100, right of 540 or below 480. It restarts 0 to
    // 49 pixels above the top.
    if (s.X < 100.0f || s.X > 540.0f || s.Y > 480.0f) {
      s.Kind = varnosk::RandomNext() % 7;
      s.X = static_cast<float>(100 + varnosk::RandomNext() % 540);
      s.Y = static_cast<float>(-(varnosk::RandomNext() % 50));
      s.VY = static_cast<float>(base + varnosk::RandomNext() % range);
    }
  }
}

// Four columns of 50 by 120 pieces at x 0, 50, 540 and 590, four rows high. They cover the strips
// left and right of the 100 to 540 play field.
void DrawSidePanels() {
  for (int x : {0, 50, 540, 590})
    for (int y : {0, 120, 240, 360}) BltObjectOpaque(x, y, SpriteHandles.BACKSD, 0, 0, 50, 120);
}

void ScatterFallingStreaks() {
  for (StreakParticle& s : Streaks) {
    s.Kind = varnosk::RandomNext() % 7;
    s.X = static_cast<float>(100 + varnosk::RandomNext() % 540);
    // Unlike a restart, the scatter places a streak anywhere from 0 to 479 down and gives it a
    // speed of 100 to 199.
    s.Y = static_cast<float>(varnosk::RandomNext() % 480);
    s.VY = static_cast<float>(100 + varnosk::RandomNext() % 100);
  }
}

void RestackBackgroundTilesForNewGame() {
  for (BackgroundTileTable& table : BackgroundTileTables)
    for (int i = 0; i < BackgroundTilesPerTable; ++i) {
      table.tiles[i].X = -500.0f;
      table.tiles[i].Y = -480.0f * static_cast<float>(i);
    }
}
