// varnosk-sim as others script it: run from the program folder, it writes the
// state as JSON and the chosen frames as BMP files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

namespace {

// Each test gets its own temporary folder for outputs and for the runner's standard error. The
// folder is removed afterwards with everything in it.
class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-sim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The command goes through the shell. Arguments are therefore split at spaces and may carry
  // their own redirections, as the help test's > does.
  int Run(const std::string& args) {
    // The runner lies beside the test binary.
    const std::string command = plat::ProgramFolder() + "varnosk-sim " + args + " 2>" + (dir_ / "stderr.txt").string();
    const int status = std::system(command.c_str());
    // A run ended by a signal reports -1 in place of an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(SimCli, MenusToTheFirstStageWithStateAndFrames) {
  const std::string state = (dir_ / "state.json").string();
  const std::string bmp = (dir_ / "title.bmp").string();
  // Keys are given as frame:name:down|up. RETURN at frame 2, F5 at 10, SPACE at 20 and F1 at 30
  // take the menus to the first stage before frame 40. Frame 1 is saved as a BMP.
  ASSERT_EQ(Run("--frames 40 --seed 3 --key 2:RETURN:down --key 3:RETURN:up --key 10:F5:down "
                "--key 11:F5:up --key 20:SPACE:down --key 21:SPACE:up --key 30:F1:down --key 31:F1:up "
                "--state " + state + " --frame 1:" + bmp),
            0)
      << Read(dir_ / "stderr.txt");
  const std::string json = Read(state);
  // Fields are matched as substrings of the JSON text, so each must appear with exactly this
  // spelling and value.
  for (const char* field : {"\"SceneId\":2", "\"PrevSceneId\":2", "\"Lives\":111", "\"BombStock\":5",
                            "\"HighScore\":500", "\"ShipType\":1", "\"StreakBackground\":1",
                            "\"Frame\":40", "\"ErrorBoxCount\":0", "\"MidiFile\":\"VRK1.MID\"",
                            "\"Transition\":", "\"Type\":3", "\"PlayerX\":290", "\"FrameDelta\":0.0"})
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  const std::string picture = Read(bmp);
  // Larger than 640×480 pixels of 16 bits, so the file holds at least a whole frame, and it starts
  // with the BM header mark.
  ASSERT_GT(picture.size(), 640u * 480u * 2u);
  EXPECT_EQ(picture.substr(0, 2), "BM");
}

TEST_F(SimCli, SceneLogAndLiveSlots) {
  const std::string state = (dir_ / "state.json").string();
  // Z held from the level select on: the stage's controls see it once the wipe is over.
  ASSERT_EQ(Run("--frames 80 --key 2:RETURN:down --key 3:RETURN:up --key 10:F5:down --key 11:F5:up "
                "--key 30:F1:down --key 31:F1:up --key 31:Z:down --state " + state),
            0)
      << Read(dir_ / "stderr.txt");
  const std::string json = Read(state);
  // The scene log must match exactly: scene 1 at frame 1, scene 12 at 3 after RETURN on 2, scene
  // 11 at 11 after F5 on 10, and scene 2 at 31 after F1 on 30. The text includes the newlines the
  // runner writes inside each entry.
  EXPECT_NE(json.find("\"SceneLog\":[{\n\"Scene\":1,\n\"Frame\":1},{\n\"Scene\":12,\n\"Frame\":3},"
                      "{\n\"Scene\":11,\n\"Frame\":11},{\n\"Scene\":2,\n\"Frame\":31}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Live\":{"), std::string::npos) << json;
  // Passes only when the shot count is not zero. The Z pressed at frame 31 is never released, so
  // it must have fired once the stage took input.
  EXPECT_EQ(json.find("\"PlayerShots\":0"), std::string::npos) << "the held Z fires\n" << json;
  // No X is pressed, so no bomb blast is expected.
  EXPECT_NE(json.find("\"BombBlasts\":0"), std::string::npos) << json;
}

TEST_F(SimCli, FrameTimeSetsTheDelta) {
  const std::string state = (dir_ / "s.json").string();
  ASSERT_EQ(Run("--frames 3 --dt-ms 125 --state " + state), 0);
  // A frame time of 125 ms shows up as a delta of 0.125.
  EXPECT_NE(Read(state).find("\"FrameDelta\":0.125"), std::string::npos) << Read(state);
}

TEST_F(SimCli, EscapeEndsTheRunAndTheStateStillComes) {
  const std::string state = (dir_ / "s.json").string();
  // ESCAPE at frame 5 closes the program. The run still exits 0 and writes the state, with
  // CloseState 2, and Frame never reaches 100.
  ASSERT_EQ(Run("--frames 100 --key 5:ESCAPE:down --state " + state), 0);
  const std::string json = Read(state);
  EXPECT_NE(json.find("\"CloseState\":2"), std::string::npos) << json;
  EXPECT_EQ(json.find("\"Frame\":100"), std::string::npos);
}

TEST_F(SimCli, BadArgumentsExitWithUsage) {
  // A flag with no value and an unknown key name are both rejected with exit status 2; the first
  // also prints usage to standard error.
  EXPECT_EQ(Run("--frames"), 2);
  EXPECT_NE(Read(dir_ / "stderr.txt").find("usage"), std::string::npos);
  EXPECT_EQ(Run("--frames 1 --key 1:NOKEY:down"), 2);
}

TEST_F(SimCli, HelpPrintsTheUsageAndSucceeds) {
  for (const char* flag : {"--help", "-h"}) {
    const std::string out = (dir_ / "stdout.txt").string();
    // Help goes to standard output, which the shell redirects to a file, and it must begin with
    // the usage line.
    EXPECT_EQ(Run(std::string(flag) + " >" + out), 0) << flag;
    EXPECT_EQ(Read(out).rfind("usage: varnosk-sim", 0), 0u) << flag << ": " << Read(out);
  }
}

// The runner's own trace file is the one the golden test compares with.
TEST_F(SimCli, TraceFileMatchesTheGoldenTraceLineForLine) {
  // The @ argument reads the golden run's options from its .args file, and --frames 300 is given
  // with it.
  const std::string golden = std::string(VARNOSK_GOLDEN_DIR) + "/ship1-chain-125ms";
  const std::string trace = (dir_ / "run.trace").string();
  ASSERT_EQ(Run("@" + golden + ".args --frames 300 --trace " + trace), 0) << Read(dir_ / "stderr.txt");
  const std::string expected = Read(golden + ".trace");
  size_t end = 0;
  // Finds the end of the golden trace's first 301 lines, its header and one line for each of the
  // 300 frames, so only that prefix is compared.
  for (int line = 0; line <= 300 && end != std::string::npos; ++line) end = expected.find('\n', end) + 1;
  EXPECT_EQ(Read(trace), expected.substr(0, end));
}

TEST_F(SimCli, UnwritableOutputFails) {
  // A state file in a folder that does not exist fails the run with exit status 1.
  EXPECT_EQ(Run("--frames 1 --state " + (dir_ / "missing" / "s.json").string()), 1);
}

}  // namespace
