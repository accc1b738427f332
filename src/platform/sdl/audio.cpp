// SDL audio: one output device in the primary format whose callback, on
// SDL's audio thread, renders the mixer (which takes its own locks; no game
// code runs there). A primary format change reopens the device in it.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/mci_internal.h"
#include "platform/mixer.h"

namespace plat {
namespace {

SDL_AudioDeviceID g_device = 0;
bool g_tried = false;

void Callback(void*, Uint8* stream, int len) {
  const PcmFormat f = AudioGetPrimaryFormat();
  AudioMixerRender(stream, static_cast<uint32_t>(len) / f.BlockAlign);
}

SDL_AudioDeviceID OpenIn(const PcmFormat& f) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(f.SamplesPerSec);
  want.format = f.BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(f.Channels);
  want.samples = 1024;
  want.callback = Callback;
  SDL_AudioSpec have{};
  // SDL converts to what the hardware takes, so the callback always sees f.
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// The audio thread must be gone before the mixer's statics are destroyed.
void CloseAtExit() {
  if (g_device && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(g_device);
  g_device = 0;
}

}  // namespace

bool AudioOpenDevice() {
  if (g_device || g_tried) return g_device != 0;
  g_tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver is no sound card: the game then runs silent. (The disk
  // driver, which SDL takes only when asked by name, records the output.)
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_device = OpenIn(AudioGetPrimaryFormat());
  if (!g_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  std::atexit(CloseAtExit);
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

bool AudioDeviceOpen() { return g_device != 0; }

bool AudioSetPrimaryFormat(const PcmFormat& format) {
  if (!AudioPrimaryFormatValid(format)) return false;
  if (!g_device) {
    MixerApplyPrimaryFormat(format);
    return true;
  }
  const PcmFormat old = AudioGetPrimaryFormat();
  SDL_CloseAudioDevice(g_device);
  MixerApplyPrimaryFormat(format);
  g_device = OpenIn(format);
  if (!g_device) {
    MixerApplyPrimaryFormat(old);
    g_device = OpenIn(old);
    if (g_device) SDL_PauseAudioDevice(g_device, 0);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

bool AudioPlaySync(const PcmFormat& format, const uint8_t* samples, uint32_t bytes) {
  if (!g_device) return false;
  AudioBuffer b = MixerCreateFilledBuffer(format, samples, bytes);
  if (!b) return false;
  AudioPlay(b, false);
  // The sound is short (a system wave); waiting for it is what the caller asks.
  const Uint32 limit = SDL_GetTicks() + 120000;
  while ((AudioGetStatus(b) & kBufferPlaying) && SDL_GetTicks() < limit) SDL_Delay(5);
  AudioReleaseBuffer(b);
  return true;
}

MciDevice& DefaultMci() { return FluidMci(); }

}  // namespace plat
