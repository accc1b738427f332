// The sound-pack readers on any bytes: the entry scan over the bytes in
// memory, then the pack loaders and a few stream refills over them as a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/sound/sound_pack.h"
#include "platform/files.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_system.h"
#include "scratch_folder.h"

namespace {

// The first entry's name as the bytes give it, so the fuzzer reaches a match.
std::string FirstName(const uint8_t* data, size_t size) {
  std::string name;
  for (size_t i = 4; i < size && data[i] && name.size() < 40; ++i) name += static_cast<char>(data[i]);
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string first = FirstName(data, size);
  std::vector<uint8_t> copy(data, data + size);
  if (std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb")) {
    std::vector<uint8_t> format, samples;
    for (const std::string& name : {first, std::string("A.WAV"), std::string()}) {
      ReadSoundPackEntry(f, name, &format, &samples);
      if (!format.empty() && format.size() < 18) __builtin_trap();
    }
    std::fclose(f);
  }

  const std::string& folder = fuzz::ScratchFolder("soundpack");
  plat::SetProgramFolderOverride(folder);
  if (!fuzz::WriteInput(folder + "F.PAK", data, size)) return 0;
  InitSound();
  SetSoundPack("F.PAK");
  const int whole = duRadid::LoadPack(first.c_str(), 2);
  PlayObject(whole, -1);
  const int stream = duRadid::LoadStream(first.c_str(), size > 8 ? data[size - 1] * 977u : 0);
  PlayObject(stream, -1);
  // The play position is set by hand, so a short render is enough to move
  // the voices (the WAV target works the mixer).
  for (int i = 0; i < 6; ++i) {
    plat::headless::RenderAudio(16);
    if (stream >= 0 && SoundTable[stream].Buffers[0])
      plat::AudioSetPosition(SoundTable[stream].Buffers[0], static_cast<uint32_t>(i * 5003));
    duRadid::Streaming();
  }
  ResetSoundTable();
  // What the headless backend records for tests (its boxes, its calls) would
  // grow with every input.
  plat::headless::ClearBoxes();
  plat::headless::ClearCallLog();
  plat::SetProgramFolderOverride("");
  return 0;
}
