// The waits and message boxes (engine/system) with the shell up, and InitWaits of its services.
#include <gtest/gtest.h>

#include <string>

#include "engine/shell/services.h"
#include "engine/system/boxes.h"
#include "engine/system/waits.h"
#include "platform/sjis.h"
#include "tests/engine/shell/shell_fixture.h"

namespace shelltest {
namespace {

// Every test here starts the shell, resets the wait table through InitWaits and empties the box
// record, so box counts start at zero.
class WaitsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    InitWaits();
    hl::ClearBoxes();
  }
};

TEST_F(WaitsTest, WaitNumbersOutsideOneToTenAreRefusedWithTheirBox) {
  struct Case {
    int number;
    int wantSet, wantInit;
  };
  // Only 1 to 10 are valid; 0, 11 and -1 are refused by both SetWait and InitWait, each with its
  // own box and a return of 0.
  const Case cases[] = {{0, 0, 0}, {11, 0, 0}, {-1, 0, 0}, {1, 1, 1}, {10, 1, 1}};
  for (const Case& c : cases) {
    hl::ClearBoxes();
    // All 12 slots are copied first, so a refused number is shown to change no entry, not even
    // slots 0 and 11.
    uint32_t before[12];
    std::copy(std::begin(WaitTable), std::end(WaitTable), before);
    EXPECT_EQ(reRazozu::SetWait(c.number, 100), c.wantSet) << c.number;
    EXPECT_EQ(reRazozu::InitWait(c.number), c.wantInit) << c.number;
    if (c.wantSet == 0) {
      ASSERT_EQ(hl::Boxes().size(), 2u);
      EXPECT_EQ(hl::Boxes()[0].text, "reRazozu::SetWait : ウェイトNoが範囲外です");
      EXPECT_EQ(hl::Boxes()[1].text, "reRazozu::InitWait : ウェイトNoが範囲外です");
      EXPECT_TRUE(std::equal(std::begin(WaitTable), std::end(WaitTable), before)) << c.number;
      EXPECT_EQ(IsWaitOver(c.number), 0);
    } else {
      EXPECT_TRUE(hl::Boxes().empty());
    }
  }
}

TEST_F(WaitsTest, DeadlinesAtTheirBoundsAndAcrossTheClockWrap) {
  struct Case {
    const char* name;
    uint32_t start;
    uint32_t ms;
  };
  // The wrap case starts 256 ms before the 32-bit clock wraps, so its deadline lies past zero; a
  // zero wait is over at once.
  const Case cases[] = {
      {"ordinary", 100000, 1000},
      {"long uptime", 1000000000u, 1000},
      {"deadline wraps", 0xFFFFFF00u, 1000},
      {"zero", 5000, 0},
  };
  for (const Case& c : cases) {
    hl::SetClockMs(c.start);
    EXPECT_EQ(IsWaitOver(1), 0) << c.name << ": not set";
    reRazozu::SetWait(1, c.ms);
    if (c.ms > 0) {
      // A wait is over exactly at start plus ms, not one millisecond earlier.
      hl::AdvanceClockMs(c.ms - 1);
      EXPECT_EQ(IsWaitOver(1), 0) << c.name << ": a millisecond early";
      hl::AdvanceClockMs(1);
    }
    EXPECT_EQ(IsWaitOver(1), 1) << c.name << ": at the deadline";
    // Another 100000 ms must not make a passed deadline look pending again, wrap case included.
    hl::AdvanceClockMs(100000);
    EXPECT_EQ(IsWaitOver(1), 1) << c.name << ": stays over";
    reRazozu::InitWait(1);
    EXPECT_EQ(IsWaitOver(1), 0) << c.name << ": reset";
  }
}

TEST_F(WaitsTest, InitWaitsClearsEveryEntryAndTheModes) {
  reRazozu::SetWait(3, 10);
  TextInputMode = 1;
  SystemState.LastKey = 5;
  AltKeyMode = 2;
  InitWaits();
  // Entries 1 to 11 are checked, one past the highest wait number.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(WaitTable[i], kWaitNotSet) << i;
  EXPECT_EQ(TextInputMode, 0);
  EXPECT_EQ(SystemState.LastKey, 0);
  EXPECT_EQ(AltKeyMode, 0);
  EXPECT_TRUE(hl::CursorClipActive());  // full screen: confined to the screen
  EXPECT_EQ(hl::CursorClip().right, 640);
  EXPECT_EQ(hl::CursorClip().bottom, 480);
}

TEST_F(WaitsTest, BusyWaitPassesItsDeadlineAndResetsTheFrameTimer) {
  // With sleeps advancing the headless clock, BusyWait reaches its deadline without real time
  // passing.
  hl::SetSleepAdvancesClock(true);
  const uint32_t t0 = plat::TimeMs();
  SystemState.FrameDelta = 1.0f;
  BusyWait(30);
  EXPECT_GT(plat::TimeMs() - t0, 30u);
  // After the wait FrameDelta is zero and LastFrameTime is the current clock, so the next frame
  // does not count the wait as elapsed time.
  EXPECT_EQ(SystemState.FrameDelta, 0.0f);
  EXPECT_EQ(LastFrameTime, plat::TimeMs());
}

// Box tests reuse the waits set-up unchanged.
class BoxesTest : public WaitsTest {};

TEST_F(BoxesTest, TitlesTypesAndTexts) {
  ErrorBox("zaRizi::LoadObject", "BMPファイルを読み込めません", 0);
  WarningBox("%d 個", 3);
  // The first question runs before any answer is set and reports 1; after a No answer the second
  // reports 0.
  const int yes = QuestionBox("続けますか？");
  hl::SetBoxAnswer(plat::kAnswerNo);
  const int no = QuestionBox("続けますか？");
  ASSERT_EQ(hl::Boxes().size(), 4u);
  struct Want {
    const char* title;
    const char* text;
    uint32_t type;
  };
  // Error texts are "where : message" with no line end, while warning and question texts end in
  // "\r\n"; error and warning boxes share one type.
  const Want want[] = {
      {"エラー発生", "zaRizi::LoadObject : BMPファイルを読み込めません", plat::kBoxSystemModal | plat::kBoxIconWarning},
      {"メッセージ", "3 個\r\n", plat::kBoxSystemModal | plat::kBoxIconWarning},
      {"メッセージ", "続けますか？\r\n", plat::kBoxYesNo | plat::kBoxIconQuestion},
      {"メッセージ", "続けますか？\r\n", plat::kBoxYesNo | plat::kBoxIconQuestion},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hl::Boxes()[i].title, want[i].title) << i;
    EXPECT_EQ(hl::Boxes()[i].text, want[i].text) << i;
    EXPECT_EQ(hl::Boxes()[i].type, want[i].type) << i;
  }
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_EQ(Only(hl::CallLog(), {"Beep"}).size(), 1u);  // only the error box beeps
}

TEST_F(BoxesTest, LongTextsStopAt255BytesWithoutCuttingACharacter) {
  struct Case {
    std::string where, message;
    size_t wantSjisBytes;
  };
  // The 255-byte limit counts the 4-byte "p : " prefix: 4+251 fills it, 4+250 leaves 254 with no
  // room for a two-byte character, and 4+249+2 makes 255.
  const Case cases[] = {
      {"p", std::string(400, 'a'), 255},
      {"p", std::string(251, 'a') + "あ", 255},    // "p : " and 251 fill the buffer
      {"p", std::string(250, 'a') + "あい", 254},  // the pair would straddle the end
      {"p", std::string(249, 'a') + "あい", 255},
  };
  for (const Case& c : cases) {
    hl::ClearBoxes();
    ErrorBox(c.where.c_str(), c.message.c_str());
    const std::string sjis = plat::Utf8ToSjis(hl::Boxes().back().text);
    EXPECT_EQ(sjis.size(), c.wantSjisBytes);
    // SjisFitLength returning the full size shows the text ends on a character boundary, and no
    // '?' shows nothing was mangled in conversion.
    EXPECT_EQ(plat::SjisFitLength(sjis, sjis.size()), sjis.size()) << "ends inside a character";
    EXPECT_EQ(hl::Boxes().back().text.find('?'), std::string::npos);
  }
  hl::ClearBoxes();
  WarningBox("%s", (std::string(252, 'a') + "あ").c_str());
  const std::string& text = hl::Boxes().back().text;
  // 252 bytes plus the two-byte character plus "\r\n" would make 256, so the character is dropped
  // to keep the line end.
  EXPECT_EQ(text, std::string(252, 'a') + "\r\n");  // the line end always fits
}

TEST_F(BoxesTest, GeneralBoxesShowTheCursorAndMarkThemselvesUp) {
  SystemState.CursorShown = 0;
  int upDuring = -1;
  // The hook reads MessageBoxUp while the box is showing.
  hl::SetBoxHook([&](const hl::RecordedBox&) { upDuring = SystemState.MessageBoxUp; });
  WarningBox("w");
  EXPECT_EQ(upDuring, 1);
  EXPECT_EQ(SystemState.MessageBoxUp, 0);
  EXPECT_EQ(SystemState.CursorShown, 1);
  EXPECT_TRUE(hl::CursorShown());
  SystemState.CursorShown = 0;
  upDuring = -1;
  ErrorBox("a", "b");
  // An error box neither marks itself up nor shows the cursor.
  EXPECT_EQ(upDuring, 0);
  EXPECT_EQ(SystemState.CursorShown, 0);
  hl::SetBoxHook(nullptr);
}

TEST_F(BoxesTest, MessagesArrivingWhileABoxIsOpenAreHandledBeforeItReturns) {
  int lastKeyAfter = -1;
  // The hook queues a key while the box is open, so LastKey after it returns shows that the box
  // dispatched the message.
  hl::SetBoxHook([](const hl::RecordedBox&) { hl::QueueKeyDown(plat::KeyLetter('Q')); });
  QuestionBox("?");
  lastKeyAfter = SystemState.LastKey;
  hl::SetBoxHook(nullptr);
  EXPECT_EQ(lastKeyAfter, plat::KeyLetter('Q'));
}

}  // namespace
}  // namespace shelltest
