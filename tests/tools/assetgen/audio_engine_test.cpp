// The stand-in sounds and songs laid beside the binaries load and play.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sound/smf.h"
#include "engine/sound/sound_fixture.h"

namespace soundtest {
namespace {

TEST(GeneratedAssets, SoundsLoadAndSongsRead) {
  const std::string folder = plat::ProgramFolder();
  ASSERT_TRUE(std::filesystem::exists(folder + "BOM.WAV"))
      << "no generated assets (the build makes them beside the binary)";
  // Audio, the sound table and the engine state are cleared first, so InitSound starts from
  // nothing an earlier test left behind.
  hl::ResetAudio();
  ResetSoundTable();
  SoundEngineState = SoundEngineStateRecord{};
  ASSERT_EQ(InitSound(), 1);
  // The expected returns are 0 then 1, so the later PlayObject(1, ...) plays BOM.WAV.
  EXPECT_EQ(duRadid::LoadObject("SHOT.WAV", 1), 0);
  EXPECT_EQ(duRadid::LoadObject("BOM.WAV", 8), 1);
  PlayObject(1, -1);
  const std::vector<int16_t> out = hl::RenderStereo16(4410);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // A peak above 100 shows the explosion reached the rendered mix rather than silence.
  EXPECT_GT(peak, 100);
  for (const char* song :
       {"VRK1.MID", "DRAV1.MID", "VRK3.MID", "VRK4.MID", "VRK5.MID", "VRK6.MID", "DRAV2.MID", "FLYEND1.MID"}) {
    std::ifstream in(folder + song, std::ios::binary);
    // A missing song reads as zero bytes, so its read fails and the message names it.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plat::MidiSong s;
    EXPECT_TRUE(plat::ReadMidiSong(bytes.data(), bytes.size(), &s)) << song;
    EXPECT_GT(s.LengthSeconds, 1.0) << song;
    EXPECT_FALSE(s.Events.empty()) << song;
  }
  // Cleared again so later tests start without these loaded sounds.
  ResetSoundTable();
  SoundEngineState = SoundEngineStateRecord{};
}

}  // namespace
}  // namespace soundtest
