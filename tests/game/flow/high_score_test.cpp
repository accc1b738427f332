// The "score.dat" format: written and read in the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/common/game_state.h"
#include "game/flow/high_score.h"
#include "odd_files.h"

namespace {

// Each test runs inside its own fresh temporary directory, so the relative name score.dat never
// touches a real score file. mkdtemp fills in the XXXXXX part of the pattern in place and returns
// null on failure, and the ASSERT then stops SetUp.
class HighScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    char pattern[] = "/tmp/varnosk-score-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The working directory goes back first, so later tests never run inside the directory that is
    // removed next.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  // Reads in binary mode so the zero padding survives. A missing file yields an empty string.
  static std::string ReadFile() {
    std::ifstream in("score.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& bytes) {
    std::ofstream out("score.dat", std::ios::binary);
    out << bytes;
  }
  std::filesystem::path previous_, dir_;
};

struct SaveCase {
  int32_t score;
  const char* text;
};
// The text is the decimal form expected at the start of the file. It covers zero, a negative value
// and both 32-bit extremes.
const SaveCase kSaves[] = {{500, "500"}, {0, "0"}, {-42, "-42"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};

TEST_F(HighScoreFileTest, SaveWritesTheNumberPaddedWithZerosTo255Bytes) {
  for (const SaveCase& c : kSaves) {
    GameState.HighScore = c.score;
    SaveHighScore();
    const std::string bytes = ReadFile();
    // The file has a fixed size. For example, 500 gives "500" followed by 252 zero bytes.
    ASSERT_EQ(bytes.size(), 255u) << c.text;
    const std::string text = c.text;
    EXPECT_EQ(bytes.substr(0, text.size()), text);
    EXPECT_EQ(bytes.find_first_not_of('\0', text.size()), std::string::npos) << c.text;
    // The value 1 is in none of the cases, so a matching load shows the score came from the file.
    GameState.HighScore = 1;
    LoadHighScore();
    EXPECT_EQ(GameState.HighScore, c.score) << "round trip of " << c.text;
  }
}

struct LoadCase {
  const char* what;
  std::string bytes;
  int32_t want;
};

TEST_F(HighScoreFileTest, LoadReadsTheLeadingNumber) {
  // Leading blanks are skipped and parsing stops at the first non-digit. The "12\0" "34" literal
  // is split so the zero byte is not read as part of an octal escape, and the explicit length 5
  // keeps it in the string. In the last case the '5' is the 256th byte, so only blanks are read
  // and the result is 0.
  const LoadCase cases[] = {
      {"short file", "1234", 1234},
      {"leading blanks and sign", "  \t-77xyz", -77},
      {"no number", "abc", 0},
      {"empty file", "", 0},
      {"zero byte ends the text",
       std::string("12\0"
                   "34",
                   5),
       12},
      {"above the 32-bit range clamps", "99999999999999", INT_MAX},
      {"below the 32-bit range clamps", "-99999999999999", INT_MIN},
      {"255 digits with no terminator", std::string(255, '7'), INT_MAX},
      {"bytes past 255 are not read", std::string(255, ' ') + "5", 0},
  };
  for (const LoadCase& c : cases) {
    WriteFile(c.bytes);
    // The value 500 shows that text with no number sets 0, rather than leaving the score as it
    // was.
    GameState.HighScore = 500;
    LoadHighScore();
    EXPECT_EQ(GameState.HighScore, c.want) << c.what;
  }
}

TEST_F(HighScoreFileTest, MissingFileLeavesTheHighScore) {
  GameState.HighScore = 4321;
  LoadHighScore();
  EXPECT_EQ(GameState.HighScore, 4321);
}

// A folder once read as an empty file and set the high score to 0.
TEST_F(HighScoreFileTest, WhatIsNoRegularFileLeavesTheHighScore) {
  // For each odd kind, score.dat is made as that kind. A load must not change the score, and a
  // save must not turn the path into a regular file. symlink_status judges a link by its own kind,
  // not by its target's.
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    ASSERT_TRUE(oddfiles::Make("score.dat", odd.kind)) << odd.what;
    GameState.HighScore = 4321;
    LoadHighScore();
    EXPECT_EQ(GameState.HighScore, 4321) << odd.what;
    SaveHighScore();  // neither waits on the FIFO nor writes into the device
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status("score.dat"))) << odd.what;
  }
}

TEST_F(HighScoreFileTest, SaveIntoAnUnwritablePlaceWritesNothing) {
  std::filesystem::create_directory("score.dat");  // fopen cannot create it
  GameState.HighScore = 9;
  SaveHighScore();
  EXPECT_TRUE(std::filesystem::is_directory("score.dat"));
}

}  // namespace
