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

// Music the sequencer cannot make (a song that is no MIDI file, or no descriptor left for the
// soundfont or the song) leaves the game's music silent with its line, as in the game; a run that
// captures its sound fails it then, with a line naming the reason and status 1, and the old file
// stays. A run that makes its music writes it.
TEST_F(SimOddFiles, MusicThatCannotBeMadeFailsTheRunsSound) {
  const fs::path song = dir_ / "VRK5.MID", wav = dir_ / "a.wav", err = dir_ / "stderr.txt";
  const fs::path original = fs::read_symlink(song);
  // Status, stderr and what stands at the WAV's name, for a run under a descriptor limit (0 none).
  struct Ran {
    int status;
    std::string said, kept;
  };
  const auto run = [&](int descriptors) {
    { std::ofstream(wav) << "old"; }
    const std::string limit = descriptors ? "ulimit -n " + std::to_string(descriptors) + "; " : "";
    // (The shell's own redirections need descriptors from 10 up: made before the limit.)
    const std::string command = "exec 2>" + err.string() + "; " + limit + "exec " + (dir_ / "varnosk-sim").string() +
                                " --frames 60 --trace " + (dir_ / "t.txt").string() + " --audio " + wav.string();
    const int status = std::system(command.c_str());
    std::ifstream said(err), kept(wav);
    return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(said), {}),
               std::string(std::istreambuf_iterator<char>(kept), {})};
  };
  const std::string failed = "varnosk-sim: cannot write " + wav.string() + ": the run's music could not be made: ";

  fs::remove(song);
  { std::ofstream(song) << "not a song"; }
  const Ran bad = run(0);
  EXPECT_EQ(bad.status, 1) << bad.said;
  EXPECT_NE(bad.said.find(failed + "the song cannot be played: not a Standard MIDI File that can be read (file: " +
                          song.string() + ")\n"),
            std::string::npos)
      << bad.said;
  EXPECT_EQ(bad.kept, "old");

  fs::remove(song);
  fs::create_symlink(original, song);
  // From a limit too low for the runner to start or to have its outputs (refused before its first
  // frame), through those that leave the music none, up to one that lets it play.
  int faults = 0;
  bool sanitizerShort = false;
  for (int descriptors = 3; descriptors <= 64; ++descriptors) {
    SCOPED_TRACE("ulimit -n " + std::to_string(descriptors));
    const Ran r = run(descriptors);
    // The sanitizers' own checks need descriptors too (a pipe to probe memory) and without them
    // report what is not there: such a run tells nothing of the runner's.
    if (r.said.find("Sanitizer") != std::string::npos) {
      sanitizerShort = true;
      continue;
    }
    if (r.said.find("VARNOSK: music:") == std::string::npos) {
      if (r.status != 0) continue;
      EXPECT_EQ(r.kept.compare(0, 4, "RIFF"), 0);
      break;
    }
    ++faults;
    EXPECT_EQ(r.status, 1) << r.said;
    EXPECT_NE(r.said.find(failed), std::string::npos) << r.said;
    EXPECT_NE(r.said.find("Too many open files"), std::string::npos) << r.said;
    EXPECT_EQ(r.kept, "old");
  }
  // (Under the sanitizers every limit low enough to keep the soundfont out is one they need
  // themselves: there the song above stands for it.)
  if (!sanitizerShort) {
    EXPECT_GT(faults, 0) << "no limit kept the music from being made";
  }
}

}  // namespace
