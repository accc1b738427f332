// SDL audio: one output device in the primary format whose callback, on
// SDL's audio thread, renders the mixer (which takes its own locks; no game
// code runs there). A primary format change reopens the device in it.
// Where no device opens the game runs silent and says so once on stderr.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sound/mci_internal.h"
#include "platform/sound/mixer.h"
#include "platform/system/timing_trace.h"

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

// While SDL looks for a device, the sound libraries behind it (ALSA above
// all) write their own complaints straight to fd 2, many lines where there
// is no sound card; the game's one line says it instead, with SDL's reason.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int quiet = saved_ >= 0 ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (quiet >= 0) {
      ::dup2(quiet, 2);
      ::close(quiet);
    } else if (saved_ >= 0) {
      ::close(saved_);
      saved_ = -1;
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Nothing is heard: InitSound fails, so no sound is loaded (a missing sound
// file brings up no box), and the sequencer opens no song (it reads neither
// the song nor the soundfont).
void SayNoDevice(const std::string& reason) {
  const std::string line =
      "VARNOSK: no sound device: sound effects off, music off, no sound or song is loaded (" + reason + ")\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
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
  std::string noDevice;
  {
    QuietStderr quiet;
    const char* driver = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      noDevice = SDL_GetError();
    } else if ((driver = SDL_GetCurrentAudioDriver()) == nullptr || std::strcmp(driver, "dummy") == 0) {
      // The dummy driver is no sound card: the game then runs silent. (The
      // disk driver, which SDL takes only when asked by name, records the output.)
      noDevice = "SDL's dummy audio driver";
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if ((g_device = OpenIn(AudioGetPrimaryFormat())) == 0) {
      noDevice = SDL_GetError();
      // The subsystem stays up, idle, until SDL_Quit at exit: quitting it
      // now joins the driver's device-watching thread, which sleeps in steps
      // of 100 ms, all of it added to the start.
    }
  }
  if (!g_device) {
    SayNoDevice(noDevice);
    NoteStartupPhase("sound device tried", "none");
    return false;
  }
  std::atexit(CloseAtExit);
  SDL_PauseAudioDevice(g_device, 0);
  NoteStartupPhase("sound device opened", SDL_GetCurrentAudioDriver());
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
