// The sound pack writer and reader, the pack loaders, and the stream's
// refills with the play cursor moved by hand.
#include <cstdio>

#include "engine/sound/sound_pack.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

// Builds the format block a pack entry holds for PCM: the 16-byte fmt body with tag 1, then a zero
// extra-size word, 18 bytes in all. This is the block the builder and loaders are expected to
// produce.
Bytes FormatBlock(uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes f = FmtBody(1, channels, rate, bits);
  Put16(f, 0);
  return f;
}

// One entry laid out by hand, field by field.
Bytes Entry(const std::string& name, const Bytes& format, const Bytes& samples) {
  Bytes b;
  // The sample size leads the entry, and the name is NUL-terminated with no length field. For
  // example, Entry("A.WAV", an 18-byte block, 10 samples) is 4 + 6 + 4 + 18 + 10 = 42 bytes.
  Put32(b, static_cast<uint32_t>(samples.size()));
  b.insert(b.end(), name.begin(), name.end());
  b.push_back(0);
  Put32(b, static_cast<uint32_t>(format.size()));
  b.insert(b.end(), format.begin(), format.end());
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

// A pack is compared with the plain concatenation of its entries, so the expected files carry no
// header or index.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Byte i is (i*7 + seed) % 251, so different seeds give different data and misplaced ring bytes
// show up. For example, Pattern(3, 9) is 9, 16, 23.
Bytes Pattern(size_t n, int seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + seed) % 251);
  return b;
}

class PackTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Every pack and stream test needs a working device, so a failed init stops the test here.
    ASSERT_EQ(InitSound(), 1);
  }
  bool Find(const Bytes& pack, const std::string& name, SoundPackEntry* e) {
    // The pack image is read straight from memory in "rb" mode; the const_cast only satisfies
    // fmemopen's parameter type.
    std::FILE* f = fmemopen(const_cast<uint8_t*>(pack.data()), pack.size(), "rb");
    const bool found = FindSoundPackEntry(f, name, e);
    std::fclose(f);
    return found;
  }
};

TEST_F(PackTest, BuilderWritesEntriesByteForByte) {
  // The expectations below show that names are upper-cased (b.wav becomes B.WAV), that the folder
  // matches regardless of case ("snd" finds SND), that the .txt file is skipped, and that entries
  // come in name order.
  const Bytes a = Pattern(10, 1), b = Pattern(7, 2);
  Write("SND/A.WAV", PcmWav(1, 22050, 16, a));
  Write("SND/b.wav", PcmWav(2, 11025, 8, b));
  Write("SND/bad.wav", Bytes{'R', 'I', 'F', 'F', 0, 0});  // unreadable: an entry of sizes 0
  Write("SND/notes.txt", Bytes{'x'});
  EXPECT_EQ(BuildSoundPack("TEST.PAK", "snd", 1), 1);
  const Bytes expected = Cat({Entry("A.WAV", FormatBlock(1, 22050, 16), a), Entry("B.WAV", FormatBlock(2, 11025, 8), b),
                              Entry("BAD.WAV", Bytes{}, Bytes{})});
  EXPECT_EQ(Read("TEST.PAK"), expected);
  // Without delete first the entries are appended; with it the pack starts anew.
  BuildSoundPack("TEST.PAK", "SND", 0);
  EXPECT_EQ(Read("TEST.PAK"), Cat({expected, expected}));
  BuildSoundPack("TEST.PAK", "SND", 1);
  EXPECT_EQ(Read("TEST.PAK"), expected);
  // The empty folder is the program's folder itself.
  Write("TOP.WAV", PcmWav(1, 8000, 8, Bytes{1, 2, 3}));
  // TOP.PAK is written into the same folder but, ending in .PAK, does not become an entry.
  BuildSoundPack("TOP.PAK", "", 1);
  EXPECT_EQ(Read("TOP.PAK"), Entry("TOP.WAV", FormatBlock(1, 8000, 8), Bytes{1, 2, 3}));
  // The EMPTY folder is never written, so there is no WAV to pack and no pack file is created at
  // all.
  BuildSoundPack("NONE.PAK", "EMPTY", 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "NONE.PAK"));
}

TEST_F(PackTest, AnUnreadableWavGivesAnEntryOfSizesZero) {
  // A WAV missing or unreadable: the entry is written all the same, with
  // no samples and no format block; the scan steps over it to the entries
  // after it, and loading it is refused.
  const Bytes good = Pattern(64, 5);
  Write("GOOD.WAV", PcmWav(1, 8000, 8, good));
  Write("BAD.WAV", Bytes{'R', 'I', 'F', 'F', 0, 0});
  AppendSoundPackEntry("MIX.PAK", "BAD.WAV");
  // Only the file part of the path becomes the entry name, so the backslash folder prefix is
  // dropped from GONE.WAV.
  AppendSoundPackEntry("MIX.PAK", "SND\\GONE.WAV");
  AppendSoundPackEntry("MIX.PAK", "GOOD.WAV");
  EXPECT_EQ(Read("MIX.PAK"), Cat({Entry("BAD.WAV", Bytes{}, Bytes{}), Entry("GONE.WAV", Bytes{}, Bytes{}),
                                  Entry("GOOD.WAV", FormatBlock(1, 8000, 8), good)}));
  SetSoundPack("MIX.PAK");
  hl::ClearBoxes();
  // GOOD.WAV sits behind two entries of sizes zero and is still found and loaded into slot 0.
  EXPECT_EQ(duRadid::LoadPack("GOOD.WAV", 1), 0);
  EXPECT_EQ(duRadid::LoadPack("BAD.WAV", 1), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadPack : WAVEファイルを読み込めません"});
}

TEST_F(PackTest, ScanFindsEntriesByUpperCaseName) {
  // A non-PCM block with tag 2, an extra size of 4 and four extra bytes is 22 bytes. The scan
  // accepts blocks longer than 18 bytes as they stand.
  Bytes nonPcm = FmtBody(2, 1, 22050, 4);
  Put16(nonPcm, 4);
  for (int i = 0; i < 4; ++i) nonPcm.push_back(9);
  const std::string longName(200, 'L');
  // The nameless entry and the 200-byte name sit between ONE.WAV and THREE.WAV, so the scan must
  // step over both to reach THREE.WAV.
  const Bytes pack = Cat({Entry("ONE.WAV", nonPcm, Pattern(33, 1)), Entry("", Bytes{}, Bytes{}),
                          Entry(longName, FormatBlock(1, 8000, 8), Pattern(5, 2)),
                          Entry("THREE.WAV", FormatBlock(1, 8000, 8), Pattern(9, 3)),
                          Entry("SHORT.WAV", Bytes(16, 1), Pattern(4, 4))});
  struct Case {
    std::string name;
    bool found;
    uint32_t sampleSize;
  };
  const Case cases[] = {
      {"three.wav", true, 9},    {"THREE.WAV", true, 9},
      {"One.Wav", true, 33},     {"SND\\THREE.WAV", false, 0},  // entry names have no folder
      {longName, false, 0},                                     // over 127 bytes: matches nothing
      {"SHORT.WAV", false, 0},                                  // a format block under 18 bytes is refused
      {"MISSING.WAV", false, 0},
  };
  for (const Case& c : cases) {
    SoundPackEntry e;
    EXPECT_EQ(Find(pack, c.name, &e), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(e.SampleSize, c.sampleSize) << c.name;
    }
  }
  // An entry that claims more than the file holds ends the scan.
  Bytes cut = Cat({Entry("ONE.WAV", nonPcm, Pattern(33, 1)), Entry("TWO.WAV", FormatBlock(1, 8000, 8), Pattern(9, 3))});
  // Dropping the last byte leaves TWO.WAV one sample short of the size it declares.
  cut.resize(cut.size() - 1);
  SoundPackEntry e;
  EXPECT_FALSE(Find(cut, "TWO.WAV", &e));
  Bytes huge = Entry("BIG.WAV", FormatBlock(1, 8000, 8), Bytes{});
  // A sample size of 0xFFFFFFFF with no samples behind it must fail the lookup, not read past the
  // image.
  huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
  EXPECT_FALSE(Find(huge, "BIG.WAV", &e));
}

TEST_F(PackTest, LoadPackLikeAFileSound) {
  const Bytes s = Pattern(64, 5);
  Write("SOUNDS.PAK", Cat({Entry("A.WAV", FormatBlock(1, 22050, 16), s), Entry("B.WAV", FormatBlock(1, 8000, 8), s)}));
  hl::ClearBoxes();
  // No pack has been set yet, so the load fails at once with its box.
  EXPECT_EQ(duRadid::LoadPack("B.WAV", 1), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadPack : パックファイル名が指定されていません"});
  // The pack is named here in lower case but is written as SOUNDS.PAK, and the load below still
  // opens it.
  SetSoundPack("sounds.pak");
  const int slot = duRadid::LoadPack("b.wav", 3);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(SoundTable[slot].FromPack, 1);
  EXPECT_EQ(SoundTable[slot].MixCount, 3);
  EXPECT_EQ(SoundTable[slot].EchoCounter, 0);
  EXPECT_EQ(SoundTable[slot].BaseFrequency, 8000u);
  // Buffer 2 exists because the mix count is 3, and each of the three buffers holds the entry's 64
  // bytes.
  EXPECT_EQ(plat::AudioBufferSize(Buf(slot, 2)), 64u);
  struct Case {
    const char* name;
    int mix;
    const char* box;
  };
  // C.WAV is not in the pack, 11 is above the mix limit, and the last name is 31 characters long.
  // Each gives exactly one box and no slot.
  const Case cases[] = {{"C.WAV", 1, "duRadid::LoadPack : WAVEファイルを読み込めません"},
                        {"A.WAV", 11, "duRadid::LoadPack : ミックス数が多過ぎます"},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.WAVE", 1, "duRadid::LoadPack : ファイル名が長すぎます"}};
  for (const Case& c : cases) {
    hl::ClearBoxes();
    EXPECT_EQ(duRadid::LoadPack(c.name, c.mix), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
  }
  // The reload takes pack sounds from the pack again, in place.
  SetVolume(slot, -3, 1);
  ReleaseSound();
  RestoreSounds();
  EXPECT_EQ(plat::AudioBufferCount(), 3);
  EXPECT_EQ(plat::AudioGetVolume(Buf(slot, 1)), -300);
}

// Streams: 8-bit mono at 1000 Hz, so a second is 1000 bytes and the ring's
// half 2000.
class StreamTest : public PackTest {
 protected:
  static constexpr uint32_t kHalf = 2000;
  // The padding entry ahead of SONG.WAV means the song's data does not begin at the file's start.
  // Each call rewrites S.PAK and loads into the next free slot.
  int Open(const Bytes& samples, uint32_t loopOffset = 0, uint16_t bits = 8) {
    Write("S.PAK", Cat({Entry("PAD.WAV", FormatBlock(1, 8000, 8), Pattern(3, 9)),
                        Entry("SONG.WAV", FormatBlock(1, 1000, bits), samples)}));
    SetSoundPack("S.PAK");
    return duRadid::LoadStream("song.wav", loopOffset);
  }
  Bytes Ring(int slot) {
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    const uint32_t size = plat::AudioBufferSize(Buf(slot, 0));
    EXPECT_TRUE(plat::AudioLock(Buf(slot, 0), 0, size, &p1, &n1, &p2, &n2));
    // Only the first region is copied; the lock starts at 0 and spans the whole buffer, and the
    // test takes that region as the full ring.
    Bytes out(p1, p1 + n1);
    plat::AudioUnlock(Buf(slot, 0));
    return out;
  }
  // The caller keeps from + n inside b; there is no bounds check.
  static Bytes Part(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }
};

TEST_F(StreamTest, ShortEntriesLoadWhole) {
  const int shortSlot = Open(Pattern(4900, 1));
  ASSERT_EQ(shortSlot, 0);
  // A DataSize of 0 marks a sound loaded whole rather than streamed. The cut-off lies between 4900
  // and 5000 bytes.
  EXPECT_EQ(SoundTable[0].Stream.DataSize, 0u);
  EXPECT_EQ(SoundTable[0].MixCount, 1);
  EXPECT_EQ(plat::AudioBufferSize(Buf(0, 0)), 4900u);
  const int longSlot = Open(Pattern(5000, 1));
  ASSERT_EQ(longSlot, 1);
  EXPECT_EQ(SoundTable[1].Stream.DataSize, 5000u);
  EXPECT_EQ(SoundTable[1].Stream.HalfSize, kHalf);
  // A streamed sound gets a ring of two halves, 4000 bytes here, whatever its data size. It cannot
  // echo.
  EXPECT_EQ(plat::AudioBufferSize(Buf(1, 0)), 2 * kHalf);
  EXPECT_EQ(SoundTable[1].EchoCounter, -1);
}

// The cursor set by hand before one Streaming poll, then the stream record's fields and the play
// state expected right after it.
struct RefillStep {
  uint32_t cursor;      // where the play cursor is put before the poll
  uint32_t writeStart;  // after the poll
  uint32_t writeNext;
  uint32_t consumed;
  uint32_t wrapMark;
  int endCountdown;
  bool playing;
};

TEST_F(StreamTest, ThreeHalvesRefillThenEndTwoRefillsLater) {
  const Bytes data = Pattern(3 * kHalf, 3);
  const int slot = Open(data);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(Part(Ring(slot), 0, kHalf), Part(data, 0, kHalf));
  PlayObject(slot, -1);
  // Even a one-shot play of a stream sets the looping flag, because the ring itself is replayed
  // while it is refilled.
  EXPECT_EQ(plat::AudioGetStatus(Buf(slot, 0)), plat::kBufferPlaying | plat::kBufferLooping);
  const uint32_t unset = kWrapMarkUnset;
  // Trace with H = 2000 and 6000 bytes of data. The load fills ring bytes 0 to 2000. Step 0 fills
  // 2000 to 4000, so Consumed reaches 4000 and WriteNext wraps to 0. The last 2000 bytes go in two
  // chunks of 1000, at steps 2 and 4. Step 4 reaches the data's end, so Consumed returns to 0 and
  // the countdown starts at 2. Step 5 writes a half of silence, and step 6 stops the buffer.
  const RefillStep steps[] = {
      {0, kHalf, 0, 2 * kHalf, unset, 0, true},              // H bytes into the second half
      {500, kHalf, 0, 2 * kHalf, unset, 0, true},            // nothing to do yet
      {kHalf, 0, kHalf / 2, 5 * kHalf / 2, kHalf, 0, true},  // H/2, written behind the cursor
      {kHalf + 900, 0, kHalf / 2, 5 * kHalf / 2, kHalf, 0, true},
      {10, kHalf / 2, kHalf, 0, unset, 2, true},     // the last H/2: the end is near
      {kHalf / 2, kHalf, 0, kHalf, unset, 1, true},  // silence
      {kHalf, kHalf, 0, kHalf, unset, 0, false},     // stopped as the data ends
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const RefillStep& s = steps[i];
    plat::AudioSetPosition(Buf(slot, 0), s.cursor);
    EXPECT_EQ(duRadid::Streaming(), 1);
    const StreamRecord& st = SoundTable[slot].Stream;
    EXPECT_EQ(st.WriteStart, s.writeStart) << "step " << i;
    EXPECT_EQ(st.WriteNext, s.writeNext) << "step " << i;
    EXPECT_EQ(st.Consumed, s.consumed) << "step " << i;
    EXPECT_EQ(st.WrapMark, s.wrapMark) << "step " << i;
    EXPECT_EQ(st.EndCountdown, s.endCountdown) << "step " << i;
    EXPECT_EQ(Playing(slot, 0), s.playing) << "step " << i;
    if (i == 0) {
      EXPECT_EQ(Part(Ring(slot), kHalf, kHalf), Part(data, kHalf, kHalf));
    }
    if (i == 2) {
      EXPECT_EQ(Part(Ring(slot), 0, kHalf / 2), Part(data, 2 * kHalf, kHalf / 2));
    }
    if (i == 4) {
      EXPECT_EQ(Part(Ring(slot), kHalf / 2, kHalf / 2), Part(data, 5 * kHalf / 2, kHalf / 2));
    }
    if (i == 5) {
      EXPECT_EQ(Part(Ring(slot), kHalf, kHalf), Bytes(kHalf, 0x80));  // 8-bit silence
    }
  }
  // Once the stream stops as its data ends, the play cursor is back at the ring's start.
  EXPECT_EQ(plat::AudioGetPosition(Buf(slot, 0)), 0u);
  EXPECT_TRUE(hl::Boxes().empty());
}

TEST_F(StreamTest, TwoAndAHalfHalvesSplitTheTail) {
  // 16-bit: a half is 4000 bytes; the tail of 6000 goes as 3000 twice.
  const Bytes data = Pattern(10000, 4);
  const int slot = Open(data, 0, 16);
  ASSERT_EQ(slot, 0);
  // Played as a loop, the stream goes back to its loop point (offset 0 here) when the data runs
  // out, instead of counting down to a stop.
  PlayObjectLoop(slot, 0);
  const uint32_t half = 4000;
  plat::AudioSetPosition(Buf(slot, 0), 0);
  duRadid::Streaming();
  EXPECT_EQ(SoundTable[slot].Stream.Consumed, half + 3000);
  EXPECT_EQ(SoundTable[slot].Stream.WriteNext, half + 3000);
  plat::AudioSetPosition(Buf(slot, 0), half);
  duRadid::Streaming();
  // All read: a looping stream goes on from its loop point, no countdown.
  EXPECT_EQ(SoundTable[slot].Stream.Consumed, 0u);
  EXPECT_EQ(SoundTable[slot].Stream.EndCountdown, 0);
  EXPECT_EQ(SoundTable[slot].Stream.WriteNext, 2000u);  // 7000 + 3000 wraps at 8000
  const Bytes ring = Ring(slot);
  EXPECT_EQ(Part(ring, half + 3000, 1000), Part(data, 7000, 1000));
  EXPECT_EQ(Part(ring, 0, 2000), Part(data, 8000, 2000));
  // With the cursor back in the first half, a whole half of the new pass, data 0 to 4000, goes to
  // ring bytes 2000 to 6000, and Consumed counts 4000 again.
  plat::AudioSetPosition(Buf(slot, 0), 10);
  duRadid::Streaming();
  EXPECT_EQ(SoundTable[slot].Stream.Consumed, half);
  EXPECT_EQ(Part(Ring(slot), 2000, half), Part(data, 0, half));
  EXPECT_TRUE(Playing(slot, 0));
}

TEST_F(StreamTest, ChunksStayOnWholeFrames) {
  // 16-bit: 10002 bytes leave a tail of 6002, whose half is no whole frame.
  const Bytes data = Pattern(10002, 6);
  const int slot = Open(data, 0, 16);
  PlayObject(slot, 0);
  std::vector<uint32_t> writes;
  // Cursor 0 frees the second half. 3000 bytes of the 6002-byte tail go to 4000 to 7000, a whole
  // number of 2-byte frames rather than 3001. Cursor 4000 takes the other 3002 bytes to 7000 to
  // 10002, which wraps to 2002. Cursor 10 then writes 4000 bytes of silence.
  for (uint32_t cursor : {0u, 4000u, 10u}) {
    plat::AudioSetPosition(Buf(slot, 0), cursor);
    duRadid::Streaming();
    writes.push_back(SoundTable[slot].Stream.WriteNext);
  }
  EXPECT_EQ(writes, (std::vector<uint32_t>{7000, 2002, 6002}));  // then a half of silence
  EXPECT_EQ(SoundTable[slot].Stream.EndCountdown, 1);
  const Bytes ring = Ring(slot);
  // For 16-bit samples, silence is zero bytes, unlike the 0x80 used for 8-bit.
  EXPECT_EQ(Part(ring, 2002, 4000), Bytes(4000, 0));
  EXPECT_EQ(Part(ring, 7000, 1000), Part(data, 7000, 1000));
  EXPECT_EQ(Part(ring, 0, 2002), Part(data, 8000, 2002));
}

TEST_F(StreamTest, LoopPointsStayInsideTheData) {
  struct Case {
    uint32_t offset;
    uint64_t loopFromStart;
  };
  // Whole frames of 16-bit mono; past the end: the last half of the data.
  const Case cases[] = {{0, 0}, {1001, 1000}, {9998, 9998}, {10000, 6000}, {0xFFFFFFFF, 6000}};
  for (const Case& c : cases) {
    // Clearing the table makes every case load into slot 0.
    ResetSoundTable();
    const int slot = Open(Pattern(10000, 4), c.offset, 16);
    ASSERT_EQ(slot, 0);
    const StreamRecord& st = SoundTable[slot].Stream;
    EXPECT_EQ(st.LoopPoint - st.DataStart, c.loopFromStart) << c.offset;
  }
}

TEST_F(StreamTest, AMissingPackStopsTheStreamAfterOneBox) {
  const int slot = Open(Pattern(6000, 1));
  PlayObjectLoop(slot, -1);
  std::filesystem::remove(folder_ / "S.PAK");
  plat::AudioSetPosition(Buf(slot, 0), 0);
  // The pack is gone, so the poll fails, boxes once and stops the buffer.
  EXPECT_EQ(duRadid::Streaming(), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::Streaming : パックファイル名が指定されていません"});
  EXPECT_FALSE(Playing(slot, 0));
  // Later polls return 1 and add no box, since the stopped stream is left alone.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(duRadid::Streaming(), 1);
  EXPECT_EQ(hl::Boxes().size(), 1u);
  hl::ClearBoxes();
  // Playing the stream again resets it from the pack, which fails with its own box.
  PlayObject(slot, -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::ResetStream : パックファイル名が指定されていません"});
}

TEST_F(StreamTest, StreamsReloadFromTheirPack) {
  const int slot = Open(Pattern(6000, 1), 100);
  SetVolume(slot, -4, -1);
  // The reload done by SelectFormat reads the stream from S.PAK, where it was loaded, not from the
  // pack set afterwards. It keeps the data size, the loop offset of 100 and the volume.
  SetSoundPack("OTHER.PAK");
  ASSERT_EQ(duRadid::SelectFormat(2, 22, 16), 1);
  EXPECT_EQ(SoundTable[slot].Stream.DataSize, 6000u);
  EXPECT_EQ(SoundTable[slot].Stream.LoopPoint - SoundTable[slot].Stream.DataStart, 100u);
  EXPECT_EQ(plat::AudioGetVolume(Buf(slot, 0)), -400);
  PlayObject(slot, -1);
  EXPECT_TRUE(Playing(slot, 0));
  EXPECT_TRUE(hl::Boxes().empty());
}

TEST_F(StreamTest, AZeroByteRateIsRefused) {
  Bytes format = FormatBlock(1, 1000, 8);
  // Bytes 8 to 11 of the fmt body are the average byte rate in the WAVE format layout; here all
  // four are zeroed.
  format[8] = format[9] = format[10] = format[11] = 0;
  Write("Z.PAK", Entry("Z.WAV", format, Pattern(6000, 1)));
  SetSoundPack("Z.PAK");
  EXPECT_EQ(duRadid::LoadStream("Z.WAV", 0), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::LoadStream : サウンドバッファが生成できません"});
  // The refused stream leaves slot 0 unloaded with no stream data recorded.
  EXPECT_EQ(SoundTable[0].Loaded, 0);
  EXPECT_EQ(SoundTable[0].Stream.DataSize, 0u);
}

}  // namespace
}  // namespace soundtest
