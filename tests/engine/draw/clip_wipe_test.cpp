// The clip wipe: shapes, steps of at least one pixel, bounded steps, the
// hidden state and a start during a running wipe.
#include "engine/draw/draw_fixture.h"

namespace {

// Each test starts with the clip rectangle set to the play field, columns 100 to 540 over all 480
// rows.
class ClipWipeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetClipRect(100, 0, 540, 480);
  }
  // Counts calls until StepClipWipe returns 0, WipeState leaves the positive range, or the limit
  // is reached; the +1 counts the final call. If the limit is hit, it returns 10001, which fails
  // every EXPECT_LT(..., 10000).
  int StepsToEnd(int limit = 10000) {
    int steps = 0;
    while (StepClipWipe() && WipeState > 0 && steps < limit) ++steps;
    return steps + 1;
  }
};

TEST_F(ClipWipeTest, CentreRevealOfThePlayField) {
  SystemState.FrameDelta = 0.1f;
  // A shape-5 reveal opens from a band of no height on the middle row, 240.
  ASSERT_EQ(StartClipWipe(0, 5, 100.0f, 0), 1);
  EXPECT_EQ(ClipRect, (RectI{100, 240, 540, 240}));
  // One step moves each edge by FrameDelta * speed = 0.1 * 100 = 10 pixels plus one, so top 240 -
  // 11 = 229 and bottom 240 + 11 = 251.
  EXPECT_EQ(StepClipWipe(), 1);
  EXPECT_EQ(ClipRect, (RectI{100, 229, 540, 251}));  // d = 10 + 1
  StepsToEnd();
  EXPECT_EQ(ClipRect, (RectI{100, 0, 540, 480}));
  EXPECT_EQ(WipeState, 0);
  // A finished wipe is idle, and further steps report nothing to do.
  EXPECT_EQ(StepClipWipe(), 0);
}

TEST_F(ClipWipeTest, RevealsOfEveryShapeEndFull) {
  SystemState.FrameDelta = 1.0f / 60.0f;
  // Shapes 1 to 9; type 0 picks at random and 12 is unknown (tested below).
  for (int type = 1; type <= 9; ++type) {
    SCOPED_TRACE(type);
    // The previous shape leaves its rectangle and state behind, so both are reset before each
    // start.
    SetClipRect(100, 0, 540, 480);
    WipeState = 0;
    ASSERT_EQ(StartClipWipe(0, type, 600.0f, 40), 1);
    EXPECT_LT(StepsToEnd(), 10000);
    EXPECT_EQ(ClipRect, (RectI{100, 0, 540, 480}));
  }
}

TEST_F(ClipWipeTest, ConcealsHideEverything) {
  const int n = MakeSolid(16, 16, 0xF800);
  // The concealed state must hold against real draws, so the whole play field is tiled with the
  // solid object after clearing the back buffer to 0.
  for (int type = 1; type <= 9; ++type) {
    SCOPED_TRACE(type);
    SetClipRect(100, 0, 540, 480);
    WipeState = 0;
    ASSERT_EQ(StartClipWipe(1, type, 600.0f, 40), 1);
    EXPECT_LT(StepsToEnd(), 10000);
    EXPECT_EQ(WipeState, -1);
    FillBack(0);
    for (int y = 0; y < 480; y += 16)
      for (int x = 100; x < 540; x += 16) BltObject(x, y, n, 0, 0, 16, 16);
    int drawn = 0;
    // RowSpan is true only for a row that is all 0, so this counts rows where any tile pixel got
    // through.
    for (int y = 0; y < 480; ++y) drawn += !RowSpan(y, 0, 640, 0);
    EXPECT_EQ(drawn, 0);
  }
  // The next start puts the full rectangle back first.
  ASSERT_EQ(StartClipWipe(1, 1, 600.0f, 0), 1);
  EXPECT_EQ(ClipRect, (RectI{100, 0, 540, 480}));
}

TEST_F(ClipWipeTest, StepsAreAtLeastOneAndBounded) {
  struct Case {
    const char* what;
    float delta, speed;
    int expectTop;  // after one step of a bottom-up reveal from 480
  } cases[] = {
      {"slow frame still moves one pixel", 0.001f, 10.0f, 479},
      {"negative speed still moves one pixel", 0.1f, -5000.0f, 479},
      {"huge step lands on the goal", 1000.0f, 1e30f, 0},
      {"not a number moves one pixel", 0.1f, std::numeric_limits<float>::quiet_NaN(), 479},
  };
  // Shape 1 is a bottom-up reveal, so its top edge starts at 480 and each case reads where one
  // step takes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetClipRect(100, 0, 540, 480);
    WipeState = 0;
    SystemState.FrameDelta = c.delta;
    ASSERT_EQ(StartClipWipe(0, 1, c.speed, 0), 1);
    StepClipWipe();
    EXPECT_EQ(ClipRect.top, c.expectTop);
  }
  // A huge conceal step leaves the edges within reach, not wrapped.
  SetClipRect(100, 0, 540, 480);
  WipeState = 0;
  SystemState.FrameDelta = 1000.0f;
  // Shape 5 conceals from the full rectangle toward the middle with a step far larger than the
  // screen.
  StartClipWipe(1, 5, 1e30f, 0);
  StepClipWipe();
  EXPECT_EQ(WipeState, -1);
  // The edges must meet and stop inside the screen; an overflowed step would leave them outside
  // 0..480.
  EXPECT_LE(ClipRect.bottom, ClipRect.top);
  EXPECT_GT(ClipRect.top, 0);
  EXPECT_LT(ClipRect.bottom, 480);
}

TEST_F(ClipWipeTest, StartDuringARunningWipeAndHideClip) {
  ASSERT_EQ(StartClipWipe(0, 4, 100.0f, 0), 1);
  const RectI during = ClipRect;
  // A second start while a wipe runs is refused with 0 and changes neither the rectangle nor the
  // shape.
  EXPECT_EQ(StartClipWipe(1, 2, 100.0f, 0), 0);
  EXPECT_EQ(ClipRect, during);
  EXPECT_EQ(WipeType, 4);

  // Back to idle with the full play field before hiding.
  WipeState = 0;
  SetClipRect(100, 0, 540, 480);
  // HideClip collapses ClipRect to no area at the field's top-left corner but keeps the field in
  // FullRect. The hidden state (-1) gives StepClipWipe nothing to do.
  HideClip();
  EXPECT_EQ(WipeState, -1);
  EXPECT_EQ(ClipRect, (RectI{100, 0, 100, 0}));
  EXPECT_EQ(FullRect, (RectI{100, 0, 540, 480}));
  EXPECT_EQ(StepClipWipe(), 0);

  // Type 0 picks one of the nine shapes.
  ASSERT_EQ(StartClipWipe(0, 0, 100.0f, 0), 1);
  EXPECT_GE(WipeType, 1);
  EXPECT_LE(WipeType, 9);
}

TEST_F(ClipWipeTest, UnknownShapeRunsUntilCancelled) {
  // Type 12 is outside 1 to 9. The start still succeeds but leaves the rectangle full, and the
  // wipe never ends by itself.
  ASSERT_EQ(StartClipWipe(0, 12, 100.0f, 0), 1);
  EXPECT_EQ(ClipRect, (RectI{100, 0, 540, 480}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StepClipWipe(), 1);
  EXPECT_EQ(WipeState, 1);
}

}  // namespace
