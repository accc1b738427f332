// The runner with a picture and a sound of its start-up replaced by things
// that are no files: each gives its one box and the run still ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "odd_files.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class SimOddFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-simodd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The program folder is the binary's own: a copy of the runner beside
    // links to the generated assets.
    const fs::path bin = plat::ProgramFolder();
    fs::copy_file(bin / "varnosk-sim", dir_ / "varnosk-sim");
    for (const fs::directory_entry& e : fs::directory_iterator(bin)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".BMP" || ext == ".WAV" || ext == ".MID") fs::create_symlink(e.path(), dir_ / e.path().filename());
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Run(const std::string& args, int* code) {
    const std::string command = (dir_ / "varnosk-sim").string() + " " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir_ / "s.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(SimOddFiles, EachGivesOneBoxAndTheRunEnds) {
  ASSERT_TRUE(fs::exists(dir_ / "TITLE.BMP"));
  ASSERT_TRUE(fs::exists(dir_ / "BOM.WAV"));
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    ASSERT_TRUE(oddfiles::Make(dir_ / "TITLE.BMP", odd.kind)) << odd.what;
    ASSERT_TRUE(oddfiles::Make(dir_ / "BOM.WAV", odd.kind)) << odd.what;
    int code = 0;
    const std::string json = Run("--frames 5 --state " + (dir_ / "s.json").string(), &code);
    EXPECT_EQ(code, 0) << odd.what;
    EXPECT_NE(json.find("\"ErrorBoxCount\":2"), std::string::npos) << odd.what << "\n" << json;
  }
}

}  // namespace
