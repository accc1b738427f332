// The game binary's start with and without a sound device, as a user meets
// it: without one it says so once on stderr and loads no sound (a missing
// sound file brings up no box, no song or soundfont is read); with one the
// same missing files are reported. Runs ./varnosk from the test's working
// directory (the build's bin folder) on SDL's dummy video driver, with SDL's
// dummy audio driver for "no device" and its disk driver (which records the
// output to a file) for a device, in a network namespace of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "private_network.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::ReadAll;
using test::WaitFor;

constexpr const char* kGame = "./varnosk";

pid_t Spawn(const std::string& program, const std::vector<std::string>& env, const std::string& errPath) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) ::_exit(126);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return pid;
}

// Until the text holds the part or the game has ended, at most 30 s (the
// sanitizer build starts slowly).
bool WaitForText(pid_t pid, const std::string& path, const std::string& part) {
  for (int i = 0; i < 1500; ++i) {
    if (ReadAll(path).find(part) != std::string::npos) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return ReadAll(path).find(part) != std::string::npos;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) found.push_back(line);
  return found;
}

class StartupProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    // The game is part of every build: its absence is a fault of the build.
    ASSERT_EQ(::stat(kGame, &st), 0) << "the game binary is not built next to the tests";
    // In the machine's own namespace the game would meet the user's running copy, raise it
    // and exit.
    ASSERT_EQ(test::EnterPrivateNetwork(), "");
    dir_ = fs::temp_directory_path() / ("varnosk-start-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The game with its pictures but without its sound files and songs.
  std::string ProgramWithoutSounds() const {
    const fs::path to = dir_ / "game";
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator("."))
      if (e.is_regular_file() && e.path().extension() == ".BMP") fs::copy_file(e.path(), to / e.path().filename());
    fs::copy_file(kGame, to / "varnosk");
    return (to / "varnosk").string();
  }
  std::vector<std::string> Env(const std::vector<std::string>& audio) const {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_.string(), "ASAN_OPTIONS=detect_leaks=0",
                                    "SDL_VIDEODRIVER=dummy", "VARNOSK_TIMING=1"};
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    env.insert(env.end(), audio.begin(), audio.end());
    return env;
  }
  fs::path dir_;
};

// Without a device: one line that says so and what is silent, and nothing
// read that makes a sound: the missing sound files and title song go
// unreported and the soundfont is not loaded (all of it comes before the
// first present). With a device each missing file is named and the
// soundfont loaded.
TEST_F(StartupProcessTest, WithoutASoundDeviceItSaysSoOnceAndReadsNothingThatSounds) {
  const std::string program = ProgramWithoutSounds();
  struct Case {
    const char* what;
    std::vector<std::string> audio;
    bool device;
  };
  const Case cases[] = {
      {"no sound device (SDL's dummy audio driver)", {"SDL_AUDIODRIVER=dummy"}, false},
      {"a device (SDL's disk audio driver)",
       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir_ / "out.raw").string()},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string err = (dir_ / (c.device ? "device.txt" : "none.txt")).string();
    const pid_t game = Spawn(program, Env(c.audio), err);
    ASSERT_TRUE(WaitForText(game, err, "VARNOSK: timing: first present")) << ReadAll(err);
    const std::string text = ReadAll(err);
    const std::vector<std::string> said = LinesStartingWith(text, "VARNOSK: no sound device");
    if (c.device) {
      EXPECT_TRUE(said.empty()) << text;
    } else {
      ASSERT_EQ(said.size(), 1u) << text;
      EXPECT_EQ(
          said[0].rfind("VARNOSK: no sound device: sound effects off, music off, no sound or song is loaded (", 0), 0u)
          << said[0];
    }
    for (const char* file : {"SHOT.WAV", "BOM.WAV", "VRK5.MID"})
      EXPECT_EQ(text.find(file) != std::string::npos, c.device) << file << " in\n" << text;
    EXPECT_EQ(text.find("VARNOSK: timing: soundfont loaded") != std::string::npos, c.device) << text;
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitFor(game, milliseconds(20000)), 0) << ReadAll(err);
  }
}

}  // namespace
