// A bomb guards the Zak4 slots it hits; one that rises out of the field before
// its explosion ends is freed by Move and refilled by Spawn, and the new enemy
// must be open to the weapons again. Played through the whole game headless.
#include <gtest/gtest.h>

#include "game/common/player_records.h"
#include "game/enemies/squads.h"
#include "platform/keys.h"
#include "tools/sim/runner.h"

namespace {

TEST(SquadGuardRun, ZakFourSlotsRefilledAfterABombAreHitAgain) {
  sim::Options o;
  o.frames = 300;
  o.dtMs = 62.5;
  o.seed = 1;
  o.keys = {{2, plat::kKeyReturn, true},
            {3, plat::kKeyReturn, false},
            {5, plat::kKeyF5, true},
            {6, plat::kKeyF5, false},
            {8, plat::kKeyF1, true},
            {9, plat::kKeyF1, false},
            {100, 'Z', true},
            {100, 'X', true},
            {120, 'Z', false},
            {120, 'X', false}};
  int guardedDuringBomb = 0, guardedAt260 = -1;
  bool shotHit = false;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int frame) {
    auto guarded = [] {
      int n = 0;
      for (const EnemySlot& s : Zak4Table) n += s.hitGuard != 0;
      return n;
    };
    // The bomb runs 48 frames from frame 100; its blasts guard the Zak4 slots
    // they touch, and the guarded enemies rise out of the field exploding
    // while Spawn refills them, until the kind's window closes.
    if (frame >= 100 && frame <= 148) guardedDuringBomb += guarded();
    if (frame == 260) {
      guardedAt260 = guarded();
      // The next window's Spawn, and a shot of the centre stream on the new
      // enemy for the shot pass of the next frame.
      Zak4Spawn(0);
      CentreStreamTable[0] = {static_cast<int32_t>(Zak4Table[0].x) + 20, static_cast<int32_t>(Zak4Table[0].y), 0, 0, 1};
    }
    if (frame == 261) shotHit = Zak4Table[0].exploding == 1;
  };
  sim::RunSimulation(o, hooks);
  ASSERT_GT(guardedDuringBomb, 0) << "the bomb guarded no Zak4: the scene moved";
  EXPECT_EQ(guardedAt260, 0) << "Zak4 slots still guarded after the bomb";
  EXPECT_TRUE(shotHit) << "a shot on the refilled Zak4 did not hit it";
}

}  // namespace
