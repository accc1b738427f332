// The boss bodies: move scripts call by call, smoke, markers, the defeat show's
// timing, effects and explosion placement.
#include <map>
#include <string>
#include <vector>

#include "engine/draw/presenter.h"
#include "game/bosses/boss_body.h"
#include "game/common/player_records.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using BossBody = BossTest;

// One expected sample of a boss's move script: where the boss sits and what its script clock reads
// after a given number of move calls.
struct ScriptPoint {
  // A running total counted from the reset, not a step count, so each case's points must be in
  // rising order; the loop in the test never steps back.
  int calls;
  // Compared with EXPECT_EQ, so each value must come out exact in float; steps of 0.625 (five
  // eighths) keep the sums exact.
  float x, y, clock;
};

// Every boss from the reset, at 1/16 s per call (0.625 clock units).
struct ScriptCase {
  // One-based, used as BossRoster[boss - 1].
  int boss;
  std::vector<ScriptPoint> points;
};

// Until a wrap, the clock column is calls × 0.625, e.g. 97 × 0.625 = 60.625 and 216 × 0.625 = 135.
// After a wrap (Boss1 at 386, Boss2 at 354) it restarts from the value the script sets back to,
// then gains 0.625 again: 151 then 151.625.
const ScriptCase kScripts[] = {
    {1,
     {{32, -500, 500, 20},        // the intro runs while the boss waits parked
      {97, 100, -360, 60.625f},   // (60, 90]: set above the field
      {145, 100, -360, 90.625f},  // the gap between 90 and 91
      {146, 100, -355, 91.25f},
      {215, 100, -10, 134.375f},
      {216, 100, 0, 135},  // moved down, then set home, in one call
      {259, 100, 0, 161.875f},
      {273, 170, 0, 170.625f},
      {275, 170, 0, 171.875f},  // the gap between 171 and 172
      {304, 25, 0, 190},
      {320, 100, 0, 200},
      {336, 193.75f, 46.875f, 210},
      {352, 100, 0, 220},
      {368, 6.25f, 46.875f, 230},
      {384, 100, 0, 240},
      {386, 100, 0, 151},  // clock past 241 goes back to 151
      {387, 100, 0, 151.625f}}},
    {2,
     {{48, 100, -380, 30},
      {50, 100, -375.3125f, 31.25f},
      {119, 100, -51.875f, 74.375f},
      {120, 100, 0, 75},  // the fall's last step, then home
      {160, 100, 0, 100},
      {208, 217.5f, 0, 130},
      {304, -20, 0, 190},
      {352, 97.5f, 0, 220},
      {354, 97.5f, 0, 80},
      {355, 100, 0, 80.625f}}},
    {3,
     {{48, 90, -380, 30},
      {50, 90, -374.875f, 31.25f},
      {119, 90, -21.25f, 74.375f},
      {120, 90, 0, 75},
      {208, 207.5f, 0, 130},
      {304, -30, 0, 190},
      {352, 87.5f, 0, 220},
      {354, 87.5f, 0, 80},
      {355, 90, 0, 80.625f}}},
    {4,
     {{48, 130, -480, 30},
      {50, 130, -473.5f, 31.25f},
      {119, 130, -25, 74.375f},
      {120, 130, 0, 75},
      {208, 247.5f, 0, 130},
      {304, 10, 0, 190},
      {352, 127.5f, 0, 220},
      {354, 127.5f, 0, 80},
      {355, 130, 0, 80.625f}}},
    {5,
     {{96, -500, 500, 60},
      {97, 130, -460, 60.625f},
      {145, 130, -460, 90.625f},
      {146, 130, -454, 91.25f},
      {221, 130, -10, 138.125f},
      {222, 130, -10, 138.75f},  // the gap between 138 and 139
      {223, 130, 0, 139.375f},
      {256, 130, 0, 160},
      {304, 247.5f, 0, 190},
      {400, 10, 0, 250},
      {448, 127.5f, 0, 280},
      {450, 127.5f, 0, 151},
      {451, 130, 0, 151.625f}}},
    {6,
     {{48, 100, -460, 30},
      {50, 100, -453.4375f, 31.25f},
      {123, 100, 25.625f, 76.875f},
      {124, 100, 25.625f, 77.5f},  // past the fall's end, short of home: it stays below 0
      {125, 100, 0, 78.125f},
      {208, 217.5f, 0, 130},
      {304, -20, 0, 190},
      {354, 97.5f, 0, 80},
      {355, 100, 0, 80.625f}}},
    {7,
     {{96, -500, 500, 60},
      {97, 70, -400, 60.625f},
      {146, 70, -395, 91.25f},
      {219, 70, -30, 136.875f},
      {220, 70, -30, 137.5f},
      {221, 70, 0, 138.125f},
      {304, 187.5f, 0, 190},
      {400, -50, 0, 250},
      {448, 67.5f, 0, 280},
      {450, 67.5f, 0, 145},
      {451, 70, 0, 145.625f}}},
    {8,
     {{48, 80, -380, 30},
      {50, 80, -375.1875f, 31.25f},
      {118, 80, -47.9375f, 73.75f},
      {119, 80, -47.9375f, 74.375f},
      {120, 80, 0, 75},
      {208, 197.5f, 0, 130},
      {304, -40, 0, 190},
      {354, 77.5f, 0, 80},
      {355, 80, 0, 80.625f}}},
};

// Walks every script from a fresh reset, running move one call at a time and checking the samples
// listed for that boss.
TEST_F(BossBody, MoveScriptsCallByCall) {
  for (const ScriptCase& c : kScripts) {
    const BossRow& boss = BossRoster[c.boss - 1];
    // Each boss starts from the stage reset, so one script's end state never carries into the
    // next.
    ResetFamiliesForStage();
    int done = 0;
    for (const ScriptPoint& p : c.points) {
      // `done` is kept across points, so only the calls between two samples are run, never the
      // whole count again.
      for (; done < p.calls; ++done) boss.move();
      // Names the boss and call count in any failure, since all cases share one test.
      SCOPED_TRACE("Boss" + std::to_string(c.boss) + " after " + std::to_string(p.calls) + " calls");
      EXPECT_EQ(boss.state->X, p.x);
      EXPECT_EQ(boss.state->Y, p.y);
      EXPECT_EQ(boss.state->ScriptClock, p.clock);
    }
  }
}

// Two ranges that share an end both act there, in table order; set up so that
// either order, or only one of them, gives another point.
TEST_F(BossBody, RangesSharingAnEndBothActInOrder) {
  // A single move call from a hand-set clock and position, aimed at clock values where two script
  // ranges meet.
  struct Case {
    int boss;
    float clockBefore, x, y;  // one call of 1/16 s lands on clockBefore + 0.625
    float expectX, expectY;
    const char* what;
  };
  // Example for the first row: 134.375 + 0.625 = 135. The downward step and the set-home both act
  // at 135, so the boss ends at (100, 0). The starting y of -100 makes a missing or reversed step
  // visible.
  const Case cases[] = {
      {1, 134.375f, 100, -100, 100, 0, "135: moved down, then set home"},
      {1, 161.375f, 10, 10, 105, 0, "162: set home, then the first step right"},
      {2, 74.375f, 30, -100, 100, 0, "75: fall step, then home"},
      {5, 137.375f, 0, -100, 0, -94, "138 ends the fall; 139 is still to come"},
      {6, 76.875f, 0, -100, 0, -100, "77.5 lies between the fall's end 77 and home at 78"},
      {6, 77.375f, 0, -100, 100, 0, "78 exactly: home"},
  };
  // No reset between cases: each one overwrites the clock and position it needs, so the cases do
  // not depend on their order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes straight into the record the roster row points at, the same one move reads.
    BossStateRecord& s = *BossRoster[c.boss - 1].state;
    s.ScriptClock = c.clockBefore;
    s.X = c.x;
    s.Y = c.y;
    BossRoster[c.boss - 1].move();
    EXPECT_EQ(s.X, c.expectX);
    EXPECT_EQ(s.Y, c.expectY);
  }
}

// While the boss waits parked at X = -500, its intro picture is drawn rising; the test logs every
// draw position over 96 calls and checks the sampled ones and the call where it parks again.
TEST_F(BossBody, IntroPictureRisesWhileTheBossWaits) {
  struct Case {
    int boss;
    // Member pointer that picks which handle in SpriteHandles the intro draws with, so one loop
    // serves bosses with different pictures.
    int32_t SpriteHandleSet::*picture;
    int width, height;
    std::vector<std::pair<int, std::pair<int, int>>> drawsAt;  // call -> intro draw position
    int parkedFromCall;                                        // the first call after which the intro is parked again
  };
  // Boss1's intro sits at y 480 up to call 34 and is drawn at 455 on call 35. It reaches -470 on
  // call 72 and is parked again at (-500, 500) on call 73.
  const Case cases[] = {
      {1,
       &SpriteHandleSet::BOS111,
       480,
       480,
       {{1, {-500, 500}}, {2, {80, 480}}, {34, {80, 480}}, {35, {80, 455}}, {72, {80, -470}}, {73, {-500, 500}}},
       72},
      {5, &SpriteHandleSet::BOS511, 480, 480, {{1, {-500, 500}}, {32, {80, 480}}, {34, {80, 480}}}, 72},
      // Boss7's shorter intro shows its body and rises faster; hidden above -400
      // but parked only below -480.
      {7,
       &SpriteHandleSet::BOSS71,
       500,
       400,
       {{1, {-500, 500}}, {20, {80 - 10, 480}}, {23, {70, 480}}, {24, {70, 448}}, {53, {70, -457}}},
       53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss));
    ResetFamiliesForStage();
    const BossRow& boss = BossRoster[c.boss - 1];
    // Last draw position for each call. Calls that drew nothing have no entry until operator[] in
    // the check below adds one.
    std::map<int, std::pair<int, int>> seen;
    int parkedAt = 0;
    for (int call = 1; call <= 96; ++call) {
      // Cleared each call, so only this call's draws are looked at.
      draws.clear();
      boss.move();
      for (const DrawCall& d : draws) {
        EXPECT_EQ(d.object, SpriteHandles.*c.picture);
        // Every intro draw must be a keyed draw of the whole picture, source (0, 0) to (width,
        // height), at whatever position it has.
        EXPECT_EQ((DrawCall{DrawKind::Keyed, d.x, d.y, d.object, 0, 0, c.width, c.height}), d);
        seen[call] = {d.x, d.y};
      }
      // The call > 2 guard skips the opening calls, when the intro still sits at the park position
      // before it has risen.
      if (parkedAt == 0 && call > 2 && boss.intro->y == ParkPosition.y) parkedAt = call;
      // The boss itself never leaves X = -500 during all 96 calls.
      EXPECT_EQ(boss.state->X, -500.0f) << "the boss waits parked";
    }
    for (const auto& [call, at] : c.drawsAt) EXPECT_EQ(seen[call], at) << "call " << call;
    EXPECT_EQ(parkedAt, c.parkedFromCall);
    // The rise speed is back to zero once the intro is parked.
    EXPECT_EQ(boss.intro->riseSpeed, 0.0f);
    // Call 33 puts the clock at 33 × 0.625 = 20.625, inside (20, 21]. Only Boss7's intro draws
    // there. This line must stay after the loop above, because seen[call] there inserts entries
    // only for the listed calls, and 33 is not one of them.
    EXPECT_EQ(seen.count(33), c.boss == 7 ? 1u : 0u) << "(20, 21] draws nothing";
  }
}

// How many smoke puffs one draw shows at a given hit point value, counted over both smoke
// pictures.
TEST_F(BossBody, SmokeByHitPoints) {
  struct Case {
    int boss;
    float hitPoints;
    int puffs;
  };
  // Boss1 shows no smoke at 91, two puffs from 90 down, and four from 70 down. At 0 or below it
  // shows none. The other rows probe the same limits for other bosses, e.g. Boss5 switches on at
  // 60 and Boss6 at 70.
  const Case cases[] = {
      {1, 91, 0}, {1, 90, 2}, {1, 71, 2}, {1, 70, 4}, {1, 0.5f, 4}, {1, 0, 0}, {1, -3, 0}, {4, 90, 2},
      {4, 70, 4}, {5, 61, 0}, {5, 60, 3}, {6, 71, 0}, {6, 70, 3},   {6, 1, 3}, {8, 90, 2}, {8, 70, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss) + " at " + std::to_string(c.hitPoints));
    const BossRow& boss = BossRoster[c.boss - 1];
    boss.state->HitPoints = c.hitPoints;
    boss.state->DefeatClock = 0;
    draws.clear();
    boss.draw();
    // Boss2 and Boss3 draw with ZBAK4, so counting one picture alone would miss their puffs.
    const size_t puffs = DrawsOf(SpriteHandles.ZBAK3).size() + DrawsOf(SpriteHandles.ZBAK4).size();
    EXPECT_EQ(puffs, static_cast<size_t>(c.puffs));
  }
}

// Exact puff positions and source strips for every boss at one fixed position and smoke frame.
TEST_F(BossBody, SmokePointsAndStrips) {
  struct Case {
    int boss;
    std::vector<DrawCall> puffs;  // at X, Y = 100, 20 (from 100.75, 20.5), smoke frame 2
  };
  const int Z3 = 200 + 2, Z4 = 200 + 3;  // ZBAK3, ZBAK4 in load order
  auto puff = [](int x, int y, int pic) { return DrawCall{DrawKind::Keyed, x, y, pic, 160, 0, 240, 80}; };
  const Case cases[] = {
      {1, {puff(240, 176, Z3), puff(320, 176, Z3), puff(160, 126, Z3), puff(400, 126, Z3)}},
      {2, {puff(240, 146, Z4), puff(320, 146, Z4), puff(160, 96, Z4), puff(400, 96, Z4)}},
      {3, {puff(250, 86, Z3), puff(330, 86, Z3), puff(170, 136, Z4), puff(410, 136, Z4)}},
      {4, {puff(210, 146, Z3), puff(290, 146, Z3), puff(130, 208, Z3), puff(370, 208, Z3)}},
      {5, {puff(130, 96, Z3), puff(370, 96, Z3), puff(250, 176, Z3)}},
      {6, {puff(160, 96, Z3), puff(400, 96, Z3), puff(280, 176, Z3)}},
      {7, {puff(250, 146, Z3), puff(370, 146, Z3), puff(190, 206, Z3), puff(430, 206, Z3)}},
      {8, {puff(280, 206, Z3), puff(320, 206, Z3), puff(220, 146, Z3), puff(380, 146, Z3)}},
  };
  // Guards the load-order constants; if the handles moved, every puff comparison below would fail
  // for the wrong reason.
  ASSERT_EQ(SpriteHandles.ZBAK3, Z3);
  ASSERT_EQ(SpriteHandles.ZBAK4, Z4);
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss));
    const BossRow& boss = BossRoster[c.boss - 1];
    *boss.state = BossStateRecord{.SmokeFrame = 2, .X = 100.75f, .Y = 20.5f, .HitPoints = 1};
    draws.clear();
    boss.draw();
    std::vector<DrawCall> puffs;
    for (const DrawCall& d : draws)
      if (d.object == Z3 || d.object == Z4) puffs.push_back(d);
    EXPECT_EQ(puffs, c.puffs);
    // One draw moves the smoke frame from 2 to 3.
    EXPECT_EQ(boss.state->SmokeFrame, 3);
  }
}

TEST_F(BossBody, SmokeFrameCountsEveryDrawAndWraps) {
  Boss2.HitPoints = 500;  // no smoke shows
  // Twenty-three draws at 500 hit points show no smoke, yet they still move the counter, which
  // lands on 3.
  for (int i = 1; i <= 23; ++i) Boss2Draw();
  EXPECT_EQ(Boss2.SmokeFrame, 3);
  EXPECT_TRUE(DrawsOf(SpriteHandles.ZBAK4).empty());
  Boss2.HitPoints = 80;
  draws.clear();
  // The 24th draw, now at 80, shows two ZBAK4 puffs.
  Boss2Draw();
  ASSERT_EQ(DrawsOf(SpriteHandles.ZBAK4).size(), 2u);
  // Left 240 is the frame-3 strip (frame 2 gives 160), so the puff uses the counter's value before
  // this draw moves it on.
  EXPECT_EQ(DrawsOf(SpriteHandles.ZBAK4)[0].left, 240) << "the smoke shows the cell the counter reached";
}

// Markers: left i then right i for each entry of the boss's own tables; Boss6 and
// Boss7 show the right ones only; Boss8 has none to draw and no picture.
TEST_F(BossBody, BodyAndMarkersPerBoss) {
  // Every marker is active, with x = 10·entry and y = 1000·table + entry. A drawn marker's y
  // therefore tells which table and entry it came from.
  for (int t = 0; t < LockTargetCount; ++t)
    for (int i = 0; i < LockSlotsMax; ++i)
      LockMarkerTables[t][i] = LockMarker{.x = 10 * i, .y = 1000 * t + i, .active = 1};
  struct Case {
    int boss;
    int32_t SpriteHandleSet::*body;  // nullptr: none
    int width, height;
    // Expected number of ROCK1 marker draws.
    int markers;
  };
  const Case cases[] = {
      {1, &SpriteHandleSet::BOSS11, 440, 360, 6},  {2, &SpriteHandleSet::BOSS21, 440, 380, 6},
      {3, &SpriteHandleSet::BOSS31, 460, 380, 10}, {4, &SpriteHandleSet::BOSS41, 380, 480, 6},
      {5, &SpriteHandleSet::BOSS51, 380, 460, 10}, {6, &SpriteHandleSet::BOSS61, 440, 400, 9},
      {7, &SpriteHandleSet::BOSS71, 500, 400, 5},  {8, nullptr, 480, 380, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss));
    const BossRow& boss = BossRoster[c.boss - 1];
    // -359.75 must be drawn at -359, not -360, which tells truncation apart from flooring.
    boss.state->X = -359.75f;  // truncated toward zero
    boss.state->Y = 12.5f;
    // Set beforehand to check that draw clears it.
    boss.state->HitFlag = 1;
    draws.clear();
    boss.draw();
    EXPECT_EQ(boss.state->HitFlag, 0);
    if (c.body) {
      ASSERT_FALSE(draws.empty());
      // The body is the first thing drawn, keyed, as the whole picture.
      EXPECT_EQ(draws[0], (DrawCall{DrawKind::Keyed, -359, 12, SpriteHandles.*c.body, 0, 0, c.width, c.height}));
    }
    // No draw may use another boss's body picture.
    for (const DrawCall& d : draws)
      for (int32_t SpriteHandleSet::*m :
           {&SpriteHandleSet::BOSS11, &SpriteHandleSet::BOSS21, &SpriteHandleSet::BOSS31, &SpriteHandleSet::BOSS41,
            &SpriteHandleSet::BOSS51, &SpriteHandleSet::BOSS61, &SpriteHandleSet::BOSS71})
        if (m != c.body) {
          EXPECT_NE(d.object, SpriteHandles.*m) << "only its own body";
        }
    EXPECT_EQ(DrawsOf(SpriteHandles.ROCK1).size(), static_cast<size_t>(c.markers));
    if (!c.body) {
      // Boss8's width and height in the table are never checked, since it has no body picture.
      EXPECT_TRUE(draws.empty()) << "nothing for a body without a picture";
    }
  }
  draws.clear();
  Boss1Draw();
  const std::vector<DrawCall> marks = DrawsOf(SpriteHandles.ROCK1);
  ASSERT_EQ(marks.size(), 6u);
  const int left = static_cast<int>(LockTarget::Boss1L), right = static_cast<int>(LockTarget::Boss1R);
  // Entry i / 2 of the left table, then of the right. For i = 3 that is entry 1 of the right
  // table: x 10, y 1000·right + 1.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(marks[i], (DrawCall{DrawKind::Keyed, 10 * (i / 2), 1000 * (i % 2 ? right : left) + i / 2,
                                  SpriteHandles.ROCK1, 0, 0, 60, 60}))
        << "left then right, entry by entry";
  // Clearing one left entry's active flag drops exactly one of the six draws.
  LockMarkerTable(LockTarget::Boss1L)[1].active = 0;
  draws.clear();
  Boss1Draw();
  EXPECT_EQ(DrawsOf(SpriteHandles.ROCK1).size(), 5u) << "an unlocked marker is not drawn";
}

// A hit on any boss sets its hit flag and plays BomWav once with -1, but leaves hit points alone.
TEST_F(BossBody, HitFlagsAndSounds) {
  for (const BossRow& boss : BossRoster) {
    plays.clear();
    boss.hit();
    EXPECT_EQ(boss.state->HitFlag, 1);
    EXPECT_EQ(plays, (std::vector<PlayCall>{{BomWav, -1}}));
    EXPECT_EQ(boss.state->HitPoints, boss.startHitPoints) << "the damage is the weapon's";
  }
}

// With one right marker active and hit points at 0, draw shows the body, that marker, 8 big and 6
// small bursts, and no smoke.
TEST_F(BossBody, DrawOrderBodySmokeMarkersThenDefeat) {
  LockMarkerTable(LockTarget::Boss1R)[0] = LockMarker{.x = 5, .y = 6, .active = 1};
  Boss1.HitPoints = 0;
  Boss1Draw();
  // 1 body + 1 marker + 8 BBAK1 + 6 ZBAK1 = 16 draws.
  ASSERT_EQ(draws.size(), 1u + 1 + 8 + 6);
  EXPECT_EQ(draws[0].object, SpriteHandles.BOSS11);
  EXPECT_EQ(draws[1].object, SpriteHandles.ROCK1);
  for (int i = 2; i < 10; ++i) EXPECT_EQ(draws[i].object, SpriteHandles.BBAK1);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(draws[i].object, SpriteHandles.ZBAK1);
  EXPECT_EQ(plays, (std::vector<PlayCall>{{BomWav, -1}}));
  // A single draw moves the defeat clock from 0 to 0.625.
  EXPECT_EQ(Boss1.DefeatClock, 0.625f) << "Draw runs the defeat show";
}

// At 1/16 s per call the defeat clock gains 0.625 a call: the music stops in
// every call with 50 < clock < 60 and the show ends in the call that passes 70.
TEST_F(BossBody, DefeatShowTimingByCalls) {
  // The defeat clock gains frameDelta × 10 a call: 1/16 gives 0.625, 1.25 gives 12.5 and 1/64
  // gives 0.15625.
  struct Case {
    float frameDelta;
    float clockBefore;
    int calls;
    int firstStop, lastStop;  // 0: never
    int endCall;              // 0: not within the calls
  };
  // First row: call 81 reaches 50.625, the first stop, and call 95 reaches 59.375, the last. Call
  // 96 lands on 60 exactly and does not stop. Call 113 reaches 70.625 and ends the show.
  const Case cases[] = {
      {1.0f / 16, 0, 120, 81, 95, 113},
      {1.25f, 50, 2, 0, 0, 2},             // 50 -> 62.5 in one call passes the whole stop range
      {1.0f / 64, 49.84375f, 2, 2, 2, 0},  // 50 exactly does not stop, 50.15625 does
      {1.0f / 16, 69.375f, 1, 0, 0, 0},    // 70 exactly does not end the show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frameDelta) + " from " + std::to_string(c.clockBefore));
    // SceneChanges is cleared so the end check sees only this case's scene change.
    ResetFamiliesForStage();
    SceneChanges.clear();
    SystemState.FrameDelta = c.frameDelta;
    Boss1.HitPoints = 0;
    Boss1.DefeatClock = c.clockBefore;
    int firstStop = 0, lastStop = 0, endCall = 0;
    // Stops right after the call that ends the show; endCall stays 0 if that never happens within
    // the calls.
    for (int call = 1; call <= c.calls && endCall == 0; ++call) {
      // Reopened before each call, so a 0 afterwards means this very call stopped the music.
      MidiState.MidiOpen = 1;
      plays.clear();
      Boss1Defeat();
      EXPECT_EQ(plays.size(), 1u) << "BomWav once per call";
      if (MidiState.MidiOpen == 0) {
        if (firstStop == 0) firstStop = call;
        lastStop = call;
      }
      // The show's end is seen as a requested scene change.
      if (!SceneChanges.empty()) endCall = call;
    }
    EXPECT_EQ(firstStop, c.firstStop);
    EXPECT_EQ(lastStop, c.lastStop);
    EXPECT_EQ(endCall, c.endCall);
  }
}

// Even a fraction of a hit point left keeps the defeat show from starting: no draws, no sound, no
// clock change.
TEST_F(BossBody, DefeatDoesNothingWhileHitPointsRemain) {
  Boss3.HitPoints = 0.25f;
  Boss3Defeat();
  EXPECT_TRUE(draws.empty());
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(Boss3.DefeatClock, 0.0f);
}

// Seed 1 gives 41, 18467, 6334, 26500, ...: each burst takes an x, then a y.
TEST_F(BossBody, ExplosionPlacementWithSeedOne) {
  struct Place {
    bool big;
    int index;
    float x, y;
  };
  struct Case {
    int boss;
    float bossX, bossY;
    std::vector<Place> places;
    DrawKind smallKind;
  };
  // With r taken from the seed sequence, the numbers fit x = X − 100 + r % W and y = Y + r % H.
  // Boss1 big 0: 0 + 41 % 440 = 41 and 18467 % 360 = 107. Boss8 big 0: -20 + 41 % 480 = 21 and 0.5
  // + 18467 % 320 = 227.5.
  const Case cases[] = {
      // Boss1: W 440, H 360; big from x - 100, small from x - 40.
      {1,
       100,
       0,
       {{true, 0, 41, 107},
        {true, 1, 174, 220},
        {true, 2, 249, 244},
        {true, 7, 281, 131},
        {false, 0, 415, 62},
        {false, 5, 321, 356}},
       DrawKind::Keyed},
      // Boss8: W 480, H 320, small bursts added.
      {8, 80, 0.5f, {{true, 0, 21, 227.5f}, {false, 0, 155, 102.5f}}, DrawKind::Add},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Boss" + std::to_string(c.boss));
    ResetFamiliesForStage();
    const BossRow& boss = BossRoster[c.boss - 1];
    boss.state->X = c.bossX;
    boss.state->Y = c.bossY;
    boss.state->HitPoints = 0;
    // Reseeding here makes the placement sequence the one listed above.
    varnosk::RandomSeed(1);
    draws.clear();
    boss.defeat();
    // The first call draws 8 big BBAK1 bursts and then 6 small ZBAK1 bursts.
    ASSERT_EQ(draws.size(), 14u);
    for (int i = 0; i < 14; ++i) {
      // Big bursts use 160-pixel cells and small ones 60.
      const int cell = i < 8 ? 160 : 60;
      EXPECT_EQ(draws[i], (DrawCall{i < 8 ? DrawKind::Keyed : c.smallKind, -500, 500,
                                    i < 8 ? SpriteHandles.BBAK1 : SpriteHandles.ZBAK1, 0, 0, cell, cell}))
          << "the first call draws every burst parked, at cell 0";
    }
    // The first call has placed every burst and moved each one on to cell 1.
    for (const Place& p : c.places) {
      const DefeatExplosion& e = p.big ? boss.explosions->big[p.index] : boss.explosions->small[p.index];
      EXPECT_EQ(e.x, p.x) << (p.big ? "big " : "small ") << p.index;
      EXPECT_EQ(e.y, p.y) << (p.big ? "big " : "small ") << p.index;
      EXPECT_EQ(e.frame, 1);
    }
    draws.clear();
    // The second call draws big 0 at its placed spot, truncated to int, from source strip 160 to
    // 320.
    boss.defeat();
    const Place& first = c.places[0];
    EXPECT_EQ(draws[0], (DrawCall{DrawKind::Keyed, static_cast<int>(first.x), static_cast<int>(first.y),
                                  SpriteHandles.BBAK1, 160, 0, 320, 160}))
        << "drawn where the last call put it, at its next cell";
  }
}

// Burst cells advance on every call even with a zero frame delta: big bursts cycle through 4 cells
// and small ones through 10.
TEST_F(BossBody, ExplosionCellsWrap) {
  Boss2.HitPoints = 0;
  SystemState.FrameDelta = 0;  // the show stands still
  for (int i = 0; i < 4; ++i) Boss2Defeat();
  // Four calls from cell 0: the big burst wraps to 0, while the small one reaches 4.
  EXPECT_EQ(DefeatExplosions[1].big[0].frame, 0) << "past 3 back to 0";
  EXPECT_EQ(DefeatExplosions[1].small[0].frame, 4);
  for (int i = 0; i < 6; ++i) Boss2Defeat();
  // Ten calls in all bring the small burst back to 0.
  EXPECT_EQ(DefeatExplosions[1].small[0].frame, 0) << "past 9 back to 0";
  // No source strip reaches past the picture: 4 × 160 = 640 for big bursts, 10 × 60 = 600 for
  // small ones.
  for (const DrawCall& d : draws) EXPECT_LE(d.right, d.object == SpriteHandles.BBAK1 ? 640 : 600);
}

// Each roster row's state pointer and stage numbers, checked against a table in roster order.
TEST_F(BossBody, RosterGivesTheStageFrameItsNumbers) {
  struct Case {
    int scene;
    float runFrom, runTo, timeOutFrom, start;
    bool counter;
    float bound;
    int wrap, back;
  };
  const Case cases[] = {
      {2, 1100, 10100, 10000, 520, true, 510, 1551, 100}, {3, 1200, 11100, 11000, 600, true, 590, 1100, 0},
      {4, 1200, 11100, 11000, 600, true, 590, 1100, 0},   {5, 1400, 11100, 11000, 800, true, 780, 1100, 0},
      {6, 1300, 11100, 11000, 1000, true, 980, 860, 0},   {7, 1400, 11100, 11000, 1000, true, 980, 960, 0},
      {8, 1260, 11100, 11000, 1000, true, 980, 1128, 0},  {9, 1080, 11100, 11000, 1000, false, 0, 0, 0},
  };
  // cases[i] must stay in roster order, since row i is compared with entry i.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("Boss" + std::to_string(i + 1));
    const BossRow& r = BossRoster[i];
    const Case& c = cases[i];
    // The row must point at the same record as BossStates[i].
    EXPECT_EQ(r.state, BossStates[i]);
    EXPECT_EQ(r.scene, c.scene);
    EXPECT_EQ(r.runFrom, c.runFrom);
    EXPECT_EQ(r.runTo, c.runTo);
    EXPECT_EQ(r.timeOutFrom, c.timeOutFrom);
    EXPECT_EQ(r.startHitPoints, c.start);
    EXPECT_EQ(r.keepsAttackCounter, c.counter);
    EXPECT_EQ(r.attackBound, c.bound);
    EXPECT_EQ(r.counterWrap, c.wrap);
    EXPECT_EQ(r.counterBack, c.back);
  }
}

}  // namespace
