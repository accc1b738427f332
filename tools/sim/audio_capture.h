// The sound of a headless run: the mixer's output (sound buffers and music) rendered frame by
// frame, as the sound device would pull it while the game runs, and written as a PCM WAV file
// in the output format of the game (the primary format).
#pragma once
#include <cstdint>
#include <string>

#include "output_file.h"
#include "platform/audio.h"

namespace sim {

class AudioCapture {
 public:
  // Opens the output; false with Error() when it cannot be made.
  bool Start(const OutputPlace& place);
  // Renders the output up to sampleFrames frames from the start of the capture.
  void RenderUntil(uint64_t sampleFrames);
  // Sample frames per second of the output.
  uint32_t Rate() const { return format_.SamplesPerSec; }
  // Writes the header's sizes and puts the file in place; "" or the message.
  std::string Finish();
  const std::string& Error() const { return out_.Error(); }

 private:
  OutputFile out_;
  plat::PcmFormat format_;
  uint64_t rendered_ = 0;
};

}  // namespace sim
