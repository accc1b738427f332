/*
 * Tests the platform file layer against a scratch folder: case-insensitive lookup of names written
 * with backslashes or slashes, path joining that leaves Shift-JIS second bytes alone, and the
 * guarded open and read that refuse anything but regular files and files over their kind's size
 * cap. The fixture builds a per-process folder under the temp directory holding a mixed-case file
 * in a subfolder and a file with a Japanese name, and removes it after each test. OpenFileTest
 * reuses that fixture, and each case table reports the input that failed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "odd_files.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

class ResolveNoCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at once from sharing or deleting
    // each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("varnosk-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Sub");
    std::ofstream(root_ / "Sub" / "Shot.Wav") << "x";
    // The file is made under its UTF-8 name, and the last lookup case reaches it by the Shift-JIS
    // spelling, whose ソ carries a 0x5C byte that must not be read as a separator.
    std::ofstream(root_ / "カーソル.bmp") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The trailing slash lets expected results be written as Folder() plus a relative path with
  // forward slashes.
  std::string Folder() const { return root_.string() + "/"; }
  std::filesystem::path root_;
};

TEST_F(ResolveNoCaseTest, MatchesEachPartInAnyCase) {
  struct Case {
    std::string name;
    std::string want;
  };  // want "" = no match
  const Case cases[] = {
      {"SUB\\SHOT.WAV", "Sub/Shot.Wav"},
      {"sub/shot.wav", "Sub/Shot.Wav"},
      {"Sub/Shot.Wav", "Sub/Shot.Wav"},
      {"SUB\\BOM.WAV", ""},
      {"", ""},
      // A Shift-JIS name with a 0x5C second byte is one part, found by its UTF-8 form.
      {plat::Utf8ToSjis("カーソル.BMP"), "カーソル.bmp"},
  };
  for (const auto& c : cases) {
    const auto got = plat::ResolveNoCase(Folder(), c.name);
    if (c.want.empty()) {
      EXPECT_FALSE(got.has_value()) << c.name;
    } else {
      ASSERT_TRUE(got.has_value()) << c.name;
      // The result keeps the case found on disk, so "SUB\\SHOT.WAV" becomes Folder() +
      // "Sub/Shot.Wav".
      EXPECT_EQ(*got, Folder() + c.want);
    }
  }
}

TEST(JoinPath, MakesSeparatorsSlashesButNotSecondBytes) {
  const std::string so = plat::Utf8ToSjis("ソ");
  EXPECT_EQ(plat::JoinPath("/a/", "SUB\\X.PAK"), "/a/SUB/X.PAK");
  EXPECT_EQ(plat::JoinPath("/a", "x"), "/a/x");
  // The real backslash above becomes a slash and a missing slash is added, but the 0x5C inside ソ's
  // two bytes stays as it is.
  EXPECT_EQ(plat::JoinPath("/a/", so + ".PAK"), "/a/" + so + ".PAK");
}

using OpenFileTest = ResolveNoCaseTest;  // the same scratch folder

// Each odd thing is refused by every mode of the one open and by the whole
// read, at once, and is left as it was (a FIFO is not truncated or written).
TEST_F(OpenFileTest, OnlyRegularFilesOpenAndNothingWaits) {
  const std::string path = Folder() + "ODD.DAT";
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    ASSERT_TRUE(oddfiles::Make(path, odd.kind)) << odd.what;
    for (const char* mode : {"rb", "r", "wb", "w", "ab", "r+b"}) {
      std::FILE* f = plat::OpenFile(path, plat::FileKind::kPicture, mode);
      EXPECT_EQ(f, nullptr) << odd.what << " " << mode;
      if (f) std::fclose(f);
    }
    // The vector starts non-empty so the test shows that a refused read leaves it empty.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(plat::ReadFile(path, plat::FileKind::kSound, &bytes)) << odd.what;
    EXPECT_TRUE(bytes.empty()) << odd.what;
    // symlink_status also finds a dangling link or a FIFO, so this checks the odd thing was not
    // removed or replaced.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << odd.what;
  }
}

TEST_F(OpenFileTest, FilesOverTheirKindsCapAreRefused) {
  const uint64_t cap = plat::FileCap(plat::FileKind::kScore);
  struct Case {
    uint64_t size;
    bool ok;
  };
  // Checks the edges: an empty file and one of exactly cap bytes pass, and cap + 1 bytes is
  // refused.
  const Case cases[] = {{0, true}, {cap, true}, {cap + 1, false}};
  const std::string path = Folder() + "SCORE.DAT";
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << std::string(c.size, 'x');
    std::vector<uint8_t> bytes;
    EXPECT_EQ(plat::ReadFile(path, plat::FileKind::kScore, &bytes), c.ok) << c.size;
    EXPECT_EQ(bytes.size(), c.ok ? c.size : 0) << c.size;
    std::FILE* f = plat::OpenFile(path, plat::FileKind::kScore, "rb");
    EXPECT_EQ(f != nullptr, c.ok) << c.size;
    if (f) std::fclose(f);
  }
  // Writing is not capped, and "w" truncates a file that is regular.
  std::FILE* f = plat::OpenFile(path, plat::FileKind::kScore, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("12", f);
  std::fclose(f);
  // The file left by the last case is cap + 1 bytes, over the cap, yet "wb" opens it and cuts it
  // to the 2 bytes written.
  EXPECT_EQ(std::filesystem::file_size(path), 2u);
  f = plat::OpenFile(path, plat::FileKind::kScore, "ab");
  ASSERT_NE(f, nullptr);
  std::fputs("3", f);
  std::fclose(f);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(path, plat::FileKind::kScore, &bytes));
  // "ab" appends rather than truncates, so "12" plus "3" reads back as "123".
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "123");
}

}  // namespace
