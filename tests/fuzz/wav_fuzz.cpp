// The WAV reader on any bytes; what it accepts goes through the mixer too
// (buffer creation, a lock, a looping play at an odd rate, a render).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/wave_file.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> format, samples;
  if (!ParseWaveImage(data, size, &format, &samples)) return 0;
  if (format.size() < kFormatBlockMin) __builtin_trap();
  const plat::PcmFormat f = FormatFromBlock(format);
  plat::AudioBuffer b = plat::AudioCreateBuffer(f, static_cast<uint32_t>(samples.size()));
  if (!b) return 0;
  uint8_t *p1, *p2;
  uint32_t n1, n2;
  if (plat::AudioLock(b, 0, static_cast<uint32_t>(samples.size()), &p1, &n1, &p2, &n2)) {
    std::memcpy(p1, samples.data(), n1);
    plat::AudioUnlock(b);
  }
  plat::AudioSetFrequency(b, 100 + (samples.size() * 7919) % 99901);
  plat::AudioSetPan(b, static_cast<int32_t>(size % 20001) - 10000);
  plat::AudioPlay(b, size & 1);
  plat::headless::RenderAudio(300);
  plat::AudioReleaseBuffer(b);
  return 0;
}
