// Mixer internals shared by the audio backends (not for engine code).
#pragma once
#include "platform/audio.h"

namespace plat {

// Makes format the mixer's output format (already validated).
void MixerApplyPrimaryFormat(const PcmFormat& format);
// Renders frames into out as interleaved stereo float (no conversion).
void MixerRenderFloat(float* out, uint32_t frames);
// Tests: after n more buffers, creation fails (-1: never).
void MixerSetCreationLimit(int n);

}  // namespace plat
