// The boss parade's schedule, fall and cycle.
#include <gtest/gtest.h>

#include "engine/system/system_state.h"
#include "game/flow/game_reset.h"
#include "game/flow/parade.h"

namespace {

class ParadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameRecords();
    ResetParade();
    SystemState.FrameDelta = 1.0f / 60.0f;
  }
  // One frame, calling advance, draw and move in that order.
  void Frame() {
    AdvanceParade(0);
    DrawParade(0);
    MoveParade(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

TEST_F(ParadeTest, EachRecordStartsAtItsTickAtItsPoint) {
  int frame = 0;
  for (int k = 0; k < ParadeCount; ++k) {
    const ParadeRow& row = ParadeSchedule[k];
    // The frame counter tracks how many frames have run, so each record is brought to one frame
    // before its startTick. The single AdvanceParade after that reaches the tick itself.
    Frames(row.startTick - 1 - frame);
    frame = row.startTick - 1;
    EXPECT_EQ(ParadeEntries[k].Active, 0) << "record " << k << " before its tick";
    AdvanceParade(0);
    ++frame;
    EXPECT_EQ(ParadeEntries[k].Active, 1) << "record " << k;
    EXPECT_EQ(ParadeEntries[k].X, row.startX);
    EXPECT_EQ(ParadeEntries[k].Y, row.startY);
    DrawParade(0);
    MoveParade(0);
  }
}

// Nine frames plus this advance reach tick 10. The move leaves Y unchanged and only then is Speed
// 178, so the move uses the speed the record had before.
TEST_F(ParadeTest, FirstMoveAfterResetIsStillThenFallsAt178) {
  Frames(9);
  AdvanceParade(0);  // tick 10: record 0 starts
  MoveParade(0);
  EXPECT_EQ(ParadeEntries[0].Y, -360.0f) << "speed is still 0 on the first move";
  EXPECT_EQ(ParadeEntries[0].Speed, 178.0f);
  AdvanceParade(0);
  MoveParade(0);
  EXPECT_FLOAT_EQ(ParadeEntries[0].Y, -360.0f + 178.0f / 60.0f);
}

TEST_F(ParadeTest, LeavesBelowTheScreenAndParks) {
  // Ten frames start record 0. After 282 more it is still falling, and within 3 more it has gone
  // and is parked at (-500, 500).
  Frames(10);
  // 840 px at 178 px/s takes about 283 frames after the still first move.
  Frames(282);
  EXPECT_EQ(ParadeEntries[0].Active, 1);
  Frames(3);
  EXPECT_EQ(ParadeEntries[0].Active, 0);
  EXPECT_EQ(ParadeEntries[0].X, -500.0f);
  EXPECT_EQ(ParadeEntries[0].Y, 500.0f);
  Frames(10);
  EXPECT_EQ(ParadeEntries[0].Y, 500.0f) << "a parked record stays parked";
}

// Frame 3200 wraps every tick back to 0. Ten more frames restart record 0, and because it keeps
// Speed 178, its first move already lowers it by 178/60.
TEST_F(ParadeTest, CycleOf3200FramesRestartsTheFirstBoss) {
  Frames(3199);
  EXPECT_EQ(ParadeEntries[0].Tick, 3199);
  Frame();
  for (const ParadeEntry& e : ParadeEntries) EXPECT_EQ(e.Tick, 0);
  Frames(9);
  EXPECT_EQ(ParadeEntries[0].Active, 0);
  Frame();
  EXPECT_EQ(ParadeEntries[0].Active, 1);
  EXPECT_EQ(ParadeEntries[0].Y, -360.0f + 178.0f / 60.0f) << "the speed kept from the first cycle moves it at once";
}

// A record that is still active when its start tick comes round keeps its Y of 100.
TEST_F(ParadeTest, StartTickWhileStillFallingDoesNotRestart) {
  ParadeEntries[0].Active = 1;
  ParadeEntries[0].Y = 100.0f;
  ParadeEntries[0].Speed = 178.0f;
  for (ParadeEntry& e : ParadeEntries) e.Tick = 9;
  AdvanceParade(0);
  EXPECT_EQ(ParadeEntries[0].Y, 100.0f);
}

}  // namespace
