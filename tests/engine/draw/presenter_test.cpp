// PresentFrame frame by frame: the wipes' rows per step, the 26-frame reveal,
// the covering fade, the vertical-blank flag and the restore after a loss.
#include "engine/draw/draw_fixture.h"
#include "engine/system/random.h"

namespace {

constexpr uint16_t kOld = 0x0001;  // the snapshot
constexpr uint16_t kNew = 0xF800;  // what the new scene draws

class PresenterTest : public ScreenTest {
 protected:
  // The scene change with a wipe, as the scenes write it.
  void ChangeScene(int type, int length, uint16_t snapshot = kOld) {
    FillBack(snapshot);
    Transition.Type = type;
    Transition.Length = length;
    if (type != 0 && type != 13) CaptureScreen(1, 0, 0, 640, 480);
    Transition.Counter = length;
    Transition.Direction = -1;
  }
  // One frame of the new scene; the presented frame.
  const std::vector<uint16_t>& Frame(uint16_t scene = kNew) {
    FillBack(scene);
    PresentFrame();
    return headless::LastFrame();
  }
  static uint16_t At(const std::vector<uint16_t>& f, int x, int y) { return f[static_cast<size_t>(y) * 640 + x]; }
  static std::vector<int> RowsShowing(const std::vector<uint16_t>& f, uint16_t v, int x = 320) {
    std::vector<int> rows;
    for (int y = 0; y < 480; ++y)
      if (At(f, x, y) == v) rows.push_back(y);
    return rows;
  }
  static std::vector<int> Every(int step, int from = 0) {
    std::vector<int> rows;
    for (int y = from; y < 480; y += step) rows.push_back(y);
    return rows;
  }
};

TEST_F(PresenterTest, NoTransitionPresentsTheBackBuffer) {
  const auto& f = Frame(0x1234);
  EXPECT_EQ(headless::PresentCount(), 1);
  ASSERT_EQ(f.size(), 640u * 480u);
  EXPECT_EQ(At(f, 0, 0), 0x1234);
  EXPECT_EQ(At(f, 639, 479), 0x1234);
}

TEST_F(PresenterTest, RowWipeRevealsInTwentySixFrames) {
  ChangeScene(1, 26);
  for (int step = 1; step <= 26; ++step) {
    SCOPED_TRACE(step);
    const int k = 27 - step;
    EXPECT_EQ(Transition.Counter, k);
    const auto& f = Frame();
    std::vector<int> old;
    for (int y = 0; y < 480; ++y)
      if (y % k != 0) old.push_back(y);
    EXPECT_EQ(RowsShowing(f, kOld), old);
  }
  EXPECT_EQ(Transition.Counter, 0);
  EXPECT_EQ(Transition.Direction, 0);
  EXPECT_TRUE(RowsShowing(Frame(), kOld).empty());
  EXPECT_EQ(Transition.Type, 1);
  EXPECT_EQ(Transition.Length, 26);
}

TEST_F(PresenterTest, BandWipeKeepsTwoRowBandsInItsLastStep) {
  ChangeScene(2, 26);
  for (int i = 0; i < 25; ++i) Frame();
  ASSERT_EQ(Transition.Counter, 1);
  std::vector<int> bands;
  for (int y = 0; y < 480; y += 26) {
    bands.push_back(y);
    bands.push_back(y + 1);
  }
  EXPECT_EQ(RowsShowing(Frame(), kOld), bands);
}

TEST_F(PresenterTest, WipesPlayInsideTheClipRect) {
  SetClipRect(100, 0, 540, 480);
  ChangeScene(7, 26);
  const auto& f = Frame();
  // Slides left by 24 columns in its first step: visible from x 100 to 539 - 24.
  EXPECT_EQ(At(f, 99, 100), kNew);
  EXPECT_EQ(At(f, 100, 100), kOld);
  EXPECT_EQ(At(f, 615, 100), kNew);
  EXPECT_EQ(At(f, 540, 100), kNew);
}

TEST_F(PresenterTest, SlidesMoveByTheirSteps) {
  // A snapshot whose pixel tells its row shows where a slide has put it.
  FillBack(0);
  for (int y = 0; y < 480; ++y) FillRectColour(0, y, 640, y + 1, 0x100 + y);
  Transition.Type = 5;
  Transition.Length = 26;
  CaptureScreen(1, 0, 0, 640, 480);
  Transition.Counter = 26;
  Transition.Direction = -1;
  auto f = Frame(0);
  EXPECT_EQ(At(f, 10, 0), 0x100 + 18);
  EXPECT_EQ(At(f, 10, 461), 0x100 + 479);
  EXPECT_EQ(At(f, 10, 462), 0);
  for (int i = 0; i < 25; ++i) f = Frame(0);
  EXPECT_EQ(At(f, 10, 0), 0x100 + 468);  // 468 rows after the last step
  EXPECT_EQ(Transition.Counter, 0);
}

TEST_F(PresenterTest, ShakingWipeDrawsOneRandomShiftPerRow) {
  ChangeScene(3, 26);
  varnosk::RandomSeed(7);
  Frame();
  // 480 rows less the rows 0, 26, ...: one draw of the generator each.
  varnosk::RandomSeed(7);
  for (int y = 0; y < 480; ++y)
    if (y % 26 != 0) varnosk::RandomNext();
  const uint32_t expected = varnosk::RandomState();
  varnosk::RandomSeed(7);
  ChangeScene(3, 26);
  Frame();
  EXPECT_EQ(varnosk::RandomState(), expected);
}

TEST_F(PresenterTest, CoveringFadeEndsAfterTenSteps) {
  Transition.Type = 0;
  Transition.Length = 26;
  StartTransitionOut();
  int frames = 0;
  while (Transition.Counter != 0 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(Transition.Direction, 0);
}

TEST_F(PresenterTest, PauseLengthZeroAndBadLengths) {
  ChangeScene(13, 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(RowsShowing(Frame(), kOld).empty());
  EXPECT_EQ(Transition.Counter, 0);

  ChangeScene(1, 0);
  EXPECT_EQ(Transition.Counter, 0);
  EXPECT_TRUE(RowsShowing(Frame(), kOld).empty());

  // A negative length draws no wipe (the band wipe would never end, the
  // slides would divide by it) and ends at once.
  for (int type = 1; type <= 12; ++type) {
    SCOPED_TRACE(type);
    ChangeScene(type, -4);
    EXPECT_TRUE(RowsShowing(Frame(), kOld).empty());
    EXPECT_EQ(Transition.Counter, 0);
  }
  // A shaking wipe run as a covering one with a short length meets an empty
  // shift range: those steps draw nothing.
  for (int type : {3, 4}) {
    ChangeScene(type, 3);
    StartTransitionOut();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Transition.Counter, 0);
  }
}

TEST_F(PresenterTest, FailedVerticalBlankShowsNothing) {
  headless::FailVerticalBlank(true);
  Frame();
  Frame();
  EXPECT_EQ(headless::PresentCount(), 0);
  SetWaitVBlank(0);
  Frame();
  EXPECT_EQ(headless::PresentCount(), 1);
  EXPECT_EQ(headless::VerticalBlankWaits(), 2);
}

TEST_F(PresenterTest, LossRestoresAndSkipsThePresent) {
  Frame(0x2222);
  headless::ForceSurfaceLoss();
  PresentFrame();
  EXPECT_EQ(headless::PresentCount(), 1);
  EXPECT_FALSE(ScreenState.backBuffer->lost);
  EXPECT_FALSE(ScreenState.primary->lost);
  EXPECT_FALSE(ObjectSurface(1)->lost);
  EXPECT_EQ(At(Frame(0x3333), 5, 5), 0x3333);
  EXPECT_EQ(headless::PresentCount(), 2);
}

TEST_F(PresenterTest, CaptureCopiesUnclippedAndRefusesOutside) {
  SetClipRect(100, 0, 540, 480);
  FillBack(0x0101);
  FillRectColour(0, 0, 10, 10, 0x0202);
  CaptureScreen(1, 0, 0, 640, 480);
  EXPECT_EQ(Pixel(ObjectSurface(1), 5, 5), 0x0202);  // outside ClipRect all the same
  EXPECT_EQ(Pixel(ObjectSurface(1), 600, 400), 0x0101);
  CaptureScreen(1, 5, 5, 15, 15);
  EXPECT_EQ(Pixel(ObjectSurface(1), 0, 0), 0x0202);
  EXPECT_EQ(Pixel(ObjectSurface(1), 5, 5), 0x0101);
  FillBack(0x0303);
  CaptureScreen(1, 600, 0, 700, 10);  // reaches past the back buffer
  CaptureScreen(5000, 0, 0, 10, 10);  // no such object
  EXPECT_EQ(Pixel(ObjectSurface(1), 0, 0), 0x0202);
}

TEST_F(PresenterTest, ScrollViewerToggle) {
  ToggleScrollViewer();
  EXPECT_EQ(ScrollViewer.On, 0);
  ScrollViewer.PictureHeight = 960;
  ToggleScrollViewer();
  EXPECT_EQ(ScrollViewer.On, 1);
  SystemState.ViewerKey = 40;
  SystemState.FrameDelta = 1.0f;
  Frame();
  EXPECT_FLOAT_EQ(ScrollViewer.Scroll, 100.0f);
  SystemState.ViewerKey = 37;
  Frame();
  EXPECT_FLOAT_EQ(ScrollViewer.Scroll, 0.0f);
  ToggleScrollViewer();
  EXPECT_EQ(ScrollViewer.On, 0);
}

}  // namespace
