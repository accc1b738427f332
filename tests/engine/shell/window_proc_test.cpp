/*
 * Tests how the shell's window procedure turns key, mouse, move, activation and MCI-notify
 * messages into shared state. Down and Up send keys straight away, while the hl::Queue* calls only
 * queue messages until Pump delivers them. Assertions then read SystemState, the caller-held
 * key-state counter, the pause flags, the call log and the commands a recording MCI device
 * received. Every test starts the shell in SetUp, and tests release keys, restore MidiState and
 * detach the MCI device so that later cases and tests start from a clean state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/shell/key_state.h"
#include "engine/sound/midi.h"
#include "platform/mci.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using plat::KeyLetter;
// Virtual-key codes for letters: S is the key the pause test presses, and Z and X are ordinary
// keys used throughout.
constexpr int kS = KeyLetter('S');
constexpr int kZ = KeyLetter('Z');
constexpr int kX = KeyLetter('X');

class WindowProcTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Start runs only after the base SetUp has reset everything, so each test's shell starts from
    // that reset state.
    Start();
  }
};

// Each update applies one held or up sample and then calls UpdateKeyState. The expected values are
// 0 for up, 1 for the first held update, 3 for a key still held and 2 for the first update after
// release. In the third case the sequence 1,0,1,1 gives 1,2,3,3, because a press straight after a
// 2 goes directly to 3.
TEST_F(WindowProcTest, KeyStateSequences) {
  struct Case {
    const char* name;
    std::vector<int> downs;  // per update: 1 held, 0 up
    std::vector<int> want;
  };
  const Case cases[] = {
      {"press hold release", {1, 1, 1, 0, 0}, {1, 3, 3, 2, 0}},
      {"tap", {1, 0}, {1, 2}},
      {"press again right after the release skips 1", {1, 0, 1, 1}, {1, 2, 3, 3}},
      {"never pressed", {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The counter lives with the caller and is passed by pointer, so each case starts it from 0.
    int state = 0;
    for (size_t i = 0; i < c.downs.size(); ++i) {
      if (c.downs[i])
        Down(kZ);
      else
        Up(kZ);
      UpdateKeyState(kZ, &state);
      EXPECT_EQ(state, c.want[i]) << c.name << " update " << i;
    }
    // Releasing Z here means the next case's first sample starts from a released key.
    Up(kZ);
  }
}

// The counter reads 0 while Transition.Counter is nonzero, and also while the scroll viewer is on
// or text input mode is set.
TEST_F(WindowProcTest, KeyStateReadsZeroDuringATransitionAndShowsThePressAfterIt) {
  int state = 0;
  Down(kZ);
  Transition.Counter = 5;
  UpdateKeyState(kZ, &state);
  EXPECT_EQ(state, 0);
  UpdateKeyState(kZ, &state);
  EXPECT_EQ(state, 0);
  Transition.Counter = 0;
  // After the transition ends, the key that was held the whole time reports a fresh press, 1,
  // rather than 3.
  UpdateKeyState(kZ, &state);
  EXPECT_EQ(state, 1);
  ScrollViewer.On = 1;
  UpdateKeyState(kZ, &state);
  EXPECT_EQ(state, 0);
  ScrollViewer.On = 0;
  TextInputMode = 1;
  UpdateKeyState(kZ, &state);
  EXPECT_EQ(state, 0);
}

// LastKey follows the latest key-down and is cleared only when that same key is released. KeyLatch
// keeps the last key pressed even after its release. In these cases, F10 and keys pressed while
// Alt is held leave both values at 0.
TEST_F(WindowProcTest, LastKeyRules) {
  struct Ev {
    int vk;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Ev> events;
    int wantLastKey;
    int wantKeyLatch;
  };
  const Case cases[] = {
      {"later key wins", {{kZ, true}, {kX, true}}, kX, kX},
      {"releasing an earlier key keeps it", {{kZ, true}, {kX, true}, {kZ, false}}, kX, kX},
      {"releasing the last key clears it though another is held", {{kZ, true}, {kX, true}, {kX, false}}, 0, kX},
      {"released while Alt is held", {{kZ, true}, {plat::kKeyMenu, true}, {kZ, false}, {plat::kKeyMenu, false}}, 0, kZ},
      {"Alt combination is swallowed", {{plat::kKeyMenu, true}, {kX, true}}, 0, 0},
      {"F10 is swallowed", {{plat::kKeyF10, true}}, 0, 0},
      {"F4 and code 0 set it", {{plat::kKeyF4, true}}, plat::kKeyF4, plat::kKeyF4},
  };
  for (const Case& c : cases) {
    // Both values persist in SystemState, so they are cleared before each case.
    SystemState.LastKey = SystemState.KeyLatch = 0;
    for (const Ev& e : c.events) e.down ? Down(e.vk) : Up(e.vk);
    EXPECT_EQ(SystemState.LastKey, c.wantLastKey) << c.name;
    EXPECT_EQ(SystemState.KeyLatch, c.wantKeyLatch) << c.name;
    // Every key the cases use is released, so held state does not leak into the next case.
    for (int vk : {kZ, kX, plat::kKeyMenu, plat::kKeyF10, plat::kKeyF4}) Up(vk);
  }
}

// In these cases, mode 0 swallows F10 and Alt combinations, mode 1 passes everything including Alt
// itself, and mode 2 passes F10 and Alt combinations but not Alt on its own.
TEST_F(WindowProcTest, AltKeyModes) {
  struct Case {
    int mode;
    int key;
    bool withAlt;
    int wantLastKey;
  };
  const Case cases[] = {
      {0, plat::kKeyF10, false, 0},
      {1, plat::kKeyF10, false, plat::kKeyF10},
      {2, plat::kKeyF10, false, plat::kKeyF10},
      {1, kX, true, kX},
      {2, kX, true, kX},
      {0, kX, true, 0},
      {1, plat::kKeyMenu, false, plat::kKeyMenu},
      {2, plat::kKeyMenu, false, 0},
  };
  for (const Case& c : cases) {
    SetAltKeyMode(c.mode);
    SystemState.LastKey = 0;
    if (c.withAlt) Down(plat::kKeyMenu);
    // LastKey is cleared a second time after the Alt press, because in mode 1 Alt itself sets
    // LastKey. This way only c.key is measured.
    SystemState.LastKey = 0;
    Down(c.key);
    EXPECT_EQ(SystemState.LastKey, c.wantLastKey) << "mode " << c.mode << " key " << c.key;
    Up(c.key);
    Up(plat::kKeyMenu);
  }
}

TEST_F(WindowProcTest, PauseKeyTogglesOnEveryKeyDownUnlessTheContinuePromptIsUp) {
  int32_t paused = 0, prompt = 0;
  // The shell writes the pause flag through these pointers, and it reads the prompt value through
  // them.
  PauseLink = PauseLinkRecord{&paused, &prompt};
  Down(kS);
  EXPECT_EQ(paused, 1);
  Down(kS);  // auto-repeat: another key-down
  EXPECT_EQ(paused, 0);
  Up(kS);
  // Changing the scene shows that the toggle does not depend on which scene is current.
  SystemState.SceneId = 1;  // any scene
  Down(kS);
  EXPECT_EQ(paused, 1);
  Up(kS);
  // With the prompt value nonzero the S press leaves pause unchanged, but it still reaches
  // LastKey.
  prompt = 1;
  Down(kS);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(SystemState.LastKey, kS);
}

// While text input is active, Escape only sets TextKey: it requests no close and no shutdown.
// Releasing it clears TextKey, and LastKey stays 0 after text input ends.
TEST_F(WindowProcTest, EscapeWithTextInputOnlySetsTextKey) {
  BeginTextInput();
  Down(plat::kKeyEscape);
  EXPECT_EQ(SystemState.TextKey, plat::kKeyEscape);
  EXPECT_EQ(SystemState.CloseState, 0);
  EXPECT_EQ(ShutdownDone, 0);
  Up(plat::kKeyEscape);
  EXPECT_EQ(SystemState.TextKey, 0);
  EndTextInput();
  EXPECT_EQ(SystemState.LastKey, 0);
}

// While the viewer is on, key presses go to ViewerKey instead of LastKey, and the release clears
// ViewerKey.
TEST_F(WindowProcTest, ViewerTakesTheKeysWhileOn) {
  ScrollViewer.On = 1;
  Down(kZ);
  EXPECT_EQ(SystemState.ViewerKey, kZ);
  EXPECT_EQ(SystemState.LastKey, 0);
  Up(kZ);
  EXPECT_EQ(SystemState.ViewerKey, 0);
}

// Three taps of the watched key count 3 releases. Each press and release of Shift flips
// ShiftToggle, first to 1 and then back to 0.
TEST_F(WindowProcTest, ShiftToggleAndWatchedKeyCountReleases) {
  SetWatchedKey(kZ);
  for (int i = 0; i < 3; ++i) {
    Down(kZ);
    Up(kZ);
  }
  EXPECT_EQ(GetWatchedKeyReleases(), 3);
  Down(plat::kKeyShift);
  Up(plat::kKeyShift);
  EXPECT_EQ(SystemState.ShiftToggle, 1);
  Down(plat::kKeyShift);
  Up(plat::kKeyShift);
  EXPECT_EQ(SystemState.ShiftToggle, 0);
}

// A double click needs the same button to be pressed again within 500 ms, inclusive, since 501
// fails. A move of one pixel on each axis still counts, but 3 pixels in x does not. Each button
// has its own flag.
TEST_F(WindowProcTest, DoubleClickRule) {
  struct Press {
    int button;
    int x, y;
    uint32_t after;  // ms since the previous press
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    int wantLeftDouble, wantRightDouble;
  };
  const Case cases[] = {
      {"quick second press", {{1, 50, 50, 0}, {1, 51, 49, 300}}, 1, 0},
      {"at the time limit", {{1, 50, 50, 0}, {1, 50, 50, 500}}, 1, 0},
      {"too slow", {{1, 50, 50, 0}, {1, 50, 50, 501}}, 0, 0},
      {"too far", {{1, 50, 50, 0}, {1, 53, 50, 100}}, 0, 0},
      {"other button", {{1, 50, 50, 0}, {2, 50, 50, 100}}, 0, 0},
      {"right button", {{2, 50, 50, 0}, {2, 50, 50, 100}}, 0, 1},
  };
  for (const Case& c : cases) {
    // Jumping the clock 10 s makes any earlier press too old to pair with this case's first press.
    hl::AdvanceClockMs(10000);  // forget earlier presses
    SystemState.LeftDoubleClick = SystemState.RightDoubleClick = 0;
    for (const Press& p : c.presses) {
      hl::AdvanceClockMs(p.after);
      // The move is queued first, so the press happens at (x, y).
      hl::QueueMouseMove(p.x, p.y);
      hl::QueueMouseButton(p.button, true);
      hl::QueueMouseButton(p.button, false);
      Pump();
    }
    EXPECT_EQ(SystemState.LeftDoubleClick, c.wantLeftDouble) << c.name;
    EXPECT_EQ(SystemState.RightDoubleClick, c.wantRightDouble) << c.name;
  }
  // The press after a double click starts a new pair.
  hl::AdvanceClockMs(10000);
  // After the log is cleared it holds only the three presses below, each 100 ms apart.
  hl::ClearCallLog();
  for (int i = 0; i < 3; ++i) {
    hl::AdvanceClockMs(100);
    hl::QueueMouseButton(1, true);
    hl::QueueMouseButton(1, false);
  }
  Pump();
  // Only keeps the two listed entries. The second press is dispatched under the other code, and
  // the third goes back to the first code because the pair was already used up.
  EXPECT_EQ(Only(hl::CallLog(), {"Dispatch 0x0201", "Dispatch 0x0203"}),
            (std::vector<std::string>{"Dispatch 0x0201", "Dispatch 0x0203", "Dispatch 0x0201"}));
}

// ButtonHeld shows the last button pressed while any button is down. Releasing the left button
// keeps the right button's 2, and releasing the right one clears it.
TEST_F(WindowProcTest, ButtonsAndHeldButton) {
  hl::QueueMouseButton(1, true);
  hl::QueueMouseButton(2, true);
  Pump();
  EXPECT_EQ(SystemState.ButtonHeld, 2);
  EXPECT_EQ(SystemState.LastButton, 2);
  hl::QueueMouseButton(1, false);
  Pump();
  EXPECT_EQ(SystemState.ButtonHeld, 2);  // the left release leaves the right's mark
  EXPECT_EQ(SystemState.LeftButton, 0);
  hl::QueueMouseButton(2, false);
  Pump();
  EXPECT_EQ(SystemState.ButtonHeld, 0);
  // During text input a left press sets TextClick, and LeftButton stays 0.
  BeginTextInput();
  hl::QueueMouseButton(1, true);
  Pump();
  EXPECT_EQ(SystemState.TextClick, 1);
  EXPECT_EQ(SystemState.LeftButton, 0);
}

TEST_F(WindowProcTest, MoveWordsAreSigned) {
  // The move message's words are read as signed 16-bit values: 0x8000 gives -32768 and 0xFFFF
  // gives -1.
  hl::QueueMessage(plat::kMsgMove, 0, plat::MakeLParam(0x8000, 0xFFFF));
  Pump();
  EXPECT_EQ(WindowOrigin.x, -32768);
  EXPECT_EQ(WindowOrigin.y, -1);
  hl::QueueMessage(plat::kMsgMouseMove, 0, plat::MakeLParam(0xFFFF, 5));
  Pump();
  EXPECT_EQ(SystemState.MouseX, 65535);  // mouse words are unsigned
}

// The cursor is hidden after a move over the window, but not while MessageBoxUp is set.
// Deactivating the window shows the cursor and clears Active.
TEST_F(WindowProcTest, CursorHiddenOverTheWindowExceptWhileABoxIsUp) {
  hl::QueueMouseMove(3, 3);
  Pump();
  EXPECT_FALSE(hl::WindowCursorVisible());
  SystemState.MessageBoxUp = 1;
  hl::QueueMouseMove(4, 4);
  Pump();
  EXPECT_TRUE(hl::WindowCursorVisible());
  SystemState.MessageBoxUp = 0;
  // CursorShown is forced to 0 first, so a 1 afterwards can only come from the deactivation.
  SystemState.CursorShown = 0;
  hl::QueueActivate(false);
  Pump();
  EXPECT_EQ(SystemState.CursorShown, 1);
  EXPECT_EQ(SystemState.Active, 0);
}

TEST_F(WindowProcTest, MidiNotifyAsksTheStatusOnlyForASuccessfulEndOfAnOpenFile) {
  plat::RecordingMci mci;
  plat::SetMciDevice(&mci);
  mci.Mode = "playing";  // the reply keeps the song going: only the asking is seen
  struct Case {
    int open;
    uintptr_t code;
    int wantStatusCalls;
  };
  // The status is asked only in the first case, where MidiOpen is set and the notify code is the
  // successful one.
  const Case cases[] = {{1, plat::kMciNotifySuccessful, 1},
                        {0, plat::kMciNotifySuccessful, 0},
                        {1, plat::kMciNotifyAborted, 0},
                        {1, plat::kMciNotifySuperseded, 0}};
  for (const Case& c : cases) {
    MidiState.MidiOpen = c.open;
    // The command list is cleared for each case, so the count covers only this notify.
    mci.Commands.clear();
    hl::QueueMessage(plat::kMsgMciNotify, c.code, 0);
    Pump();
    const auto asked = std::count_if(mci.Commands.begin(), mci.Commands.end(),
                                     [](const plat::RecordingMci::Command& m) { return m.Text == "status midi mode"; });
    EXPECT_EQ(asked, c.wantStatusCalls) << c.open << " " << c.code;
  }
  // The MIDI state is reset and the recording device detached, so later tests do not see them.
  MidiState = MidiStateRecord{};
  plat::SetMciDevice(nullptr);
}

// When the song ends, the shell asks for the status. With looping on, it seeks to the start and
// plays with notify again; with looping off, it stops and closes the device.
TEST_F(WindowProcTest, EndOfSongNotifyReplaysOrStopsTheMusic) {
  plat::RecordingMci mci;
  plat::SetMciDevice(&mci);
  InitMidi();
  struct Case {
    int loop;
    std::vector<std::string> wantAfterEnd;
  };
  const Case cases[] = {{1, {"status midi mode", "seek midi to start", "play midi notify"}},
                        {0, {"status midi mode", "stop midi", "close midi"}}};
  for (const Case& c : cases) {
    PlayMidi("VRK5.MID", c.loop);
    // PlayMidi's own commands come before `before` and are left out of the comparison.
    const size_t before = mci.Commands.size();
    mci.FinishPlay();  // the sequencer posts its notify from wherever it runs
    Pump();
    std::vector<std::string> sent;
    for (size_t i = before; i < mci.Commands.size(); ++i) sent.push_back(mci.Commands[i].Text);
    EXPECT_EQ(sent, c.wantAfterEnd) << "loop " << c.loop;
  }
  StopMidi();
  plat::SetMciDevice(nullptr);
}

// PollKeyClick returns a listed key only after that key has been pressed and then released. A key
// that is still held gives 0, the unlisted Space is ignored, and each click is returned once.
// Every call passes its candidates followed by 0, and mouse button 1 works as a candidate as well.
TEST_F(WindowProcTest, PollKeyClickWaitsForNothingHeldThenPressThenRelease) {
  Down(kZ);  // held: nothing reported while it is down
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), 0);
  Up(kZ);
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), kZ);  // the latched press counts once released
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), 0);
  Down(plat::kKeySpace);  // not in the list
  Up(plat::kKeySpace);
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), 0);
  Down(kX);
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), 0);  // candidate X
  Up(kX);
  EXPECT_EQ(PollKeyClick(kZ, kX, 0), kX);
  // Returning X also clears KeyLatch.
  EXPECT_EQ(SystemState.KeyLatch, 0);
  hl::QueueMouseButton(1, true);
  Pump();
  EXPECT_EQ(PollKeyClick(1, 0), 0);
  EXPECT_EQ(PollKeyClick(1, 0), 0);
  hl::QueueMouseButton(1, false);
  Pump();
  EXPECT_EQ(PollKeyClick(1, 0), 1);
}

}  // namespace
}  // namespace shelltest
