// Every rectangle the bosses and Boss1's emitters draw lies inside the picture
// that start-up loaded for it, in every state that draws it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/system/call_record.h"
#include "engine/system/system_state.h"
#include "game/bosses/boss1_emitters.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/flow/world_reset.h"
#include "tests/tools/sim/with_program.h"

namespace {

void ExpectInsidePictures(const std::vector<DrawCall>& draws) {
  for (const DrawCall& d : draws) {
    const plat::Surface* s = ObjectSurface(d.object);
    ASSERT_NE(s, nullptr) << "object " << d.object << " is loaded";
    EXPECT_TRUE(d.left >= 0 && d.top >= 0 && d.left < d.right && d.top < d.bottom && d.right <= s->width &&
                d.bottom <= s->height)
        << "object " << d.object << " (" << s->width << " x " << s->height << "): " << d.left << ", " << d.top << " to "
        << d.right << ", " << d.bottom;
  }
}

TEST(BossPictures, EveryDrawnRectangleLiesInsideItsPicture) {
  WithProgram([] {
    std::vector<DrawCall> draws;
    DrawCallSink = &draws;
    SystemState.FrameDelta = 1.0f / 16;
    ResetWorld();
    for (auto& table : LockMarkerTables)
      for (LockMarker& m : table) m = LockMarker{.x = 200, .y = 200, .active = 1};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE("Boss" + std::to_string(i + 1));
      const BossRow& boss = BossRoster[i];
      // Every script range once, entry pictures included.
      for (int call = 0; call < 500; ++call) boss.move();
      // Every smoke cell with every group showing, then the defeat show's cells.
      boss.state->HitPoints = 1;
      for (int call = 0; call < 10; ++call) boss.draw();
      boss.state->HitPoints = 0;
      for (int call = 0; call < 10; ++call) boss.draw();
      EXPECT_GT(draws.size(), 100u);
      ExpectInsidePictures(draws);
      if (i == 7) {
        for (const DrawCall& d : draws) EXPECT_NE(d.object, 0);
      }
      draws.clear();
      ResetWorld();
    }
    for (int call = 0; call < 8; ++call) {
      Boss1TrioADraw(0);
      Boss1TrioBDraw(0);
      Boss1AimedDraw(0);
      Boss1FanADraw(0);
      Boss1FanBDraw(0);
    }
    Boss1AimedTable[0].active = 1;
    Boss1AimedDraw(0);
    ExpectInsidePictures(draws);
    DrawCallSink = nullptr;
  });
}

// The rings, fans, sprays and drops through every cell they step to from the
// reset's start cells, and the big bullets in the cell of every slot.
TEST(BossPictures, EveryEmitterCellLiesInsideItsPicture) {
  WithProgram([] {
    std::vector<DrawCall> draws;
    DrawCallSink = &draws;
    ResetWorld();
    for (int call = 0; call < 16; ++call) {
      for (const RingFanEmitter* e : RingFanEmitters) VolleyGunDraw(*e);
      for (const SprayEmitter* e : SprayEmitters) SprayDraw(*e);
      for (const DropSetRow* e : DropEmitters) DropSetDraw(*e);
    }
    EXPECT_GT(draws.size(), 60000u);
    ExpectInsidePictures(draws);
    DrawCallSink = nullptr;
  });
}

// The snapshot the wipe reveals from is the frame as drawn so far, the last
// call's bursts included, taken after the world was reset.
TEST(BossPictures, DefeatSnapshotHoldsTheFrameDrawnSoFar) {
  WithProgram([] {
    ResetWorld();
    SystemState.FrameDelta = 1.0f / 16;
    Boss1.X = 100;
    Boss1.Y = 0;
    Boss1.HitPoints = 0;
    Boss1Defeat();  // places the bursts over the boss
    ClearScreen();
    Boss1.DefeatClock = 70;
    Boss1Defeat();
    ASSERT_EQ(SystemState.SceneId, 3);
    const plat::Surface* screen = BackBuffer();
    const plat::Surface* shot = ObjectSurface(kSnapshotObject);
    ASSERT_NE(shot, nullptr);
    ASSERT_GE(shot->width, 640);
    ASSERT_GE(shot->height, 480);
    int lit = 0, differ = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint16_t p = screen->pixels[y * (screen->pitch / 2) + x];
        if (p != 0) ++lit;
        if (p != shot->pixels[y * (shot->pitch / 2) + x]) ++differ;
      }
    EXPECT_GT(lit, 10000) << "the bursts of the last call are on the screen";
    EXPECT_EQ(differ, 0);
  });
}

}  // namespace
