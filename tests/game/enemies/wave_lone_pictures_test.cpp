// Every rectangle that the waves, lone enemies, volley guns and drop sets draw
// lies inside the stand-in picture it is drawn from (the generated files
// beside the test binary).
#include <cstdlib>
#include <map>
#include <string>

#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/waves.h"
#include "assetgen_fixture.h"
#include "waves_fixture.h"

namespace {

using PicturesTest = waves_test::EnemyFixture;

struct Size {
  int w = 0, h = 0;
};

// Object number -> the size of the picture start-up loads into it.
std::map<int, std::pair<std::string, Size>> PictureSizes() {
  std::map<int, std::pair<std::string, Size>> out;
  for (int i = 0; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i) {
    const std::vector<uint8_t> d = assetgen_test::ReadAll(StartupSpriteLoads[i].file);
    Size s;
    if (d.size() >= 26) {
      s.w = static_cast<int32_t>(assetgen_test::Le(d, 18, 4));
      s.h = std::abs(static_cast<int32_t>(assetgen_test::Le(d, 22, 4)));
    }
    out[SpriteHandles.*StartupSpriteLoads[i].field] = {StartupSpriteLoads[i].file, s};
  }
  return out;
}

TEST_F(PicturesTest, EveryCellDrawnLiesInsideItsPicture) {
  // Every heading cell, every explosion cell and the marker of every wave kind.
  for (const WaveKindRow* w : WaveKinds) {
    for (float phase : {5.0f, 15.0f, 25.0f, 35.0f, 45.0f}) {
      w->table[0] = {.phase = phase, .x = 200, .y = 100, .active = 1};
      if (w->lockable) LockMarkerTable(w->lock)[0] = {230, 130, 1};
      WaveKindDraw(*w);
    }
    WaveKindHit(*w, 0);
    for (int n = 0; n < 8; ++n) WaveKindDraw(*w);
  }
  // Every sprite and every explosion cell of every lone enemy.
  for (const LoneEnemyRow* e : LoneEnemies) {
    *e->slot = EnemySlot{.x = 200, .y = 100, .active = 1};
    LoneEnemyDraw(*e);
    LoneEnemyHit(*e);
    for (int n = 0; n < 8; ++n) LoneEnemyDraw(*e);
  }
  // Every cell of every bullet strip, from each reset start cell on.
  for (int32_t start = 0; start < 10; ++start) {
    for (const VolleyGunRow* g : VolleyGuns) {
      g->table[0].frame = start;
      for (int n = 0; n < 16; ++n) VolleyGunDraw(*g);
    }
    for (const DropSetRow* d : DropSets) {
      d->table[0].frame = start;
      for (int n = 0; n < 7; ++n) DropSetDraw(*d);
    }
  }
  ASSERT_FALSE(draws.empty());
  const auto sizes = PictureSizes();
  for (const DrawCall& d : draws) {
    const auto it = sizes.find(d.object);
    ASSERT_NE(it, sizes.end()) << "object " << d.object;
    const std::string& file = it->second.first;
    const Size s = it->second.second;
    ASSERT_GT(s.w, 0) << file << " is there";
    EXPECT_TRUE(d.left >= 0 && d.top >= 0 && d.right <= s.w && d.bottom <= s.h && d.left < d.right && d.top < d.bottom)
        << file << " " << s.w << "x" << s.h << ": (" << d.left << ", " << d.top << ")-(" << d.right << ", " << d.bottom
        << ")";
  }
}

}  // namespace
