/*
 * Checks that a data file name, written with backslashes or slashes in any letter case, is found
 * in a real folder one part at a time, and that joining a folder with such a name turns separators
 * into slashes without touching a Shift-JIS character's second byte.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/sjis.h"

namespace {

class ResolveNoCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test runs in parallel apart; TearDown removes the
    // folder whole.
    root_ = std::filesystem::temp_directory_path() / ("varnosk-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Sub");
    std::ofstream(root_ / "Sub" / "Shot.Wav") << "x";
    std::ofstream(root_ / "カーソル.bmp") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string Folder() const { return root_.string() + "/"; }
  std::filesystem::path root_;
};

TEST_F(ResolveNoCaseTest, MatchesEachPartInAnyCase) {
  struct Case { std::string name; std::string want; };  // want "" = no match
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
      // A match comes back as the folder plus the name spelt as it is on disk, not as it was asked
      // for.
      EXPECT_EQ(*got, Folder() + c.want);
    }
  }
}

TEST(JoinPath, MakesSeparatorsSlashesButNotSecondBytes) {
  const std::string so = plat::Utf8ToSjis("ソ");
  EXPECT_EQ(plat::JoinPath("/a/", "SUB\\X.PAK"), "/a/SUB/X.PAK");
  EXPECT_EQ(plat::JoinPath("/a", "x"), "/a/x");
  EXPECT_EQ(plat::JoinPath("/a/", so + ".PAK"), "/a/" + so + ".PAK");
}

}  // namespace
