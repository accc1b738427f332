// MIDI playback: the sound engine's player with the shell's window procedure, which loops it.
// The MIDI player's command strings against the recording sequencer, the
// loop through the window procedure's notify, and one real song through
// FluidSynth.
#include "engine/sound/midi.h"

#include <algorithm>
#include <cstdlib>

#include "engine/shell/window_proc.h"
#include "odd_files.h"
#include "platform/box/box_layout.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/mci.h"
#include "platform/sound/mci_internal.h"
#include "platform/sound/smf.h"
#include "engine/sound/sound_fixture.h"

namespace soundtest {
namespace {

class MidiTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    window_ = plat::CreateMainWindow("VARNOSK", WndProc);
    ASSERT_NE(window_, 0);
    SystemState.MainWindow = window_;
    ASSERT_EQ(InitMidi(), 1);
  }
  void TearDown() override {
    CloseMidi();
    MidiState = MidiStateRecord{};
    SystemState.MainWindow = 0;
    SoundTest::TearDown();
  }
  // Delivers everything queued to the window procedure.
  static void Pump() {
    plat::Message m;
    while (plat::PeekMessage(&m)) plat::DispatchMessage(m);
  }
  static std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const auto& c : hl::MidiRecorder().Commands) out.push_back(c.Text);
    return out;
  }
  std::string OpenOf(const std::string& file) {
    return "open \"" + folder_.string() + "/" + file + "\" type sequencer alias midi";
  }
  plat::WindowHandle window_ = 0;
};

TEST_F(MidiTest, CommandSequences) {
  struct Case {
    const char* what;
    std::function<void()> calls;
    std::function<std::vector<std::string>()> expected;
    int open;
  };
  const std::vector<Case> cases = {
      {"play", [] { PlayMidi("VRK1.MID", 1); },
       [&] {
         return std::vector<std::string>{OpenOf("VRK1.MID"), "seek midi to start", "play midi notify"};
       },
       1},
      {"play over a playing file closes it first",
       [] {
         PlayMidi("VRK1.MID", 1);
         PlayMidi("VRK3.MID", 1);
       },
       [&] {
         return std::vector<std::string>{OpenOf("VRK1.MID"),   "seek midi to start", "play midi notify",
                                         "stop midi",          "close midi",         OpenOf("VRK3.MID"),
                                         "seek midi to start", "play midi notify"};
       },
       1},
      {"stop with nothing open sends nothing", [] { StopMidi(); }, [] { return std::vector<std::string>{}; }, 0},
      {"stop",
       [] {
         PlayMidi("A.MID", 0);
         StopMidi();
         StopMidi();
       },
       [&] {
         return std::vector<std::string>{OpenOf("A.MID"), "seek midi to start", "play midi notify", "stop midi",
                                         "close midi"};
       },
       0},
      {"close always sends both",
       [] {
         CloseMidi();
         CloseMidi();
       },
       [] {
         return std::vector<std::string>{"stop midi", "close midi", "stop midi", "close midi"};
       },
       0},
      {"close leaves the open flag",
       [] {
         PlayMidi("A.MID", 1);
         hl::MidiRecorder().Commands.clear();
         CloseMidi();
       },
       [] {
         return std::vector<std::string>{"stop midi", "close midi"};
       },
       1},
      {"a quote in the name is sent as it is", [] { PlayMidi("A\" B.MID", 1); },
       [&] {
         return std::vector<std::string>{OpenOf("A\" B.MID"), "seek midi to start", "play midi notify"};
       },
       1},
  };
  for (const Case& c : cases) {
    hl::ResetAudio();
    InitMidi();
    c.calls();
    EXPECT_EQ(Sent(), c.expected()) << c.what;
    EXPECT_EQ(MidiState.MidiOpen, c.open) << c.what;
  }
  hl::ResetAudio();
  InitMidi();
  PlayMidi("VRK1.MID", 1);
  ASSERT_EQ(hl::MidiRecorder().Commands.size(), 3u);
  EXPECT_EQ(hl::MidiRecorder().Commands[0].CallbackWindow, 0);
  EXPECT_EQ(hl::MidiRecorder().Commands[2].CallbackWindow, window_);
}

// The open command keeps its form at any length: nothing is cut.
TEST_F(MidiTest, DeepFolderGivesTheWholeCommand) {
  for (const size_t depth : {250u, 255u, 4000u}) {
    hl::ResetAudio();
    const std::string deep = "/" + std::string(depth, 'd') + "/";
    plat::SetProgramFolderOverride(deep);
    PlayMidi("VRK1.MID", 1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"open \"" + deep + "VRK1.MID\" type sequencer alias midi",
                                                "seek midi to start", "play midi notify"}))
        << depth;
    StopMidi();
  }
}

// The sequencer takes the name to the command's last quote.
TEST(MciSplitTest, QuotedWordRunsToTheLastQuote) {
  struct Case {
    const char* command;
    std::vector<std::string> words;  // empty: refused
  };
  const Case cases[] = {
      {"open \"/a b/C.MID\" type sequencer alias midi", {"open", "/a b/C.MID", "type", "sequencer", "alias", "midi"}},
      {"open \"/a\"b/x \" y\".MID\" type sequencer alias midi",
       {"open", "/a\"b/x \" y\".MID", "type", "sequencer", "alias", "midi"}},
      {"open \"\"\" alias midi", {"open", "\"", "alias", "midi"}},
      {"status  midi\tmode", {"status", "midi", "mode"}},
      {"open \"/no/end alias midi", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    EXPECT_EQ(plat::SplitMciCommand(c.command, &words), !c.words.empty()) << c.command;
    if (!c.words.empty()) {
      EXPECT_EQ(words, c.words) << c.command;
    }
  }
}

TEST_F(MidiTest, NotifyLoopsOrCloses) {
  PlayMidi("VRK1.MID", 1);
  for (int loop = 0; loop < 3; ++loop) {
    hl::MidiRecorder().Commands.clear();
    hl::MidiRecorder().FinishPlay();
    Pump();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"status midi mode", "seek midi to start", "play midi notify"})) << loop;
  }
  CancelMidiLoop();
  hl::MidiRecorder().Commands.clear();
  hl::MidiRecorder().FinishPlay();
  Pump();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"status midi mode", "stop midi", "close midi"}));
  EXPECT_EQ(MidiState.MidiOpen, 0);
}

TEST_F(MidiTest, StaleNotifiesDoNothing) {
  struct Case {
    const char* what;
    std::function<void()> between;  // after the end was posted, before delivery
    std::vector<std::string> delivered;
  };
  const std::vector<Case> cases = {
      {"after a stop", [] { StopMidi(); }, {}},
      {"after a new song", [] { PlayMidi("B.MID", 1); }, {"status midi mode"}},  // it plays: not "st"
      {"other codes", [this] { plat::PostMessage(window_, plat::kMsgMciNotify, plat::kMciNotifyAborted, 1); }, {}},
  };
  for (const Case& c : cases) {
    hl::ResetAudio();
    InitMidi();
    PlayMidi("A.MID", 1);
    hl::MidiRecorder().FinishPlay();
    if (std::string(c.what) == "other codes") Pump();
    c.between();
    hl::MidiRecorder().Commands.clear();
    Pump();
    EXPECT_EQ(Sent(), c.delivered) << c.what;
  }
}

// A format-0 file of one track.
Bytes Song(const Bytes& track) {
  Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  for (int shift = 24; shift >= 0; shift -= 8)
    b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(track.size()) >> shift));
  b.insert(b.end(), track.begin(), track.end());
  return b;
}

// A song of one second: a chord from 0 to 960 ticks at 480 a beat and 120
// beats a minute, its end of track right at 960.
Bytes OneSecondSong() {
  Bytes t;
  auto ev = [&](std::initializer_list<uint8_t> b) { t.insert(t.end(), b); };
  ev({0x00, 0xC0, 0x00});  // piano
  ev({0x00, 0x90, 60, 110});
  ev({0x00, 0x90, 64, 110});
  ev({0x00, 0x90, 67, 110});
  ev({0x87, 0x40, 0x80, 60, 0});  // 960 ticks later
  ev({0x00, 0x80, 64, 0});
  ev({0x00, 0x80, 67, 0});
  ev({0x00, 0xFF, 0x2F, 0x00});
  return Song(t);
}

// n note-ons all at time 0 (running status), then the end of the track.
Bytes NoteFlood(size_t n) {
  Bytes t{0x00, 0x90, 60, 100};
  for (size_t i = 1; i < n; ++i) t.insert(t.end(), {0x00, static_cast<uint8_t>(24 + i % 80), 100});
  t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
  return Song(t);
}

TEST_F(MidiTest, RealSynthLoopsASongWithoutAGap) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
      << "no General MIDI soundfont (scripts/install-deps brings it)";
  hl::UseRealMidi(true);
  Write("loop.mid", OneSecondSong());
  PlayMidi("LOOP.MID", 1);
  constexpr uint32_t kBlock = 512;
  std::vector<uint32_t> notifiedAt;  // frames rendered when each end was posted
  int peak = 0;
  uint32_t rendered = 0;
  while (rendered < 44100 * 2 + 44100 / 4) {
    const std::vector<int16_t> out = hl::RenderStereo16(kBlock);
    rendered += kBlock;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    Pump();
    const size_t posts = std::count(hl::CallLog().begin(), hl::CallLog().end(), "PostMessage 0x03B9");
    while (notifiedAt.size() < posts) notifiedAt.push_back(rendered);
  }
  ASSERT_EQ(notifiedAt.size(), 2u);
  // Each end is posted within the block in which the last event falls.
  EXPECT_GE(notifiedAt[0], 44100u);
  EXPECT_LE(notifiedAt[0], 44100u + kBlock);
  EXPECT_GE(notifiedAt[1], 2 * 44100u);
  EXPECT_LE(notifiedAt[1], 2 * 44100u + 2 * kBlock);
  EXPECT_GT(peak, 1000);
  EXPECT_EQ(MidiState.MidiOpen, 1);
  StopMidi();
  char reply[32];
  EXPECT_NE(plat::MciSendString("status midi mode", reply, sizeof reply, 0), 0);  // closed
}

TEST_F(MidiTest, RealSynthSongOfLoopZeroCloses) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
      << "no General MIDI soundfont (scripts/install-deps brings it)";
  hl::UseRealMidi(true);
  Write("ONCE.MID", OneSecondSong());
  Write("BAD.MID", Bytes{'M', 'T', 'h', 'd', 0, 0});
  PlayMidi("BAD.MID", 0);  // fails quietly; the flag is set all the same
  EXPECT_EQ(MidiState.MidiOpen, 1);
  PlayMidi("ONCE.MID", 0);
  for (int i = 0; i < 100 && MidiState.MidiOpen; ++i) {
    hl::RenderAudio(1024);
    Pump();
  }
  EXPECT_EQ(MidiState.MidiOpen, 0);
}

// A song in a folder thousands of characters deep, with quotes in its name,
// opens and plays.
TEST_F(MidiTest, RealSynthPlaysFromADeepQuotedFolder) {
  hl::UseRealMidi(true);
  std::string sub = "say \"hi\" there";
  while (sub.size() < 3500) sub += "/" + std::string(200, 'q');
  Write(sub + "/SONG.MID", OneSecondSong());
  plat::SetProgramFolderOverride(folder_.string() + "/" + sub + "/");
  PlayMidi("SONG.MID", 1);
  char reply[32];
  ASSERT_EQ(plat::MciSendString("status midi mode", reply, sizeof reply, 0), 0);
  EXPECT_STREQ(reply, "playing");
}

// The music shows no box; each song or soundfont that cannot be had gives one
// line on stderr naming the file and the reason, and the music is silent.
TEST_F(MidiTest, MusicFailuresSayOneLineEach) {
  hl::UseRealMidi(true);
  const std::string dir = folder_.string() + "/";
  Write("SONG.MID", OneSecondSong());
  Write("BAD.MID", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0});
  std::filesystem::create_directories(folder_ / "DIR.MID");
  {
    std::ofstream big(folder_ / "BIG.MID", std::ios::binary);
    big.seekp(17 << 20);
    big.put(0);
  }
  Write("NOT.SF2", Bytes(4096, 'x'));
  Bytes cut{'R', 'I', 'F', 'F', 0, 0, 1, 0, 's', 'f', 'b', 'k', 'L', 'I', 'S', 'T', 0xFF, 0xFF, 0, 0};
  cut.resize(600, 0);
  Write("CUT.SF2", cut);
  struct Case {
    const char* what;
    std::string soundFont;  // "" the system's
    const char* song;
    std::string line;  // "" none
  };
  const std::string song = "VARNOSK: music: the song cannot be played: ";
  const std::string font = "VARNOSK: music: the soundfont cannot be loaded, the music is silent: ";
  const Case cases[] = {
      {"missing song", "", "GONE.MID", song + "no such file (file: " + dir + "GONE.MID)\n"},
      {"folder in place of a song", "", "DIR.MID", song + "not a regular file (file: " + dir + "DIR.MID)\n"},
      {"song over the cap", "", "BIG.MID", song + "larger than 16 MiB (file: " + dir + "BIG.MID)\n"},
      {"malformed song", "", "BAD.MID",
       song + "not a Standard MIDI File that can be read (file: " + dir + "BAD.MID)\n"},
      {"good song", "", "SONG.MID", ""},
      {"missing soundfont", dir + "GONE.SF2", "SONG.MID", font + "no such file (file: " + dir + "GONE.SF2)\n"},
      {"no soundfont", dir + "NOT.SF2", "SONG.MID", font + "not a SoundFont file (file: " + dir + "NOT.SF2)\n"},
      {"cut soundfont", dir + "CUT.SF2", "SONG.MID", font},
  };
  for (const Case& c : cases) {
    hl::UseSoundFont(c.soundFont);
    hl::ClearBoxes();
    ::testing::internal::CaptureStderr();
    PlayMidi(c.song, 1);
    PlayMidi(c.song, 1);  // the soundfont is tried once; a song at each open
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.line.empty()) {
      EXPECT_EQ(err, "") << c.what;
    } else if (c.line == font) {
      // FluidSynth's own reason, on the one line.
      EXPECT_EQ(err.rfind(font, 0), 0u) << c.what << ": " << err;
      EXPECT_NE(err.find("(file: " + c.soundFont + ")\n"), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    } else {
      const bool perOpen = c.soundFont.empty();
      EXPECT_EQ(err, perOpen ? c.line + c.line : c.line) << c.what;
    }
    EXPECT_TRUE(hl::Boxes().empty()) << c.what;
    CloseMidi();
  }
  hl::UseSoundFont("");
  // A folder whose name holds a line end, escape sequences, a byte of no character and a
  // direction override: the line names it as the box does, whole on its one line.
  const std::string odd = "line\nend \x1b[2J\x1b]0;title\x07 \xff \u202e";
  std::filesystem::create_directories(folder_ / odd);
  plat::SetProgramFolderOverride(dir + odd + "/");
  ::testing::internal::CaptureStderr();
  PlayMidi("GONE.MID", 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, song + "no such file (file: " + plat::VisibleName(dir + odd + "/GONE.MID") + ")\n");
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  plat::SetProgramFolderOverride(dir);
}

// n GM "system on" messages, each of which resets the synthesizer, all at
// time 0.
Bytes ResetFlood(size_t n) {
  Bytes t;
  for (size_t i = 0; i < n; ++i) t.insert(t.end(), {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
  return Song(t);
}

// A file of events all at one instant once held the audio thread in the
// synthesizer for a minute. The sequencer hands on each step's share of the
// cost budget and carries the rest, so the song ends step by step: many
// note-ons to a step, few of the messages that reset the synthesizer.
TEST_F(MidiTest, FloodsAreSpreadOverTheBlocksByTheirCost) {
  hl::UseRealMidi(true);
  constexpr uint32_t kStep = 64, kRender = 512;  // the sequencer's step, one render
  const uint64_t stepBudget = plat::kMidiCostPerSecond * kStep / 44100;
  plat::MidiEvent noteOn, reset;
  noteOn.Status = 0x90;
  noteOn.Data2 = 100;
  reset.Status = 0xF0;
  reset.SysexLength = 4;
  struct Case {
    const char* what;
    Bytes song;
    size_t events;
    plat::MidiEvent kind;
  };
  const Case cases[] = {
      {"note-ons", NoteFlood(5000), 5000, noteOn},
      {"resets", ResetFlood(300), 300, reset},
  };
  for (const Case& c : cases) {
    const size_t perStep = stepBudget / plat::MidiEventCost(c.kind);
    ASSERT_GT(perStep, 1u) << c.what;
    const size_t steps = (c.events + perStep - 1) / perStep;
    const size_t renders = (steps * kStep + kRender - 1) / kRender;
    ASSERT_GT(renders, 2u) << c.what;  // spread, not all at once
    Write("FLOOD.MID", c.song);
    PlayMidi("FLOOD.MID", 0);
    size_t rendered = 0;
    for (; rendered < 2 * renders && MidiState.MidiOpen; ++rendered) {
      EXPECT_EQ(hl::RenderStereo16(kRender).size(), 2u * kRender);  // the block is always whole
      Pump();
    }
    EXPECT_EQ(rendered, renders) << c.what;
    EXPECT_EQ(MidiState.MidiOpen, 0) << c.what;
  }
}

// In place of the song: the open fails at once and the music is silent.
TEST_F(MidiTest, WhatIsNoRegularFileIsNoSong) {
  hl::UseRealMidi(true);
  const auto peakOf = [](const std::vector<int16_t>& out) {
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  };
  // The reverb of an earlier test's song may still ring in the synthesizer.
  for (int i = 0; i < 100 && peakOf(hl::RenderStereo16(4096)) != 0; ++i) {
  }
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    ASSERT_TRUE(oddfiles::Make(folder_ / "VRK1.MID", odd.kind)) << odd.what;
    PlayMidi("VRK1.MID", 1);
    char reply[32];
    EXPECT_NE(plat::MciSendString("status midi mode", reply, sizeof reply, 0), 0) << odd.what;  // never opened
    EXPECT_EQ(peakOf(hl::RenderStereo16(2048)), 0) << odd.what;
    CloseMidi();
  }
}

}  // namespace
}  // namespace soundtest
