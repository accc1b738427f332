// Mixer internals shared by the audio backends (not for engine code).
#pragma once
#include "platform/audio.h"

namespace plat {

// Makes format the mixer's output format (already validated).
void MixerApplyPrimaryFormat(const PcmFormat& format);
// Tests: after n more buffers, creation fails (-1: never).
void MixerSetCreationLimit(int n);
// Tests: after n more allocations of sample memory (stores, lock staging,
// a duplicate's own copy), the memory runs out (-1: never).
void MixerFailAllocationsAfter(int n);
// A stopped buffer of format holding a copy of samples (bytes long), for the
// backends' one-shot wave player; null when the buffer is refused.
AudioBuffer MixerCreateFilledBuffer(const PcmFormat& format, const uint8_t* samples, uint32_t bytes);

}  // namespace plat
