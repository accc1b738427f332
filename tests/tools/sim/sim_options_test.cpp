// The runner's command line: key names, events, frame dumps and bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sim/sim_options.h"

namespace {

TEST(SimKeyNames, NamesAndCodes) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"RETURN", 13}, {"return", 13}, {"ESCAPE", 27}, {"SPACE", 32}, {"F1", 112},   {"F5", 116},     {"F12", 123},
      {"LEFT", 37},   {"UP", 38},     {"RIGHT", 39},  {"DOWN", 40},  {"SHIFT", 16}, {"CONTROL", 17}, {"A", 65},
      {"z", 90},      {"0", 48},      {"9", 57},      {"66", 66},    {"255", 255},  {"F13", -1},     {"F0", -1},
      {"256", -1},    {"", -1},       {"BOGUS", -1},  {"-3", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::ParseKeyName(c.name), c.code) << c.name;
}

TEST(SimArguments, FullCommandLine) {
  sim::Options o;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments(
      {"--frames", "120", "--dt-ms", "125", "--seed", "7", "--key", "5:RETURN:down", "--key", "9:return:UP", "--key",
       "12:116:down", "--state", "out.json", "--frame", "3:a.bmp", "--frame", "3:b.bmp"},
      &o, &error))
      << error;
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dtMs, 125.0);
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 7u);
  ASSERT_EQ(o.keys.size(), 3u);
  EXPECT_EQ(o.keys[0].frame, 5);
  EXPECT_EQ(o.keys[0].key, 13);
  EXPECT_TRUE(o.keys[0].down);
  EXPECT_FALSE(o.keys[1].down);
  EXPECT_EQ(o.keys[2].key, 116);
  EXPECT_EQ(o.statePath, "out.json");
  ASSERT_EQ(o.frameDumps.size(), 2u);
  EXPECT_EQ(o.frameDumps[1].frame, 3);
  EXPECT_EQ(o.frameDumps[1].path, "b.bmp");
}

TEST(SimArguments, DefaultsToSixtyFramesASecond) {
  sim::Options o;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments({"--frames", "1"}, &o, &error));
  EXPECT_DOUBLE_EQ(o.dtMs, 1000.0 / 60.0);
  EXPECT_FALSE(o.seed.has_value());
}

TEST(SimArguments, BadInputIsRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "ten"},
      {"--frames", "1", "--dt-ms", "-5"},
      {"--frames", "1", "--key", "0:RETURN:down"},
      {"--frames", "1", "--key", "3:RETURN"},
      {"--frames", "1", "--key", "3:NOKEY:down"},
      {"--frames", "1", "--key", "3:RETURN:sideways"},
      {"--frames", "1", "--frame", "3:"},
      {"--frames", "1", "--frame", "x:a.bmp"},
      {"--frames", "1", "--what", "1"},
      {"--frames", "3", "--key", "4:RETURN:down"},
      {"--frames", "3", "--frame", "4:a.bmp"},
      {"--frames", "1", "--audio"},
  };
  for (const auto& args : bad) {
    sim::Options o;
    std::string error;
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(sim::ParseArguments(args, &o, &error)) << joined;
    EXPECT_FALSE(error.empty()) << joined;
  }
}

TEST(SimArguments, HelpAndTheMessagesThatNameTheFault) {
  struct Case {
    std::vector<std::string> args;
    bool ok, help;
    std::string error;
  };
  const Case cases[] = {
      {{"--help"}, true, true, ""},
      {{"-h"}, true, true, ""},
      {{"--frames", "5", "--help"}, true, true, ""},
      {{"--what"}, false, false, "unknown option: --what"},
      {{"--what", "1"}, false, false, "unknown option: --what"},
      {{"--frames", "5", "-x"}, false, false, "unknown option: -x"},
      {{"--frames"}, false, false, "--frames needs a value"},
      // An argument echoed in a message is spelled out: a line end, an escape sequence, a byte of
      // no character or a direction override would split the line or reach the terminal.
      {{"--wh\nat\x1b[2J"}, false, false, "unknown option: --wh\\nat\\x1b[2J"},
      {{"--frames", "\xff\u202e1"}, false, false, "bad frame count: \\xff\\u202e1"},
      {{"--frames", "1", "--frame", "x\\y"}, false, false, "bad frame dump (FRAME:FILE.bmp): x\\\\y"},
      {{"--frames", "3", "--key", "3:SPACE:down", "--key", "4:SPACE:up"},
       false,
       false,
       "the key event at frame 4 is past --frames 3"},
      {{"--frames", "3", "--frame", "7:a.bmp"}, false, false, "the frame dump at frame 7 is past --frames 3"},
      {{"--frames", "3", "--key", "3:SPACE:down", "--frame", "3:a.bmp"}, true, false, ""},
      // Frame times the clocks cannot hold: the game's frame is measured on a 32-bit millisecond
      // clock, and the run's frames are summed on an exact microsecond clock.
      {{"--frames", "1", "--dt-ms", "1e308"}, false, false, "bad frame time: 1e308"},
      {{"--frames", "1", "--dt-ms", "4294967296"}, false, false, "bad frame time: 4294967296"},
      {{"--frames", "1", "--dt-ms", "4294967295.5"}, true, false, ""},
      {{"--frames", "2000000000", "--dt-ms", "5000"},
       false,
       false,
       "the run of 2000000000 frames at 5000.000000 ms is too long for the clock"},
      {{"--frames", "2000000", "--dt-ms", "5000"}, true, false, ""},
      // Standard output takes one output: two would run into each other.
      {{"--frames", "3", "--state", "-", "--trace", "-"},
       false,
       false,
       "--state and --trace both name standard output (-); one output at most goes there"},
      {{"--frames", "3", "--frame", "1:-", "--audio", "out.wav", "--frame", "2:-"},
       false,
       false,
       "--frame 1 and --frame 2 both name standard output (-); one output at most goes there"},
      {{"--frames", "3", "--reached-rows", "-", "--frame", "2:./-", "--trace", "/dev/stdout"}, true, false, ""},
      // An option of one value given twice: only one of the two could hold.
      {{"--frames", "10", "--frames", "20"}, false, false, "--frames is given twice (10 and 20): it takes one value"},
      {{"--frames", "1", "--trace", "a", "--state", "s", "--trace", "b"},
       false,
       false,
       "--trace is given twice (a and b): it takes one value"},
      {{"--frames", "2", "--key", "1:A:down", "--key", "1:A:up", "--frame", "1:a.bmp", "--frame", "2:b.bmp"},
       true,
       false,
       ""},
  };
  for (const Case& c : cases) {
    sim::Options o;
    std::string error;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(sim::ParseArguments(c.args, &o, &error), c.ok) << joined;
    EXPECT_EQ(o.help, c.help) << joined;
    EXPECT_EQ(error, c.error) << joined;
  }
}

// An argument file holds one argument a line; blanks around it, empty lines
// and '#' lines are dropped, and the arguments after it still count.
TEST(SimArguments, ArgumentFiles) {
  char path[] = "/tmp/varnosk-args-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::ofstream out(path);
    out << "# a run\n--frames\n  40  \n\n--answer-continue\r\n--key\n2:RETURN:down\n  # indented comment\n"
           "--trace\nout.trace\n";
  }
  sim::Options o;
  std::string error;
  EXPECT_TRUE(sim::ParseArguments({std::string("@") + path, "--seed", "3"}, &o, &error)) << error;
  EXPECT_EQ(o.frames, 40);
  EXPECT_TRUE(o.answerContinue);
  ASSERT_EQ(o.keys.size(), 1u);
  EXPECT_EQ(o.keys[0].frame, 2);
  EXPECT_EQ(o.tracePath, "out.trace");
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 3u);

  // An option of one value from the file may be given again after it, and that one holds; one
  // given twice in the file, or after the command line's own, is refused.
  {
    std::ofstream out(path);
    out << "--frames\n40\n--seed\n2\n";
  }
  struct Override {
    std::vector<std::string> args;
    int frames;  // 0: refused with error
    const char* error;
  };
  const Override overrides[] = {
      {{std::string("@") + path, "--frames", "5"}, 5, ""},
      {{std::string("@") + path, std::string("@") + path}, 40, ""},
      {{"--frames", "5", std::string("@") + path}, 0, "--frames is given twice (5 and 40): it takes one value"},
      {{std::string("@") + path, "--seed", "3", "--seed", "4"},
       0,
       "--seed is given twice (3 and 4): it takes one value"},
  };
  for (const Override& c : overrides) {
    sim::Options o2;
    std::string why;
    EXPECT_EQ(sim::ParseArguments(c.args, &o2, &why), c.frames != 0) << c.args.back();
    EXPECT_EQ(why, c.error);
    if (c.frames) {
      EXPECT_EQ(o2.frames, c.frames);
    }
  }
  {
    std::ofstream out(path);
    out << "--frames\n40\n--frames\n41\n";
  }
  sim::Options twice;
  EXPECT_FALSE(sim::ParseArguments({std::string("@") + path}, &twice, &error));
  EXPECT_EQ(error, "--frames is given twice (40 and 41): it takes one value");
  std::remove(path);

  // A file that cannot be read is refused with the reason, not thrown.
  sim::Options missing;
  EXPECT_FALSE(sim::ParseArguments({"--frames", "1", std::string("@") + path}, &missing, &error));
  EXPECT_EQ(error, std::string("cannot read ") + path + ": No such file or directory");
  sim::Options folder;
  EXPECT_FALSE(sim::ParseArguments({"--frames", "1", "@/tmp"}, &folder, &error));
  EXPECT_EQ(error, "cannot read /tmp: it is a folder");
}

// Argument files are read only up to 4 MiB, all of a run's together: a larger one (here sparse,
// up to 1 GiB) is refused by name and cap before it is read, and so is one that the files before
// it (the same file given again) leave no room for; a FIFO with no writer is refused without
// waiting.
TEST(SimArguments, ArgumentFilesAreBounded) {
  constexpr off_t kCap = off_t{4} << 20;
  char dir[] = "/tmp/varnosk-args-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string folder = dir;
  const std::string capError = ": an argument file holds at most 4 MiB (4194304 bytes)";
  const std::string togetherError = ": the argument files of a run hold at most 4 MiB (4194304 bytes) together";
  struct Case {
    const char* name;
    off_t size;         // a file of comment lines, then zero bytes to this size; -1 a FIFO
    int times;          // how often it is given
    const char* error;  // after "cannot read PATH"; nullptr when it is read
  };
  const Case cases[] = {
      {"at the cap", kCap, 1, nullptr},
      {"a byte over", kCap + 1, 1, capError.c_str()},
      {"a GiB", off_t{1} << 30, 1, capError.c_str()},
      {"a FIFO", -1, 1, ": not a regular file"},
      {"twice, at the cap together", kCap / 2, 2, nullptr},
      {"twice, a byte over together", kCap / 2 + 1, 2, togetherError.c_str()},
      {"a thousand times, 4 MiB 40 kB together", 4200, 1000, togetherError.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/args";
    std::remove(path.c_str());
    if (c.size < 0) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      { std::ofstream(path) << "--frames\n3\n#"; }
      ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    }
    sim::Options o;
    std::string error;
    const bool parsed = sim::ParseArguments(std::vector<std::string>(c.times, "@" + path), &o, &error);
    if (c.error == nullptr) {
      EXPECT_TRUE(parsed) << error;
      EXPECT_EQ(o.frames, 3);
    } else {
      EXPECT_FALSE(parsed);
      EXPECT_EQ(error, "cannot read " + path + c.error);
    }
  }
  std::remove((folder + "/args").c_str());
  rmdir(dir);
}

}  // namespace
