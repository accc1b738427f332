/*
 * Tests of the shell's start-up, frame loop and shut-down, run against the headless platform.
 * Scenes are plain functions put in SceneTable, where scene id k sits in slot k - 1, so scene 1 is
 * slot 0 and scene 12 is slot 11. Each installed scene counts its calls in g_calls and records the
 * SceneEntered it saw in g_entryFlag, and it can switch scenes during its own frame through
 * g_changeTo. Tests call Start() (or WinMain or StartUpShell) first, then drive frames with
 * RunFrames, advancing the fake clock between frames so FrameDelta and Blink can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/screen.h"
#include "engine/shell/window_utilities.h"
#include "engine/system/boxes.h"
#include "engine/system/utilities.h"
#include "platform/headless/headless_video.h"
#include "platform/sjis.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// Indexed by the scene number N of Scene<N>, so 13 slots hold numbers 1 to 12; slot 0 is never
// counted.
int g_calls[13];
int g_changeTo = -1;  // the scene the test scene switches to in its frame
// SceneEntered as each scene call saw it, in call order; calls after the 64th are not recorded.
int g_entryFlag[64];
int g_entryCount = 0;

// The switch is one-shot: g_changeTo goes back to -1, so only the frame that asked for it changes
// SceneId. Setting PrevSceneId to 0 makes even a switch to the running scene count as a new entry.
void CountScene(int id) {
  ++g_calls[id];
  if (g_entryCount < 64) g_entryFlag[g_entryCount++] = SystemState.SceneEntered;
  if (g_changeTo >= 0) {
    SystemState.SceneId = g_changeTo;
    SystemState.PrevSceneId = 0;
    g_changeTo = -1;
  }
}
// One distinct plain function per scene number, so it can be stored in SceneTable with no capture.
template <int N>
void Scene() {
  CountScene(N);
}

class FrameLoopTest : public ShellTest {
 protected:
  // These globals outlive each test, so they are cleared here and the three scenes reinstalled
  // over whatever a previous test put in the table.
  void SetUp() override {
    ShellTest::SetUp();
    for (int& c : g_calls) c = 0;
    g_changeTo = -1;
    g_entryCount = 0;
    SceneTable[0] = Scene<1>;
    SceneTable[1] = Scene<2>;
    SceneTable[11] = Scene<12>;
  }
};

// A frame that presents nothing (the paused stage) still waits for the next
// tick, so the loop never spins; a frame that presents waits once, not twice.
TEST_F(FrameLoopTest, EveryFrameWaitsForExactlyOneTickWhetherItPresentsOrNot) {
  // Static so the capture-less scene lambda can read it.
  static bool present;
  UseScreenStartup();
  SceneTable[0] = [] {
    if (present) PresentFrame();
  };
  Start();
  for (const bool p : {false, true, false}) {
    present = p;
    // Snapshots, so each pass of 10 frames is measured on its own.
    const int waits = hl::FrameTickWaits(), presents = headless::PresentCount();
    for (int i = 0; i < 10; ++i) {
      // 16667 µs is about one tick at 60 frames a second.
      hl::AdvanceClockUs(16667);
      ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    }
    EXPECT_EQ(hl::FrameTickWaits() - waits, 10) << "presenting " << p;
    EXPECT_EQ(headless::PresentCount() - presents, p ? 10 : 0);
  }
  ReleaseScreen();
  headless::ResetVideo();
}

TEST_F(FrameLoopTest, StartUpRunsInOrderAndActivates) {
  // Static for the same reason as present above: the hook is a capture-less lambda.
  static std::vector<std::string>* order;
  std::vector<std::string> seen;
  order = &seen;
  GameStartupHook = [] {
    order->push_back("startup");
    SystemState.SceneId = 1;
    SystemState.PrevSceneId = 0;
    return 1;
  };
  Start();
  EXPECT_NE(SystemState.MainWindow, 0);
  EXPECT_EQ(SystemState.Active, 1);  // the window's showing activates it
  EXPECT_EQ(seen, std::vector<std::string>{"startup"});
  // Of the log filtered down to these four calls, all four must appear, once each and in this
  // order.
  EXPECT_EQ(Only(hl::CallLog(), {"AcquireInstanceLock", "CreateMainWindow", "ShowMainWindow", "SetImeEnabled 0"}),
            (std::vector<std::string>{"AcquireInstanceLock", "CreateMainWindow", "ShowMainWindow", "SetImeEnabled 0"}));
  EXPECT_FALSE(hl::ImeEnabled());
  // Load time does not reach the first frame.
  hl::AdvanceClockMs(16);
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  // 0.016 is only the 16 ms advanced after Start, so time spent before it is not counted.
  EXPECT_FLOAT_EQ(SystemState.FrameDelta, 0.016f);
  EXPECT_EQ(g_calls[1], 1);
  // The first scene call ran in the frame of its entry, so it saw SceneEntered 1.
  EXPECT_EQ(g_entryFlag[0], 1);
}

TEST_F(FrameLoopTest, SecondInstanceRaisesTheFirstAndMakesNoWindow) {
  hl::SetOtherInstanceRunning(true);
  // The backend reports another instance, so WinMain asks for that one to be raised and returns 0
  // before creating a window.
  EXPECT_EQ(WinMain(1, 0, "", 1), 0);
  EXPECT_TRUE(hl::RaiseRequested());
  EXPECT_EQ(SystemState.MainWindow, 0);
  EXPECT_TRUE(Only(hl::CallLog(), {"CreateMainWindow"}).empty());
}

TEST_F(FrameLoopTest, WindowFailureReturnsWithoutStartingTheGame) {
  static int startups;
  startups = 0;
  GameStartupHook = [] { return ++startups; };
  hl::SetWindowCreationFails(true);
  EXPECT_EQ(WinMain(1, 0, "", 1), 0);
  EXPECT_EQ(startups, 0);
  EXPECT_EQ(SystemState.MainWindow, 0);
}

TEST_F(FrameLoopTest, CommandLineKeepsWhatFitsWithoutCuttingACharacter) {
  struct Case {
    std::string utf8;
    size_t bytes;
  };
  const std::string a254(254, 'a');
  // The copy keeps at most 255 bytes, for example 300 'a's give 255. 254 'a's plus a two-byte
  // Shift-JIS character would need 256 bytes, so the whole character goes and 254 remain. With 253
  // 'a's the same character fits exactly.
  const Case cases[] = {
      {"-x file", 7},
      {std::string(300, 'a'), 255},
      {a254 + "あ", 254},  // the double-byte character would straddle the end
      {std::string(253, 'a') + "あ", 255},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start-up, because StartUpShell is called again for every case.
    hl::ResetSystem();
    ResetShellState();
    ASSERT_EQ(StartUpShell(1, plat::Utf8ToSjis(c.utf8).c_str(), 1), 1);
    EXPECT_EQ(std::string(GetCommandLineCopy()).size(), c.bytes) << c.utf8.size();
  }
}

TEST_F(FrameLoopTest, SceneEntryBookkeepingFrameByFrame) {
  Start();
  SystemState.SceneId = 1;
  SystemState.PrevSceneId = 0;
  struct Step {
    int changeTo;  // scene switch made by the scene in this frame (-1 none)
    int wantCalled;
    int wantEnteredAfter;
    int wantPrevAfter;
  };
  // Columns: the switch the scene makes this frame, the scene expected to run, SceneEntered after
  // the frame, and PrevSceneId after it.
  const Step steps[] = {
      {-1, 1, 0, 1},    // first frame: entered during it, cleared after
      {12, 1, 1, 12},   // the switch shows at the end of its own frame
      {-1, 12, 0, 12},  // the new scene's first frame runs with SceneEntered 1
      {12, 12, 1, 12},  // re-entering the same scene through PrevSceneId 0
      {-1, 12, 0, 12},
  };
  int frame = 0;
  for (const Step& s : steps) {
    const int before12 = g_calls[12], before1 = g_calls[1];
    g_changeTo = s.changeTo;
    ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    // Which scene ran this frame: 12 if its count rose, else 1, else 0 for none.
    const int called = g_calls[12] > before12 ? 12 : g_calls[1] > before1 ? 1 : 0;
    EXPECT_EQ(called, s.wantCalled) << "frame " << frame;
    EXPECT_EQ(SystemState.SceneEntered, s.wantEnteredAfter) << "frame " << frame;
    EXPECT_EQ(SystemState.PrevSceneId, s.wantPrevAfter) << "frame " << frame;
    ++frame;
  }
  // SceneEntered as the scenes saw it: 1 in the first frame of each entry only.
  const int wantSeen[] = {1, 0, 1, 0, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_entryFlag[i], wantSeen[i]) << i;
}

// Ids 0 and 13 and above are outside the table's scenes 1 to 12, as are negatives. No scene runs,
// but FrameDelta is still computed and the click flags are still cleared.
TEST_F(FrameLoopTest, OutOfRangeScenesRunNothingButKeepTheBookkeeping) {
  Start();
  for (int id : {0, 13, -1, 1000}) {
    SystemState.SceneId = id;
    SystemState.PrevSceneId = id;
    SystemState.LeftClick = SystemState.RightDoubleClick = 1;
    hl::AdvanceClockMs(20);
    ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    EXPECT_FLOAT_EQ(SystemState.FrameDelta, 0.020f) << id;
    EXPECT_EQ(SystemState.LeftClick, 0) << id;
    EXPECT_EQ(SystemState.RightDoubleClick, 0) << id;
  }
  int total = 0;
  for (int c : g_calls) total += c;
  EXPECT_EQ(total, 0);
}

TEST_F(FrameLoopTest, CoveringTransitionRunsNoScene) {
  Start();
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  // A transition with Direction 1 and a nonzero Counter is covering the screen, so the frame skips
  // the scene.
  Transition.Direction = 1;
  Transition.Counter = 1;
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_EQ(g_calls[1], 0);
  // With the transition cleared, the next frame runs scene 1 again.
  Transition = TransitionState{};
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_EQ(g_calls[1], 1);
}

TEST_F(FrameLoopTest, SceneChangeCancelsARunningClipWipe) {
  Start();
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  const RectI saved = ClipRect;
  // The wipe has narrowed ClipRect inside FullRect. The scene switch in this frame must end the
  // wipe and restore the horizontal bounds from FullRect.
  FullRect = RectI{100, 0, 540, 480};
  ClipRect = RectI{300, 200, 340, 280};
  WipeState = 1;
  g_changeTo = 2;
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_EQ(WipeState, 0);
  EXPECT_EQ(ClipRect.left, 100);
  EXPECT_EQ(ClipRect.right, 540);
  // ClipRect is global, so it is put back for later tests.
  ClipRect = saved;
}

TEST_F(FrameLoopTest, InactiveRunsNoFrameAndActivationResetsTheTimer) {
  Start();
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  // While inactive, RunFrames runs no frame and reports kStalled, even after 5 s of clock time
  // have passed.
  hl::QueueActivate(false);
  EXPECT_EQ(RunFrames(1), RunResult::kStalled);
  EXPECT_EQ(SystemState.Active, 0);
  EXPECT_EQ(g_calls[1], 0);
  hl::AdvanceClockMs(5000);
  EXPECT_EQ(RunFrames(1), RunResult::kStalled);
  hl::QueueActivate(true);
  hl::AdvanceClockMs(0);
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_EQ(g_calls[1], 1);
  EXPECT_FLOAT_EQ(SystemState.FrameDelta, 0.0f);  // not the 5 s spent inactive
}

TEST_F(FrameLoopTest, FrameDeltaIsUnclampedAndRightAcrossTheClockWrap) {
  // The clock starts 0x10 ms before the 32-bit wrap. 0x20 ms later it reads 0x10, and the delta is
  // still 32 ms.
  hl::SetClockMs(0xFFFFFFF0u);
  Start();
  hl::AdvanceClockMs(0x20);
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_FLOAT_EQ(SystemState.FrameDelta, 0.032f);
  // A minute-long gap is reported whole, as 60.0 s, with no upper clamp.
  hl::AdvanceClockMs(60000);
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_FLOAT_EQ(SystemState.FrameDelta, 60.0f);
}

TEST_F(FrameLoopTest, BoxTimeReachesTheNextFrameOnlyAfterErrorBox) {
  Start();
  static int which;
  SceneTable[0] = [] {
    if (which == 1) ErrorBox("zaRizi::LoadObject", "BMPファイルを読み込めません");
    if (which == 2) WarningBox("x");
    if (which == 3) QuestionBox("x");
  };
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  // Every box shown costs 3 s of clock time. Only after ErrorBox does that time reach the next
  // frame's delta; after the warning and question boxes the next delta is 0.
  hl::SetBoxHook([](const hl::RecordedBox&) { hl::AdvanceClockMs(3000); });
  struct Case {
    int which;
    float wantNextDelta;
  };
  for (const Case c : {Case{1, 3.0f}, Case{2, 0.0f}, Case{3, 0.0f}}) {
    which = c.which;
    ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    which = 0;
    ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    EXPECT_FLOAT_EQ(SystemState.FrameDelta, c.wantNextDelta) << c.which;
  }
  hl::SetBoxHook(nullptr);
}

TEST_F(FrameLoopTest, BlinkIsOnForASecondThenOffForAFifth) {
  Start();
  struct Step {
    uint32_t advance;
    int want;
  };
  // Cumulative times are 999, 1000, 1199, 1200, 2199 and 2200 ms. That gives on below 1000 ms, off
  // from 1000 to 1199, and on again at 1200, a cycle of 1200 ms.
  const Step steps[] = {{999, 1}, {1, 0}, {199, 0}, {1, 1}, {999, 1}, {1, 0}};
  for (const Step& s : steps) {
    hl::AdvanceClockMs(s.advance);
    ASSERT_EQ(RunFrames(1), RunResult::kFrames);
    EXPECT_EQ(SystemState.Blink, s.want) << s.advance;
  }
}

TEST_F(FrameLoopTest, MouseDeltasAndClickFlags) {
  Start();
  // Moves give absolute positions. The next frame's deltas are 15 - 10 = 5 and 18 - 20 = -2.
  hl::QueueMouseMove(10, 20);
  ASSERT_EQ(RunFrames(1), RunResult::kFrames);
  EXPECT_EQ(SystemState.MouseDX, 10);
  EXPECT_EQ(SystemState.MouseDY, 20);
  hl::QueueMouseMove(15, 18);
  hl::QueueMouseButton(1, true);
  int seenClick = -1;
  // The after-frame hook already sees LeftClick 0, while LeftButton and the press latch stay set.
  ASSERT_EQ(RunFrames(1, {}, [&](int) { seenClick = SystemState.LeftClick; }), RunResult::kFrames);
  EXPECT_EQ(seenClick, 0);  // cleared at the end of the frame
  EXPECT_EQ(SystemState.MouseDX, 5);
  EXPECT_EQ(SystemState.MouseDY, -2);
  EXPECT_EQ(SystemState.LeftButton, 1);
  EXPECT_EQ(SystemState.LeftPressLatch, 1);
}

TEST_F(FrameLoopTest, FrameHooksSeeFramesCountedFromOne) {
  Start();
  std::vector<int> before, after;
  ASSERT_EQ(RunFrames(
                3, [&](int k) { before.push_back(k); }, [&](int k) { after.push_back(k); }),
            RunResult::kFrames);
  EXPECT_EQ(before, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(after, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(FramesRun(), 3);
}

// The shut-down sequences as the backend saw them.
const std::vector<std::string> kShutdownSteps = {"Dispatch 0x0100",     "Dispatch 0x0010",    "ReleaseCursorClip",
                                                 "ReleaseInstanceLock", "PostMessage 0x0010", "DestroyMainWindow",
                                                 "Dispatch 0x0002",     "PostQuitMessage 0"};

TEST_F(FrameLoopTest, EscapeShutsDownOnceThenClosesAndQuits) {
  Start();
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  hl::ClearCallLog();
  int quitAt = 0;
  // The Escape key is queued in the before-hook of frame 3, and the loop quits within that frame:
  // no after-hook runs and frame 3's scene call never happens.
  const RunResult r = RunFrames(10, [&](int k) {
    if (k == 3) hl::QueueKeyDown(plat::kKeyEscape);
    quitAt = k;
  });
  EXPECT_EQ(r, RunResult::kQuit);
  EXPECT_EQ(quitAt, 3);
  EXPECT_EQ(g_calls[1], 2);  // no frame after the key
  // Shutdown posts its own close message before the close is dispatched, and only then is the
  // window destroyed and the quit posted.
  EXPECT_EQ(
      Only(hl::CallLog(), kShutdownSteps),
      (std::vector<std::string>{"Dispatch 0x0100", "ReleaseCursorClip", "ReleaseInstanceLock", "PostMessage 0x0010",
                                "Dispatch 0x0010", "DestroyMainWindow", "Dispatch 0x0002", "PostQuitMessage 0"}));
  EXPECT_EQ(SystemState.CloseState, 2);
  EXPECT_EQ(SystemState.InstanceMutex, 0);
  EXPECT_EQ(ShutdownDone, 1);
  // Once shut down, every further loop pass reports kQuit.
  EXPECT_EQ(RunLoopPass(), LoopPass::kQuit);
}

TEST_F(FrameLoopTest, CloseFromOutsideShutsDownWithoutPostingAgain) {
  Start();
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  hl::ClearCallLog();
  hl::QueueClose();
  EXPECT_EQ(RunFrames(5), RunResult::kQuit);
  EXPECT_EQ(g_calls[1], 0);
  // A close from outside is dispatched first, and shut-down posts no second close message.
  EXPECT_EQ(Only(hl::CallLog(), kShutdownSteps),
            (std::vector<std::string>{"Dispatch 0x0010", "ReleaseCursorClip", "ReleaseInstanceLock",
                                      "DestroyMainWindow", "Dispatch 0x0002", "PostQuitMessage 0"}));
  EXPECT_EQ(SystemState.CloseState, 2);
}

TEST_F(FrameLoopTest, NoFrameRunsAfterShutdownFromInsideAFrame) {
  Start();
  static int frames;
  frames = 0;
  SceneTable[0] = [] {
    if (++frames == 2) Shutdown();
  };
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  EXPECT_EQ(RunFrames(10), RunResult::kQuit);
  EXPECT_EQ(frames, 2);
  // Shutdown is guarded by a done flag. The second call returns 1 again, and the instance lock is
  // released only once.
  EXPECT_EQ(Shutdown(), 1);  // a second call does nothing more
  EXPECT_EQ(Only(hl::CallLog(), {"ReleaseInstanceLock"}).size(), 1u);
}

TEST_F(FrameLoopTest, EscapeWhileABoxIsOpenStopsTheLoopAfterThatFrame) {
  Start();
  static int frames;
  frames = 0;
  SceneTable[0] = [] {
    ++frames;
    WarningBox("stop?");
  };
  SystemState.SceneId = SystemState.PrevSceneId = 1;
  // The Escape key arrives while the box is open. The loop ends after that one frame, and the
  // scene never runs a second time.
  hl::SetBoxHook([](const hl::RecordedBox&) { hl::QueueKeyDown(plat::kKeyEscape); });
  EXPECT_EQ(RunFrames(10), RunResult::kQuit);
  hl::SetBoxHook(nullptr);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(SystemState.CloseState, 2);
}

}  // namespace
}  // namespace shelltest
