// A fresh headless mixer and sound engine per test, with a program folder of
// its own for WAV files and packs, and builders for WAV images.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/sound/sound_resources.h"
#include "engine/system/system_state.h"
#include "platform/files.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_system.h"

namespace soundtest {

namespace hl = plat::headless;
using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
  // Writes the value little-endian, low byte first.
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
inline void Put32(Bytes& b, uint32_t v) {
  // Writes the value little-endian, one byte at a time from the lowest.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One RIFF chunk: id, size as written (default: the body's), body, pad byte.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t declared = -1) {
  Bytes b(id, id + 4);
  // Passing `declared` writes a size that differs from the body, for testing malformed files.
  Put32(b, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
  b.insert(b.end(), body.begin(), body.end());
  // Odd bodies get a pad byte so the next chunk starts on an even offset, while the size field
  // keeps the unpadded length.
  if (body.size() & 1) b.push_back(0);
  return b;
}

inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  // Block size is channels * bits / 8, using integer division: 2 channels of 16 bits give 4. The
  // byte rate is rate * align.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, int64_t declared = -1) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The RIFF size counts everything from "WAVE" on, which is the image length minus 8, unless
  // `declared` overrides it.
  Put32(b, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A PCM WAV image with the given sample bytes.
inline Bytes PcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
  // Tag 1 marks PCM. With even-length samples the header comes to 44 bytes: 12 for RIFF, 24 for
  // fmt and 8 for the data chunk header.
  return Riff({Chunk("fmt ", FmtBody(1, channels, rate, bits)), Chunk("data", samples)});
}

// 16-bit samples as bytes.
inline Bytes Samples16(const std::vector<int16_t>& s) {
  Bytes b;
  for (int16_t v : s) Put16(b, static_cast<uint16_t>(v));
  return b;
}

// n frames of a 16-bit mono ramp: sample i = (i * 37) % 2000 - 1000.
inline Bytes Ramp16(size_t n) {
  std::vector<int16_t> s(n);
  // Values run from -1000 to 999. Since 37 and 2000 share no factor, the pattern repeats only
  // every 2000 frames.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(static_cast<int>((i * 37) % 2000) - 1000);
  return Samples16(s);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::ResetSystem();
    hl::ResetAudio();
    ResetSoundTable();
    SoundEngineState = SoundEngineStateRecord{};
    ClearSoundResources();
    // The folder name includes the process id and the test name, so parallel runs and separate
    // tests do not share files. Any leftovers from an earlier run are removed first.
    folder_ =
        std::filesystem::temp_directory_path() / ("varnosk-sound-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The trailing slash lets file names be appended directly to the folder path.
    plat::SetProgramFolderOverride(folder_.string() + "/");
    SystemState.FrameDelta = 1.0f / 60;
  }
  void TearDown() override {
    // Engine state is cleared before the headless audio is reset, and the folder override is
    // cleared before the folder is deleted.
    ResetSoundTable();
    SoundEngineState = SoundEngineStateRecord{};
    ClearSoundResources();
    hl::ResetAudio();
    plat::SetProgramFolderOverride("");
    std::filesystem::remove_all(folder_);
  }

  void Write(const std::string& name, const Bytes& bytes) {
    // Parent folders are created first, so names that include a path also work.
    std::filesystem::create_directories((folder_ / name).parent_path());
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // The texts of the boxes shown so far ("where : message").
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : hl::Boxes()) out.push_back(b.text);
    return out;
  }

  static plat::AudioBuffer Buf(int slot, int b) { return SoundTable[slot].Buffers[b]; }
  static bool Playing(int slot, int b) {
    // The handle is checked for null before its status is read.
    return Buf(slot, b) && (plat::AudioGetStatus(Buf(slot, b)) & plat::kBufferPlaying);
  }

  std::filesystem::path folder_;
};

}  // namespace soundtest
