// Test and tool controls of the headless audio: whether an output device
// exists, refusal of primary formats, rendering on demand, and the choice of
// the recording MIDI fake (default) or the real FluidSynth sequencer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/mci.h"

namespace plat::headless {

// Default true. With false, AudioOpenDevice fails (as with no sound card).
void SetAudioDeviceAvailable(bool available);
// While on, every primary format is refused.
void SetPrimaryFormatRefused(bool refused);
// After n more buffers, buffer creation fails (as a device out of memory
// would); -1 lifts the limit.
void FailBufferCreationAfter(int n);
// After n more allocations of sample memory in the mixer, the memory runs out
// as it would under a memory limit; -1 lifts it.
void FailSampleAllocationsAfter(int n);
// Back to the start: device available and closed, formats accepted, no creation limit, primary
// format 44100 Hz stereo 16-bit, the recording fake with no commands.
void ResetAudio();

// Renders frames of the primary format (frames * block align bytes).
std::vector<uint8_t> RenderAudio(uint32_t frames);
// The same, as 16-bit stereo samples (primary format must be 16-bit stereo).
std::vector<int16_t> RenderStereo16(uint32_t frames);

// The headless MIDI device: the recording fake, or the FluidSynth sequencer.
void UseRealMidi(bool real);
RecordingMci& MidiRecorder();
// The soundfont the real sequencer loads at its next open; "" (and
// ResetAudio) go back to the system's.
void UseSoundFont(const std::string& path);

// Calls of AudioPlaySync so far.
int SyncPlays();

}  // namespace plat::headless
