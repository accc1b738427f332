// The WAV reader over malformed images, and the loader's mix, name, slot,
// source and buffer failures.
#include <functional>

#include "engine/sound/sound_pack.h"
#include "engine/sound/wave_file.h"
#include "odd_files.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

// One image for ParseWaveImage, the result it should give, and the sizes the format and sample
// outputs should have afterwards; both sizes are 0 on failure.
struct WaveCase {
  const char* what;
  Bytes image;
  bool ok;
  size_t formatSize;
  size_t sampleSize;
};

// Builds a tag-2 mono fmt body followed by a declared extra size and the extra bytes actually
// present, 0xA0, 0xA1 and so on. The two counts can differ, so a block can claim more than it
// holds. For example, NonPcmFmt(4, 4) is 16 + 2 + 4 = 22 bytes.
Bytes NonPcmFmt(uint16_t extra, size_t extraBytesPresent) {
  Bytes f = FmtBody(2, 1, 22050, 4);
  Put16(f, extra);
  for (size_t i = 0; i < extraBytesPresent; ++i) f.push_back(static_cast<uint8_t>(0xA0 + i));
  return f;
}

std::vector<WaveCase> WaveCases() {
  const Bytes fmt = FmtBody(1, 1, 22050, 16);
  const Bytes data(100, 7);
  std::vector<WaveCase> c;
  // A 16-byte PCM fmt chunk comes out as an 18-byte block, with a zero extra size added.
  c.push_back({"plain PCM", PcmWav(1, 22050, 16, data), true, 18, 100});
  c.push_back({"data before fmt, LIST between",
               Riff({Chunk("data", data), Chunk("LIST", Bytes(5, 1)), Chunk("fmt ", fmt)}), true, 18, 100});
  c.push_back({"odd chunk skips its pad byte",
               Riff({Chunk("fmt ", fmt), Chunk("junk", Bytes(3, 'd')), Chunk("data", data)}), true, 18, 100});
  c.push_back(
      {"non-PCM keeps its extra bytes", Riff({Chunk("fmt ", NonPcmFmt(4, 4)), Chunk("data", data)}), true, 22, 100});
  // A non-PCM chunk of only 16 bytes still gives an 18-byte block, with its extra size taken as 0.
  c.push_back({"short non-PCM chunk has extra size 0",
               Riff({Chunk("fmt ", FmtBody(2, 1, 22050, 4)), Chunk("data", data)}), true, 18, 100});
  // An extra size of 40 with only 4 bytes present makes the whole parse fail.
  c.push_back({"extra size past the chunk", Riff({Chunk("fmt ", NonPcmFmt(40, 4)), Chunk("data", data)}), false, 0, 0});
  // The RIFF size is far past the image, but it is limited to the image's end and the parse still
  // succeeds.
  c.push_back({"RIFF size past the file is cut to it", Riff({Chunk("fmt ", fmt), Chunk("data", data)}, 0x7FFFFFF0),
               true, 18, 100});
  c.push_back({"not RIFF",
               [] {
                 Bytes b = PcmWav(1, 22050, 16, Bytes(4));
                 // Byte 0 is the R of RIFF.
                 b[0] = 'X';
                 return b;
               }(),
               false, 0, 0});
  c.push_back({"not WAVE",
               [] {
                 Bytes b = PcmWav(1, 22050, 16, Bytes(4));
                 // Byte 8 is the W of WAVE.
                 b[8] = 'X';
                 return b;
               }(),
               false, 0, 0});
  c.push_back({"no fmt", Riff({Chunk("data", data)}), false, 0, 0});
  c.push_back({"fmt under 16 bytes", Riff({Chunk("fmt ", Bytes(fmt.begin(), fmt.begin() + 14)), Chunk("data", data)}),
               false, 0, 0});
  c.push_back({"fmt declared 16, file ends",
               [&] {
                 // After dropping the last 4 bytes, the fmt chunk declares 16 bytes but holds only
                 // 12.
                 Bytes b = Riff({Chunk("fmt ", fmt)});
                 b.resize(b.size() - 4);
                 return b;
               }(),
               false, 0, 0});
  c.push_back({"no data", Riff({Chunk("fmt ", fmt)}), false, 0, 0});
  // The data chunk declares 101 bytes but holds only 100.
  c.push_back({"data runs out", Riff({Chunk("fmt ", fmt), Chunk("data", data, 101)}), false, 0, 0});
  c.push_back({"data of 4 GiB declared", Riff({Chunk("fmt ", fmt), Chunk("data", data, 0xFFFFFFF0)}), false, 0, 0});
  // The LIST size runs past the RIFF body, so the data chunk behind it is never reached and the
  // parse fails.
  c.push_back({"chunk size past the parent hides the rest",
               Riff({Chunk("fmt ", fmt), Chunk("LIST", Bytes(4), 0x7FFFFFFF), Chunk("data", data)}), false, 0, 0});
  // The RIFF size of 4 covers only the WAVE tag, so there are no chunks at all.
  c.push_back({"header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0});
  c.push_back({"empty", Bytes{}, false, 0, 0});
  return c;
}

TEST(WaveReader, MalformedImagesFailCleanly) {
  for (const WaveCase& c : WaveCases()) {
    // The outputs start empty for every case, so the size checks show exactly what one parse left
    // in them.
    Bytes format, samples;
    EXPECT_EQ(ParseWaveImage(c.image.data(), c.image.size(), &format, &samples), c.ok) << c.what;
    EXPECT_EQ(format.size(), c.formatSize) << c.what;
    EXPECT_EQ(samples.size(), c.sampleSize) << c.what;
  }
}

TEST(WaveReader, FormatBlockLayout) {
  const Bytes image = Riff({Chunk("fmt ", NonPcmFmt(4, 4)), Chunk("data", Bytes(8, 1))});
  Bytes format, samples;
  ASSERT_TRUE(ParseWaveImage(image.data(), image.size(), &format, &samples));
  // 16 bytes of the chunk, the extra size at 16, the extra bytes from 18.
  EXPECT_EQ(Bytes(format.begin() + 16, format.end()), (Bytes{4, 0, 0xA0, 0xA1, 0xA2, 0xA3}));
  // FormatFromBlock reads the tag and the rate from the block's first 16 bytes.
  const plat::PcmFormat f = FormatFromBlock(format);
  EXPECT_EQ(f.FormatTag, 2);
  EXPECT_EQ(f.SamplesPerSec, 22050u);

  const Bytes pcm = PcmWav(2, 11025, 8, Bytes(8, 0x80));
  // Parsing into the same vectors replaces the 22-byte block with an 18-byte one rather than
  // appending to it.
  ASSERT_TRUE(ParseWaveImage(pcm.data(), pcm.size(), &format, &samples));
  EXPECT_EQ(format.size(), 18u);
  EXPECT_EQ(format[16], 0);
  EXPECT_EQ(format[17], 0);
}

TEST(WaveReader, FileThroughTheSameReader) {
  const auto path =
      std::filesystem::temp_directory_path() / ("varnosk-wave-reader-" + std::to_string(::getpid()) + ".wav");
  {
    Bytes b = PcmWav(1, 8000, 16, Bytes(10, 3));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  Bytes format, samples;
  EXPECT_EQ(ReadWaveFile(path.c_str(), &format, &samples), 0);
  EXPECT_EQ(samples.size(), 10u);
  // ReadWaveFile returns 0 on success and 1 on failure. The format still holds the block from the
  // first read, and the check below shows that a failure empties it.
  EXPECT_EQ(ReadWaveFile("/nonexistent/x.wav", &format, &samples), 1);
  EXPECT_TRUE(format.empty());
  std::filesystem::remove(path);
}

using LoadTest = SoundTest;

TEST_F(LoadTest, MixCounts) {
  ASSERT_EQ(InitSound(), 1);
  Write("A.WAV", PcmWav(1, 22050, 16, Ramp16(64)));
  struct Case {
    int mix;
    int result;  // slot or -1
    int buffers;
    int echo;
    const char* box;
  };
  // A negative count takes its absolute value as the buffer count, and that sound cannot echo
  // (EchoCounter -1). So can't counts of 1 and 0, while 2 and 10 can. A count of 0 still takes a
  // slot, with no buffers. Failed loads take no slot, so the slots run 0 to 4.
  const Case cases[] = {
      {10, 0, 10, 0, nullptr},
      {11, -1, 0, 0, "duRadid::LoadObject : ミックス数が多過ぎます"},
      {-11, -1, 0, 0, "duRadid::LoadObject : ミックス数が多過ぎます"},
      {-8, 1, 8, -1, nullptr},
      {1, 2, 1, -1, nullptr},
      {0, 3, 0, -1, nullptr},
      {2, 4, 2, 0, nullptr},
  };
  for (const Case& c : cases) {
    hl::ClearBoxes();
    const int before = plat::AudioBufferCount();
    const int slot = duRadid::LoadObject("a.wav", c.mix);
    EXPECT_EQ(slot, c.result) << c.mix;
    EXPECT_EQ(plat::AudioBufferCount() - before, c.buffers) << c.mix;
    if (c.box) {
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_EQ(BoxTexts()[0], c.box);
    } else {
      EXPECT_TRUE(hl::Boxes().empty()) << c.mix;
    }
    if (slot >= 0) {
      EXPECT_EQ(SoundTable[slot].MixCount, c.buffers);
      EXPECT_EQ(SoundTable[slot].EchoCounter, c.echo);
      // Read from the buffers: a sound of none has no rate.
      EXPECT_EQ(SoundTable[slot].BaseFrequency, c.buffers ? 22050u : 0u);
      // The name is stored as it was passed, in lower case.
      EXPECT_STREQ(SoundTable[slot].SoundName, "a.wav");
    }
  }
}

TEST_F(LoadTest, NamesAndSlots) {
  ASSERT_EQ(InitSound(), 1);
  // The name is 30 characters, 26 plus ".WAV", the longest accepted; name31 is one character over.
  const std::string name30 = std::string(26, 'N') + ".WAV";
  const std::string name31 = "X" + name30;
  Write(name30, PcmWav(1, 22050, 16, Ramp16(8)));
  Write(name31, PcmWav(1, 22050, 16, Ramp16(8)));
  EXPECT_EQ(duRadid::LoadObject(name30.c_str(), 1), 0);
  EXPECT_EQ(duRadid::LoadObject(name31.c_str(), 1), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadObject : ファイル名またはリソース名が長すぎます"});
  EXPECT_EQ(SoundTable[1].Loaded, 0);
  // This fills every remaining slot, so the next load has none left.
  for (int i = 1; i < kSoundSlots; ++i) ASSERT_EQ(duRadid::LoadObject(name30.c_str(), 1), i);
  hl::ClearBoxes();
  EXPECT_EQ(duRadid::LoadObject(name30.c_str(), 1), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadObject : オブジェクト数が多過ぎます"});
  // A freed slot is the next one taken.
  ReleaseSoundObject(17);
  EXPECT_EQ(SoundTable[17].Loaded, 0);
  EXPECT_EQ(duRadid::LoadObject(name30.c_str(), 1), 17);
}

TEST_F(LoadTest, SourcesFileThenResources) {
  ASSERT_EQ(InitSound(), 1);
  Write("BAD.WAV", Bytes{'R', 'I', 'F', 'F'});  // falls back to a resource
  // The resource name is in lower case but is found for BAD.WAV, and its RCDATA type is accepted
  // as well as the wave type.
  AddSoundResource("bad.wav", kResourceRcData, PcmWav(1, 11025, 8, Bytes(20, 0x90)));
  AddSoundResource("RES.WAV", kResourceWave, PcmWav(2, 44100, 16, Bytes(40, 1)));
  AddSoundResource("BROKEN.WAV", kResourceWave, Bytes{1, 2, 3});
  // Resources go through the chunk reader too: no fixed 44-byte header.
  AddSoundResource(
      "ODD.WAV", kResourceWave,
      Riff({Chunk("LIST", Bytes(3, 1)), Chunk("data", Bytes(6, 2)), Chunk("fmt ", FmtBody(1, 1, 8000, 16))}));
  const int bad = duRadid::LoadObject("BAD.WAV", 1);
  const int res = duRadid::LoadObject("res.wav", 1);
  ASSERT_GE(bad, 0);
  ASSERT_GE(res, 0);
  EXPECT_EQ(SoundTable[bad].BaseFrequency, 11025u);
  EXPECT_EQ(SoundTable[res].BaseFrequency, 44100u);
  EXPECT_EQ(plat::AudioBufferSize(Buf(res, 0)), 40u);
  const int odd = duRadid::LoadObject("ODD.WAV", 1);
  ASSERT_GE(odd, 0);
  EXPECT_EQ(plat::AudioBufferSize(Buf(odd, 0)), 6u);
  EXPECT_EQ(SoundTable[odd].BaseFrequency, 8000u);
  EXPECT_TRUE(hl::Boxes().empty());
  for (const char* name : {"MISSING.WAV", "BROKEN.WAV"}) {
    hl::ClearBoxes();
    EXPECT_EQ(duRadid::LoadObject(name, 1), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadObject : WAVEリソースが見つかりません"});
  }
}

// A folder named BOM.WAV once ended the game at start-up with an exception
// from the reader, a FIFO held it for ever, /dev/zero filled the memory. Each
// is now a sound (or pack) that cannot be read: one box, at once.
TEST_F(LoadTest, WhatIsNoRegularFileIsNoSound) {
  ASSERT_EQ(InitSound(), 1);
  // The pack is set before anything exists at that path; each case then puts an odd kind of file
  // there.
  SetSoundPack("S.PAK");
  struct Case {
    const char* file;
    std::function<int()> load;
    const char* box;
  };
  const Case cases[] = {
      {"BOM.WAV", [] { return duRadid::LoadObject("BOM.WAV", 1); },
       "duRadid::LoadObject : WAVEリソースが見つかりません"},
      {"S.PAK", [] { return duRadid::LoadPack("A.WAV", 1); },
       "duRadid::LoadPack : パックファイル名が指定されていません"},
      {"S.PAK", [] { return duRadid::LoadStream("A.WAV", 0); },
       "duRadid::LoadStream : パックファイル名が指定されていません"},
  };
  for (const Case& c : cases) {
    for (const oddfiles::Row& odd : oddfiles::kAll) {
      hl::ClearBoxes();
      ASSERT_TRUE(oddfiles::Make(folder_ / c.file, odd.kind)) << odd.what;
      EXPECT_EQ(c.load(), -1) << c.box << " / " << odd.what;
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << odd.what;
    }
    // The odd file is removed before the next case reuses the same name.
    std::filesystem::remove_all(folder_ / c.file);
  }
}

TEST_F(LoadTest, BufferFailureLeavesNoBuffersAndAFreeSlot) {
  ASSERT_EQ(InitSound(), 1);
  // 24-bit and non-PCM sounds read fine but the mixer takes no buffer of them.
  Write("WIDE.WAV", PcmWav(1, 22050, 24, Bytes(30, 1)));
  // A tag-2 block with 2 extra bytes; the chunks parse, but no buffer can be made from the format.
  Write("ADPCM.WAV", Riff({Chunk("fmt ", NonPcmFmt(2, 2)), Chunk("data", Bytes(16, 1))}));
  Write("EMPTY.WAV", PcmWav(1, 22050, 16, Bytes{}));
  for (const char* name : {"WIDE.WAV", "ADPCM.WAV", "EMPTY.WAV"}) {
    hl::ClearBoxes();
    EXPECT_EQ(duRadid::LoadObject(name, 4), -1) << name;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadObject : サウンドバッファが生成できません"});
    EXPECT_EQ(SoundTable[0].Loaded, 0);
    EXPECT_EQ(plat::AudioBufferCount(), 0) << name;
  }
}

TEST_F(LoadTest, AHalfMadeSetOfBuffersIsReleased) {
  ASSERT_EQ(InitSound(), 1);
  Write("A.WAV", PcmWav(1, 22050, 16, Ramp16(8)));
  // With 5 buffers asked for, the fourth creation fails, and the three already made must be
  // released.
  hl::FailBufferCreationAfter(3);
  EXPECT_EQ(duRadid::LoadObject("A.WAV", 5), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadObject : サウンドバッファが生成できません"});
  EXPECT_EQ(plat::AudioBufferCount(), 0);
  for (plat::AudioBuffer b : SoundTable[0].Buffers) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(SoundTable[0].Loaded, 0);
  // A reload that fails half way leaves the sound loaded but silent.
  hl::FailBufferCreationAfter(-1);
  ASSERT_EQ(duRadid::LoadObject("A.WAV", 4), 0);
  // In the reload, 2 buffers are made out of 4 before the failure, yet none are left. The slot
  // stays Loaded, and play, volume and position calls do nothing.
  hl::FailBufferCreationAfter(2);
  ReleaseSound();
  RestoreSounds();
  EXPECT_EQ(SoundTable[0].Loaded, 1);
  EXPECT_EQ(plat::AudioBufferCount(), 0);
  PlayObject(0, -1);
  SetVolume(0, -5, -1);
  EXPECT_EQ(GetPlayPosition(0), 0u);
}

// The path is never cut: a folder thousands of characters deep, or one with
// a quote in its name, gives its sounds.
TEST_F(LoadTest, DeepOrQuotedFolderLoads) {
  ASSERT_EQ(InitSound(), 1);
  std::string deep = "d";
  while (deep.size() < 3500) deep += "/" + std::string(200, 'd');
  for (const std::string& sub : {deep, std::string("a \"quoted\" folder")}) {
    Write(sub + "/BOM.WAV", PcmWav(1, 22050, 16, Ramp16(8)));
    // The loader looks in this folder; the trailing slash is part of the override.
    plat::SetProgramFolderOverride(folder_.string() + "/" + sub + "/");
    const int slot = duRadid::LoadObject("BOM.WAV", 8);
    EXPECT_EQ(slot, 0) << sub.size();
    ReleaseSoundObject(slot);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LoadTest, NoDeviceMeansSilentNoOps) {
  hl::SetAudioDeviceAvailable(false);
  Write("A.WAV", PcmWav(1, 22050, 16, Ramp16(8)));
  // Without a device, even the out-of-range mix count 11 fails without a box, and nothing below
  // shows one.
  EXPECT_EQ(InitSound(), 0);
  EXPECT_EQ(duRadid::LoadObject("A.WAV", 11), -1);
  EXPECT_EQ(duRadid::LoadObject("A.WAV", 1), -1);
  EXPECT_EQ(duRadid::LoadPack("A.WAV", 1), -1);
  EXPECT_EQ(duRadid::LoadStream("A.WAV", 0), -1);
  EXPECT_EQ(duRadid::Streaming(), 0);
  EXPECT_EQ(duRadid::SelectFormat(2, 22, 16), 0);
  PlayObject(0, -1);
  SetVolume(0, -10, -1);
  StopObject(0, -1);
  EXPECT_EQ(GetPlayPosition(0), 0u);
  EXPECT_TRUE(hl::Boxes().empty());
  EXPECT_EQ(plat::AudioBufferCount(), 0);
}

TEST_F(LoadTest, ReleaseAndRestoreKeepSlotsAndSettings) {
  ASSERT_EQ(InitSound(), 1);
  Write("A.WAV", PcmWav(1, 22050, 16, Ramp16(8)));
  Write("B.WAV", PcmWav(1, 11025, 16, Ramp16(8)));
  ASSERT_EQ(duRadid::LoadObject("A.WAV", 3), 0);
  ASSERT_EQ(duRadid::LoadObject("B.WAV", -2), 1);
  SetVolume(0, -12, 1);
  // A buffer index of -1 applies the setting to every buffer of the sound, so all three get a pan
  // of 700.
  SetPan(0, 7, -1);
  AddFrequency(1, 5, 0);
  ReleaseSound();
  EXPECT_EQ(plat::AudioBufferCount(), 0);
  EXPECT_EQ(SoundTable[0].Loaded, 1);
  PlayObject(0, -1);  // no buffers: nothing
  RestoreSounds();
  EXPECT_EQ(plat::AudioBufferCount(), 5);
  EXPECT_EQ(plat::AudioGetVolume(Buf(0, 1)), -1200);
  EXPECT_EQ(plat::AudioGetVolume(Buf(0, 0)), 0);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(plat::AudioGetPan(Buf(0, b)), 700);
  // The frequency rises by 5 × 100, from 11025 to 11525, while BaseFrequency keeps the loaded
  // rate.
  EXPECT_EQ(plat::AudioGetFrequency(Buf(1, 0)), 11525u);
  EXPECT_EQ(SoundTable[1].BaseFrequency, 11025u);
  // Reloaded with the stored positive count, the negative-mix sound can echo.
  EXPECT_EQ(SoundTable[1].EchoCounter, 0);
}

TEST_F(LoadTest, PlaySystemWaveRestoresTheSounds) {
  ASSERT_EQ(InitSound(), 1);
  Write("A.WAV", PcmWav(1, 22050, 16, Ramp16(8)));
  ASSERT_EQ(duRadid::LoadObject("A.WAV", 2), 0);
  PlaySystemWave((folder_ / "A.WAV").c_str());
  // The system sound plays once, synchronously, and both buffers of slot 0 exist again afterwards.
  EXPECT_EQ(hl::SyncPlays(), 1);
  EXPECT_EQ(plat::AudioBufferCount(), 2);
  EXPECT_NE(Buf(0, 1), nullptr);
}

}  // namespace
}  // namespace soundtest
