// What a sound costs in memory: the buffers of one load share one copy of the
// samples until one is written, and memory that runs out anywhere in a load
// is that load's box, never an exception out of the engine.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/sound/sound_pack.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

using MemoryTest = SoundTest;

const char* const kNoBuffer = "サウンドバッファが生成できません";

// The 18-byte format block of 16-bit PCM, as a pack entry holds it.
Bytes FormatBlock(uint16_t channels, uint32_t rate) {
  Bytes f = FmtBody(1, channels, rate, 16);
  Put16(f, 0);
  return f;
}

// The 16-bit values a buffer plays, alone, at the output's own format.
std::vector<int16_t> Sounded(int slot, int b, size_t values) {
  StopObject(slot, -1);
  PlayObject(slot, b);
  return hl::RenderStereo16(static_cast<uint32_t>(values / 2));
}

std::vector<int16_t> Values(const Bytes& samples) {
  std::vector<int16_t> v(samples.size() / 2);
  std::memcpy(v.data(), samples.data(), samples.size());
  return v;
}

TEST_F(MemoryTest, BuffersOfOneLoadShareOneCopyUntilOneIsWritten) {
  ASSERT_EQ(InitSound(), 1);
  // Stereo at the output's rate, so that a buffer plays its samples unchanged.
  const Bytes samples = Ramp16(3000);
  const std::vector<int16_t> values = Values(samples);
  Write("BOM.WAV", PcmWav(2, 44100, 16, samples));
  Write("PACK.DAT", SoundPackEntryBytes("BOM.WAV", FormatBlock(2, 44100), samples));
  SetSoundPack("PACK.DAT");
  struct Case {
    const char* what;
    std::function<int()> load;
    int buffers;
  };
  const Case cases[] = {
      {"file, 8 buffers", [] { return duRadid::LoadObject("BOM.WAV", 8); }, 8},
      {"file, 10 buffers that cannot echo", [] { return duRadid::LoadObject("BOM.WAV", -10); }, 10},
      {"pack, 8 buffers", [] { return duRadid::LoadPack("BOM.WAV", 8); }, 8},
  };
  for (const Case& c : cases) {
    const int slot = c.load();
    ASSERT_EQ(slot, 0) << c.what;
    EXPECT_EQ(plat::AudioBufferCount(), c.buffers) << c.what;
    EXPECT_EQ(plat::AudioSampleBytesHeld(), samples.size()) << c.what;
    // A reload keeps the sharing; every buffer plays the samples.
    ReleaseSound();
    RestoreSounds();
    EXPECT_EQ(plat::AudioSampleBytesHeld(), samples.size()) << c.what;
    for (int b = 0; b < c.buffers; ++b) EXPECT_EQ(Sounded(slot, b, values.size()), values) << c.what << " buffer " << b;
    // A write takes a copy for the writer alone.
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(plat::AudioLock(Buf(slot, 3), 0, 4, &p1, &n1, &p2, &n2));
    std::memset(p1, 0, n1);
    plat::AudioUnlock(Buf(slot, 3));
    EXPECT_EQ(plat::AudioSampleBytesHeld(), 2 * samples.size()) << c.what;
    std::vector<int16_t> written = values;
    written[0] = written[1] = 0;
    EXPECT_EQ(Sounded(slot, 3, values.size()), written) << c.what;
    EXPECT_EQ(Sounded(slot, 2, values.size()), values) << c.what;
    EXPECT_EQ(Sounded(slot, 4, values.size()), values) << c.what;
    ReleaseSoundObject(slot);
    EXPECT_EQ(plat::AudioSampleBytesHeld(), 0u) << c.what;
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// Memory that runs out at each allocation of a load in turn: every failure is
// the load's box with nothing left behind, until the load goes through.
TEST_F(MemoryTest, MemoryRunningOutAnywhereInALoadIsItsBox) {
  ASSERT_EQ(InitSound(), 1);
  Write("BOM.WAV", PcmWav(1, 22050, 16, Ramp16(3000)));
  Write("PACK.DAT", SoundPackEntryBytes("LONG.WAV", FormatBlock(1, 8000), Bytes(8000 * 2 * 6, 1)));
  SetSoundPack("PACK.DAT");
  struct Case {
    const char* what;
    std::function<int()> load;
    const char* where;
    int failures;  // allocations before the load goes through
  };
  const Case cases[] = {
      {"file of 8 buffers", [] { return duRadid::LoadObject("BOM.WAV", 8); }, "duRadid::LoadObject", 2},
      {"pack of 8 buffers", [] { return duRadid::LoadPack("LONG.WAV", 8); }, "duRadid::LoadPack", 2},
      {"stream", [] { return duRadid::LoadStream("LONG.WAV", 0); }, "duRadid::LoadStream", 2},
  };
  for (const Case& c : cases) {
    int k = 0;
    for (;; ++k) {
      hl::ClearBoxes();
      hl::FailSampleAllocationsAfter(k);
      const int slot = c.load();
      hl::FailSampleAllocationsAfter(-1);
      if (slot >= 0) {
        EXPECT_TRUE(BoxTexts().empty()) << c.what;
        ReleaseSoundObject(slot);
        break;
      }
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(c.where) + " : " + kNoBuffer}) << c.what << " " << k;
      EXPECT_EQ(plat::AudioBufferCount(), 0) << c.what << " " << k;
      EXPECT_EQ(SoundTable[0].Loaded, 0) << c.what << " " << k;
      ASSERT_LT(k, 10) << c.what;
    }
    EXPECT_EQ(k, c.failures) << c.what;
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define VARNOSK_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOSK_NO_ADDRESS_LIMIT 1
#endif
#endif

uint64_t AddressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// The whole game's way to run out: a large sound loaded under an address
// space limit, at several limits around what the load needs. Each child ends
// normally with the sound loaded or the load's box, never by an exception.
TEST_F(MemoryTest, LargeSoundUnderAnAddressSpaceLimit) {
#ifdef VARNOSK_NO_ADDRESS_LIMIT
  GTEST_SKIP() << "the address sanitizer's shadow memory takes any address space limit";
#endif
  ASSERT_EQ(InitSound(), 1);
  constexpr size_t kMiB = size_t{1} << 20;
  constexpr size_t kSamples = 40 * kMiB;
  Write("BOM.WAV", PcmWav(2, 44100, 16, Bytes(kSamples, 3)));
  const uint64_t base = AddressSpaceBytes();
  ASSERT_GT(base, 0u);
  int loaded = 0, boxed = 0;
  for (const size_t room : {8 * kMiB, 50 * kMiB, 90 * kMiB, 130 * kMiB, 170 * kMiB, 400 * kMiB}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{base + room, base + room};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(10);
      const int slot = duRadid::LoadObject("BOM.WAV", 8);
      if (slot == 0)
        ::_exit(SoundTable[0].Loaded && plat::AudioBufferCount() == 8 && plat::AudioSampleBytesHeld() == kSamples ? 0
                                                                                                                  : 11);
      const bool boxed = BoxTexts() == std::vector<std::string>{std::string("duRadid::LoadObject : ") + kNoBuffer} ||
                         BoxTexts() == std::vector<std::string>{"duRadid::LoadObject : WAVEリソースが見つかりません"};
      ::_exit(boxed && plat::AudioBufferCount() == 0 ? 1 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "room " << room / kMiB << " MiB: signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == 1) << "room " << room / kMiB << " MiB: code " << code;
    (code == 0 ? loaded : boxed) += 1;
  }
  // The smallest room cannot hold the file; the largest holds the sound.
  EXPECT_GT(boxed, 0);
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace soundtest
