/*
 * Tests the headless message system: a main window whose procedure records each message it is
 * handed, a queue read by PeekMessage and passed on by DispatchMessage, key state with Alt
 * handling, message boxes with scripted answers, and a virtual clock. SetUp resets the headless
 * state and the record before making the window, so each test starts with an empty queue, and
 * Drain empties the queue in order and returns the ids it saw. The last test checks the text of a
 * message box's log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_system.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/system/system_internal.h"

namespace {

namespace hl = plat::headless;

// A global because the window procedure is a plain function pointer and cannot capture state;
// SetUp clears it.
std::vector<plat::Message> g_seen;

// Passing on to DefWindowProc keeps the default handling that later tests rely on, such as a close
// destroying the window.
intptr_t RecordingProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  g_seen.push_back(plat::Message{window, message, wParam, lParam, 0});
  return plat::DefWindowProc(window, message, wParam, lParam);
}

class SystemEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::ResetSystem();
    g_seen.clear();
    window_ = plat::CreateMainWindow("VARNOSK", RecordingProc);
    ASSERT_NE(window_, 0);
  }
  // Dispatching each message as it is removed runs RecordingProc and lets the key table follow
  // what was read.
  std::vector<uint32_t> Drain() {
    std::vector<uint32_t> ids;
    plat::Message m;
    while (plat::PeekMessage(&m)) {
      ids.push_back(m.message);
      plat::DispatchMessage(m);
    }
    return ids;
  }
  plat::WindowHandle window_ = 0;
};

TEST_F(SystemEventsTest, PostsFromOtherThreadsArriveInOrder) {
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) plat::PostMessage(window_, plat::kMsgMciNotify, plat::kMciNotifySuccessful, i);
  });
  // Joining before draining means every post is queued before the order is checked.
  t.join();
  Drain();
  ASSERT_EQ(g_seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(g_seen[i].lParam, i);
  // Handle 0 is never a window, so the post is refused.
  EXPECT_FALSE(plat::PostMessage(0, plat::kMsgClose, 0, 0));
}

TEST_F(SystemEventsTest, QuitComesOnceTheQueueIsEmpty) {
  // Quit is posted first yet comes out after the Move: it is given only once the queue is
  // otherwise empty, carrying exit code 3 and no window, and only once.
  plat::PostQuitMessage(3);
  plat::PostMessage(window_, plat::kMsgMove, 0, 0);
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.message, plat::kMsgMove);
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.message, plat::kMsgQuit);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.window, 0);
  EXPECT_FALSE(plat::PeekMessage(&m));
}

TEST_F(SystemEventsTest, KeyTableFollowsTheMessagesRemoved) {
  hl::QueueKeyDown(plat::kKeyLeft);
  // The key table changes only when the key message is removed from the queue, not when it is
  // queued.
  EXPECT_FALSE(plat::IsKeyDown(plat::kKeyLeft));  // not read yet
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_TRUE(plat::IsKeyDown(plat::kKeyLeft));
  hl::QueueKeyUp(plat::kKeyLeft);
  EXPECT_TRUE(plat::IsKeyDown(plat::kKeyLeft));
  Drain();
  EXPECT_FALSE(plat::IsKeyDown(plat::kKeyLeft));
  // Codes outside 0 to 255 read as up rather than indexing the table.
  EXPECT_FALSE(plat::IsKeyDown(-1));
  EXPECT_FALSE(plat::IsKeyDown(256));
}

TEST_F(SystemEventsTest, SystemKeysWhileAltIsHeld) {
  struct Case {
    std::vector<std::pair<int, bool>> keys;
    std::vector<uint32_t> want;
  };
  // F10 is a system key even without Alt, keys pressed while Menu is held are system keys, and an
  // X pressed before Alt comes back up as a system key because Alt is held by then. Each case
  // releases what it pressed, so the next starts with Alt up.
  const Case cases[] = {
      {{{'Z', true}, {'Z', false}}, {plat::kMsgKeyDown, plat::kMsgKeyUp}},
      {{{plat::kKeyF10, true}, {plat::kKeyF10, false}}, {plat::kMsgSysKeyDown, plat::kMsgSysKeyUp}},
      {{{plat::kKeyMenu, true}, {'X', true}, {'X', false}, {plat::kKeyMenu, false}},
       {plat::kMsgSysKeyDown, plat::kMsgSysKeyDown, plat::kMsgSysKeyUp, plat::kMsgSysKeyUp}},
      {{{'X', true}, {plat::kKeyMenu, true}, {'X', false}, {plat::kKeyMenu, false}},
       {plat::kMsgKeyDown, plat::kMsgSysKeyDown, plat::kMsgSysKeyUp, plat::kMsgSysKeyUp}},
  };
  for (const Case& c : cases) {
    for (auto [vk, down] : c.keys) down ? hl::QueueKeyDown(vk) : hl::QueueKeyUp(vk);
    EXPECT_EQ(Drain(), c.want);
  }
}

TEST_F(SystemEventsTest, MessagesForADestroyedWindowAreDropped) {
  plat::PostMessage(window_, plat::kMsgMove, 0, 0);
  // The destroy message is sent at once, so it is recorded while the earlier queued Move is
  // dropped.
  plat::DestroyMainWindow(window_);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, plat::kMsgDestroy);
  EXPECT_TRUE(Drain().empty());
  EXPECT_FALSE(plat::PostMessage(window_, plat::kMsgMove, 0, 0));
  EXPECT_FALSE(plat::IsMainWindowAlive());
}

TEST_F(SystemEventsTest, DefaultCloseDestroysAndTheCursorMessageShowsTheArrow) {
  // The mouse move's default handling shows the arrow again, and the queued close's default
  // handling destroys the window.
  plat::SetWindowCursorVisible(false);
  hl::QueueMouseMove(5, 5);
  Drain();
  EXPECT_TRUE(hl::WindowCursorVisible());
  hl::QueueClose();
  Drain();
  EXPECT_FALSE(plat::IsMainWindowAlive());
}

TEST_F(SystemEventsTest, MessageBoxAnswersAndRecords) {
  struct Case {
    uint32_t type;
    int scripted;
    int want;
  };
  // A scripted answer of 0 gives the box's default, Ok for kBoxOk and Yes for kBoxYesNo, while a
  // non-zero answer is returned as set.
  const Case cases[] = {{plat::kBoxOk, 0, plat::kAnswerOk},
                        {plat::kBoxYesNo, 0, plat::kAnswerYes},
                        {plat::kBoxYesNo, plat::kAnswerNo, plat::kAnswerNo}};
  for (const Case& c : cases) {
    hl::SetBoxAnswer(c.scripted);
    EXPECT_EQ(plat::ShowMessageBox(window_, "本文", "題", c.type), c.want);
  }
  ASSERT_EQ(hl::Boxes().size(), 3u);
  EXPECT_EQ(hl::Boxes()[0].text, "本文");
  EXPECT_EQ(hl::Boxes()[0].title, "題");
}

TEST_F(SystemEventsTest, VirtualClockMovesOnlyWhenTold) {
  const uint32_t t0 = plat::TimeMs();
  plat::SleepMs(50);
  EXPECT_EQ(plat::TimeMs(), t0);
  hl::AdvanceClockUs(16667);
  hl::AdvanceClockUs(16667);
  // Two steps of 16667 µs total 33334 µs, which reads as 33 ms, so the remainder under a
  // millisecond is kept rather than lost at each step.
  EXPECT_EQ(plat::TimeMs(), t0 + 33);
  hl::SetSleepAdvancesClock(true);
  plat::SleepMs(50);
  // With sleeping now moving the clock, 33334 µs plus 50 ms gives 83334 µs, read as t0 + 83.
  EXPECT_EQ(plat::TimeMs(), t0 + 83);
  hl::SetClockMs(0xFFFFFFFFu);
  hl::AdvanceClockMs(2);
  EXPECT_EQ(plat::TimeMs(), 1u);  // the 32-bit count wraps
}

TEST(BoxLogLine, NamesTheFileWhereThereIsOne) {
  struct Case {
    const char* title;
    const char* text;
    const char* file;
    std::string want;
  };
  // The expected lines put "VARNOSK: " and the title first, drop one trailing newline or end the
  // line if there is none, add the file only when it is non-empty, and escape a newline and ESC in
  // the file name as \n and \x1b.
  const Case cases[] = {
      {"エラー発生", "zaRizi::LoadObject : BMPファイルを読み込めません\n", "/g/MY.BMP",
       "VARNOSK: エラー発生: zaRizi::LoadObject : BMPファイルを読み込めません (file: /g/MY.BMP)\n"},
      {"エラー発生", "here : there\n", "", "VARNOSK: エラー発生: here : there\n"},
      {"メッセージ", "no line end", "", "VARNOSK: メッセージ: no line end\n"},
      {"エラー発生", "x\n", "/g/a\nb\x1b[2J.BMP", "VARNOSK: エラー発生: x (file: /g/a\\nb\\x1b[2J.BMP)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::internal::BoxLogLine(c.title, c.text, c.file), c.want) << c.text;
}

}  // namespace
