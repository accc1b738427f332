// Headless audio: the mixer is rendered only when a test or tool asks, so
// every result is exact and repeatable; AudioPlaySync renders the sound away
// at once.
#include "platform/headless/headless_audio.h"
#include "platform/sound/mci_internal.h"
#include "platform/sound/mixer.h"

namespace plat {
namespace {
// While false, AudioOpenDevice fails; turning it off also closes the device.
bool g_available = true;
// Once opened, the device stays open until it is made unavailable or ResetAudio runs.
bool g_open = false;
bool g_refuse = false;
bool g_realMidi = false;
// Set only while a test's own soundfont is in use, so ResetAudio goes back to the system's
// soundfont only then.
bool g_ownSoundFont = false;
int g_syncPlays = 0;
RecordingMci& Recorder() {
  static RecordingMci recorder;
  return recorder;
}
}  // namespace

// Opening twice is not an error; the result says whether the device is open now.
bool AudioOpenDevice() {
  if (!g_open && g_available) g_open = true;
  return g_open;
}

bool AudioDeviceOpen() { return g_open; }

bool AudioSetPrimaryFormat(const PcmFormat& format) {
  if (g_refuse || !AudioPrimaryFormatValid(format)) return false;
  MixerApplyPrimaryFormat(format);
  return true;
}

// The buffer is made from the samples and let go at once. Only a successful creation is counted,
// so a creation limit or a failed allocation gives false and leaves SyncPlays unchanged.
bool AudioPlaySync(const PcmFormat& format, const uint8_t* samples, uint32_t bytes) {
  if (!g_open) return false;
  AudioBuffer b = MixerCreateFilledBuffer(format, samples, bytes);
  if (!b) return false;
  ++g_syncPlays;
  AudioReleaseBuffer(b);
  return true;
}

// The recording fake unless UseRealMidi(true) is in force.
MciDevice& DefaultMci() { return g_realMidi ? FluidMci() : static_cast<MciDevice&>(Recorder()); }

namespace headless {

void SetAudioDeviceAvailable(bool available) {
  g_available = available;
  if (!available) g_open = false;
}

void SetPrimaryFormatRefused(bool refused) { g_refuse = refused; }
void FailBufferCreationAfter(int n) { MixerSetCreationLimit(n); }
void FailSampleAllocationsAfter(int n) { MixerFailAllocationsAfter(n); }

void ResetAudio() {
  g_available = true;
  g_open = false;
  g_refuse = false;
  g_realMidi = false;
  g_syncPlays = 0;
  MixerSetCreationLimit(-1);
  MixerFailAllocationsAfter(-1);
  MixerApplyPrimaryFormat(PcmFormat{});
  Recorder() = RecordingMci{};
  SetMciDevice(nullptr);
  ResetFluidMci();
  // UseSoundFont("") also clears g_ownSoundFont.
  if (g_ownSoundFont) UseSoundFont("");
}

// Sized by the current primary format's block align, so the byte count per frame follows the last
// accepted format.
std::vector<uint8_t> RenderAudio(uint32_t frames) {
  std::vector<uint8_t> out(static_cast<size_t>(frames) * AudioGetPrimaryFormat().BlockAlign);
  AudioMixerRender(out.data(), frames);
  return out;
}

// Sized at four bytes per frame, so it matches the mixer's output only for a 16-bit stereo primary
// format.
std::vector<int16_t> RenderStereo16(uint32_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  AudioMixerRender(out.data(), frames);
  return out;
}

void UseRealMidi(bool real) {
  g_realMidi = real;
  if (real)
    FluidMci();  // joins the mixer now, so renders carry the music at once
  else
    ResetFluidMci();
}
RecordingMci& MidiRecorder() { return Recorder(); }
// An empty path marks the soundfont as the system's again.
void UseSoundFont(const std::string& path) {
  g_ownSoundFont = !path.empty();
  UseFluidSoundFont(path);
}
int SyncPlays() { return g_syncPlays; }

}  // namespace headless
}  // namespace plat
