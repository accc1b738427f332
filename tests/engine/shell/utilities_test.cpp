// The system utilities (engine/system) and the window's (window_utilities), with the shell up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/shell/window_utilities.h"
#include "engine/system/utilities.h"
#include "odd_files.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "tests/engine/shell/shell_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary tree named by the process id, with program, save and system
// folders, so separate test processes do not share files.
class UtilitiesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dir_ = fs::temp_directory_path() / ("varnosk-util-" + std::to_string(::getpid()));
    // Anything left from an earlier run with the same process id is removed before the tree is
    // rebuilt.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prog" / "Shooter");
    fs::create_directories(dir_ / "saves" / "Shooter");
    hl::SetSystemFolder((dir_ / "sys").string());
    fs::create_directories(dir_ / "sys");
  }
  void TearDown() override {
    // The program-folder override and DataFolder are process-wide, so both are emptied here or
    // they would carry into later tests.
    plat::SetProgramFolderOverride("");
    SystemState.DataFolder[0] = 0;
    fs::remove_all(dir_);
    ShellTest::TearDown();
  }
  // Binary mode writes the bytes unchanged, so "\r\n" and missing newlines reach the loader
  // exactly as the cases give them.
  void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  fs::path dir_;
};

TEST_F(UtilitiesTest, ExeDirAndItsRerooting) {
  const std::string prog = (dir_ / "prog" / "Shooter").string() + "/";
  plat::SetProgramFolderOverride(prog);
  // With 0 GetExeDir returns the program folder; with 1 it re-roots under the data folder, but
  // only once one is set.
  EXPECT_EQ(GetExeDir(0), prog);
  EXPECT_EQ(GetExeDir(1), prog);  // no data folder
  const std::string saves = (dir_ / "saves").string();
  std::snprintf(SystemState.DataFolder, sizeof SystemState.DataFolder, "%s", saves.c_str());
  EXPECT_EQ(GetExeDir(0), prog);
  // Re-rooting keeps the program folder's last component: ".../prog/Shooter/" with data folder
  // ".../saves" gives ".../saves/Shooter/".
  EXPECT_EQ(GetExeDir(1), saves + "/Shooter/");
  // From the root the name kept from the earlier call is used.
  plat::SetProgramFolderOverride("/");
  EXPECT_EQ(GetExeDir(1), saves + "/Shooter/");
}

TEST_F(UtilitiesTest, DataFolderFile) {
  struct Case {
    const char* name;
    std::string content;
    bool write;
    std::string want;
  };
  // The loader keeps only the first line and drops its trailing separator and line end; 300
  // characters leave the folder empty, while 255 still fit.
  const Case cases[] = {
      {"line with separator and newline", "/data/Saves/\n", true, "/data/Saves"},
      {"backslash form", "D:\\Saves\\\r\n", true, "D:\\Saves"},
      {"no newline", "/data/x", true, "/data/x"},
      {"only the first line", "/a\n/b\n", true, "/a"},
      {"empty file", "", true, ""},
      {"empty line", "\n/later\n", true, ""},
      {"missing file", "", false, ""},
      {"too long for the record", std::string(300, 'p') + "\n", true, ""},
      {"just fits", std::string(255, 'p'), true, std::string(255, 'p')},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "sys" / "VARNOSK.INI";
    fs::remove(file);
    if (c.write) WriteFile(file, c.content);
    // DataFolder is seeded with "stale" before each load, so an empty result shows the loader
    // cleared it rather than left it alone.
    std::snprintf(SystemState.DataFolder, sizeof SystemState.DataFolder, "%s", "stale");
    LoadDataFolder("VARNOSK.INI");
    EXPECT_EQ(std::string(SystemState.DataFolder), c.want) << c.name;
  }
}

TEST_F(UtilitiesTest, ValueFiles) {
  plat::SetProgramFolderOverride((dir_ / "prog").string());
  struct Case {
    const char* name;
    std::string content;
    bool write;
    int want;
  };
  // Values saturate instead of wrapping: text beyond int range clamps to INT_MAX or INT_MIN, and
  // missing, empty or unparsable files give 0.
  const Case cases[] = {
      {"number", "42", true, 42},
      {"negative", "-7\n", true, -7},
      {"missing", "", false, 0},
      {"no number", "abc", true, 0},
      {"empty", "", true, 0},
      {"too big", "99999999999", true, INT_MAX},
      {"too small", "-99999999999", true, INT_MIN},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "prog" / "value.dat";
    fs::remove(file);
    if (c.write) WriteFile(file, c.content);
    EXPECT_EQ(LoadValueFile("value.dat"), c.want) << c.name;
  }
  // Saved in upper case and read back in lower case; the file holds plain decimal text with no
  // line end.
  SaveValueFile("SCREEN.DAT", 1234);
  EXPECT_EQ(LoadValueFile("screen.dat"), 1234);  // any letter case
  std::ifstream in(dir_ / "prog" / "SCREEN.DAT");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1234");
  // Re-rooted into the data folder.
  std::snprintf(SystemState.DataFolder, sizeof SystemState.DataFolder, "%s", (dir_ / "saves").string().c_str());
  plat::SetProgramFolderOverride((dir_ / "prog" / "Shooter").string());
  SaveValueFile("v.dat", 5);
  // Saving re-roots like GetExeDir(1): with a data folder set and the program folder ending in
  // "Shooter", the file lands in saves/Shooter.
  EXPECT_TRUE(fs::exists(dir_ / "saves" / "Shooter" / "v.dat"));
}

// A folder, a FIFO or /dev/zero in place of a value or data-folder file is a
// file that does not open: nothing waits, nothing is read or written.
TEST_F(UtilitiesTest, WhatIsNoRegularFileDoesNotOpen) {
  plat::SetProgramFolderOverride((dir_ / "prog").string());
  // Each odd kind replaces both files: the load gives 0, the save must not turn it into a regular
  // file, and the data folder ends empty instead of "stale".
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    ASSERT_TRUE(oddfiles::Make(dir_ / "prog" / "value.dat", odd.kind)) << odd.what;
    ASSERT_TRUE(oddfiles::Make(dir_ / "sys" / "VARNOSK.INI", odd.kind)) << odd.what;
    EXPECT_EQ(LoadValueFile("value.dat"), 0) << odd.what;
    SaveValueFile("value.dat", 7);
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir_ / "prog" / "value.dat"))) << odd.what;
    std::snprintf(SystemState.DataFolder, sizeof SystemState.DataFolder, "%s", "stale");
    LoadDataFolder("VARNOSK.INI");
    EXPECT_EQ(std::string(SystemState.DataFolder), "") << odd.what;
  }
}

TEST_F(UtilitiesTest, WindowsVersionCodes) {
  using F = plat::OsFamily;
  struct Case {
    F family;
    int major, minor, want;
  };
  // The table pins each family's codes: 9x with major 4 gives 950 for minor 0 and 980 for minors
  // 10 and 90, while 9x 5.2 gives 502; NT 4.0 gives 4000 and NT 5.1 gives 2000; an unknown family
  // gives -1.
  const Case cases[] = {
      {F::kWin32s, 3, 1, 310}, {F::kWin9x, 4, 0, 950}, {F::kWin9x, 4, 10, 980},
      {F::kWin9x, 4, 90, 980}, {F::kWin9x, 5, 2, 502}, {F::kNt, 4, 0, 4000},
      {F::kNt, 5, 1, 2000},    {F::kNt, 6, 1, 6010},   {F::kOther, 1, 0, -1},
  };
  for (const Case& c : cases) {
    // The pure mapping and the version read back through the headless OS report must give the same
    // code.
    EXPECT_EQ(WindowsVersionCode(static_cast<int>(c.family), c.major, c.minor), c.want);
    hl::SetOsVersion(plat::OsVersion{c.family, c.major, c.minor});
    EXPECT_EQ(GetWindowsVersion(), c.want);
  }
}

TEST_F(UtilitiesTest, DiskAndMemoryInSixtyFourBitsSaturated) {
  struct Case {
    bool ok;
    uint64_t bytes;
    int want;
  };
  // Sizes are read as 64 bits and clamp to INT_MAX: 2^32 would truncate to 0 in 32 bits and 2^32+5
  // to 5; a failed disk query gives 0.
  const Case cases[] = {{true, 1000, 1000},
                        {true, uint64_t{INT_MAX}, INT_MAX},
                        {true, uint64_t{1} << 32, INT_MAX},  // would wrap to 0 in 32 bits
                        {true, (uint64_t{1} << 32) + 5, INT_MAX},
                        {false, 77, 0}};
  for (const Case& c : cases) {
    hl::SetDiskFree(c.ok, c.bytes);
    EXPECT_EQ(GetDiskFree('C'), c.want) << c.bytes;
    // The memory query has no failure flag, so only the rows that succeed are fed to it.
    if (c.ok) {
      hl::SetAvailableMemory(c.bytes);
      EXPECT_EQ(GetFreeMemory(), c.want) << c.bytes;
    }
  }
}

TEST_F(UtilitiesTest, DateTimeAndWeekdayNames) {
  // Names are indexed by weekday number starting at 0; GetDate hands the name back in Shift JIS.
  const char* names[7] = {"日", "月", "火", "水", "木", "金", "土"};
  for (int wd = 0; wd < 7; ++wd) {
    hl::SetLocalTime(plat::LocalTime{2024, 2, 29, wd, 23, 59, 58});
    int y, m, d, h, mi, s;
    // The buffer is pre-filled with 'x' so the check on day[2] proves GetDate writes a two-byte
    // name and its terminator itself.
    char day[3] = {'x', 'x', 'x'};
    GetDate(&y, &m, &d, day);
    GetTimeOfDay(&h, &mi, &s);
    // Packing as yyyymmdd and hhmmss compares all fields at once; the date is a leap day.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 235958);
    EXPECT_EQ(std::string(day), plat::Utf8ToSjis(names[wd]));
    EXPECT_EQ(day[2], 0);
  }
}

TEST_F(UtilitiesTest, CursorAndImeSwitches) {
  Start();
  EXPECT_EQ(ClipCursorTo(1, 2, 3, 4), 1);
  EXPECT_EQ(IsCursorClipped(), 1);
  EXPECT_TRUE(hl::CursorClipActive());
  ReleaseCursorClip();
  EXPECT_EQ(IsCursorClipped(), 0);
  EXPECT_FALSE(hl::CursorClipActive());
  WindowOrigin = WindowOriginPoint{10, 20};
  // The position is offset by WindowOrigin: (5,6) inside a window at (10,20) puts the cursor at
  // (15,26).
  SetCursorPosInWindow(5, 6);
  EXPECT_EQ(hl::CursorX(), 15);
  EXPECT_EQ(hl::CursorY(), 26);
  SetImeEnabled(1);
  EXPECT_TRUE(hl::ImeEnabled());
  EXPECT_EQ(ImeEnabled, 1);
  hl::SetDesktopBitsPerPixel(16);
  EXPECT_EQ(GetDesktopBitsPerPixel(), 16);
}

TEST_F(UtilitiesTest, WindowedColourDepthCheck) {
  Start();
  plat::SetProgramFolderOverride((dir_ / "prog").string());
  struct Case {
    const char* name;
    int fullScreen, desktop, requested;
    const char* file;
    int answer;
    int wantResult, wantBoxes, wantFullScreen, wantShutdown;
    bool wantSaved;
  };
  // Only a windowed 8-bit desktop asked for 16 or 32 bits raises boxes, and 15 passes as unknown.
  // Yes switches to full screen after two boxes and saves unless the name is "*". No, or an empty
  // name after one box, shuts down and returns 0.
  const Case cases[] = {
      {"full screen", 1, 8, 16, "mode.dat", 0, 1, 0, 1, 0, false},
      {"deep enough", 0, 16, 16, "mode.dat", 0, 1, 0, 0, 0, false},
      {"unknown depth", 0, 8, 15, "mode.dat", 0, 1, 0, 0, 0, false},
      {"yes saves the choice", 0, 8, 16, "mode.dat", plat::kAnswerYes, 1, 2, 1, 0, true},
      {"yes with * saves nothing", 0, 8, 16, "*", plat::kAnswerYes, 1, 2, 1, 0, false},
      {"no shuts down", 0, 8, 16, "mode.dat", plat::kAnswerNo, 0, 2, 0, 1, false},
      {"no file name shuts down", 0, 8, 32, "", 0, 0, 1, 0, 1, false},
  };
  for (const Case& c : cases) {
    // ShutdownDone and CloseState are reset per row, since a shutting-down row would otherwise
    // carry into the next.
    ShutdownDone = 0;
    SystemState.CloseState = 0;
    fs::remove(dir_ / "prog" / "mode.dat");
    hl::ClearBoxes();
    SystemState.FullScreen = c.fullScreen;
    hl::SetDesktopBitsPerPixel(c.desktop);
    hl::SetBoxAnswer(c.answer);
    EXPECT_EQ(CheckWindowedColourDepthFor(c.requested, c.file), c.wantResult) << c.name;
    EXPECT_EQ(static_cast<int>(hl::Boxes().size()), c.wantBoxes) << c.name;
    EXPECT_EQ(SystemState.FullScreen, c.wantFullScreen) << c.name;
    EXPECT_EQ(ShutdownDone, c.wantShutdown) << c.name;
    EXPECT_EQ(fs::exists(dir_ / "prog" / "mode.dat"), c.wantSaved) << c.name;
  }
  hl::ClearBoxes();
  SystemState.FullScreen = 0;
  hl::SetBoxAnswer(plat::kAnswerYes);
  // A yes with "*" gives the two boxes to check their texts without saving a file or shutting
  // down.
  CheckWindowedColourDepthFor(16, "*");
  ASSERT_EQ(hl::Boxes().size(), 2u);
  EXPECT_EQ(hl::Boxes()[0].text,
            "　ウィンドウ状態で実行しようとしていますが、画面が256色以下に設定されています。\n"
            "正しく動作させるには、65536色以上に設定するか、フルスクリーンで実行させて下さい。\r\n");
  EXPECT_EQ(hl::Boxes()[1].text, "フルスクリーンに切り換えますか？\r\n");
  // The box answer is reset so later tests do not inherit Yes.
  hl::SetBoxAnswer(0);
}

}  // namespace
}  // namespace shelltest
