// The sound of a headless run: the mixer's output (sound buffers and music) rendered frame by
// frame, as the sound device would pull it while the game runs, and written as a PCM WAV file
// in the output format of the game (the primary format). Into a file the header is written last,
// with the length rendered; into a stream it goes first, with the length of the whole run as its
// arguments give it, and a run the game ends before its last frame is made up to that length with
// silence.
#pragma once
#include <cstdint>
#include <string>

#include "output_file.h"
#include "platform/audio.h"

namespace sim {

class AudioCapture {
 public:
  // The sample frames a run renders up to the end of frame (each frame's sound as it ends).
  static uint64_t SampleFramesAt(int frame, double dtMs, uint32_t rate);
  // "" where a run of sampleFrames fits in a WAV file in the output format the game starts with
  // (the largest it selects), else why not.
  static std::string TooLong(uint64_t sampleFrames);
  // Opens the output for a run of frames of dtMs each; false with Error() when it cannot be made.
  bool Start(const OutputPlace& place, const Target& target, int frames, double dtMs);
  // Renders the output up to sampleFrames frames from the start of the capture.
  void RenderUntil(uint64_t sampleFrames);
  // Gives the output up for reason: a file stays as it was.
  void Fail(const std::string& reason) { out_.Fail(reason); }
  // Sample frames per second of the output.
  uint32_t Rate() const { return format_.SamplesPerSec; }
  // Writes the header's sizes and puts the file in place; "" or the message.
  std::string Finish();
  bool Failed() const { return out_.Failed(); }
  const std::string& Error() const { return out_.Error(); }

 private:
  OutputFile out_;
  plat::PcmFormat format_;
  uint64_t rendered_ = 0;
  uint64_t whole_ = 0;  // the run's length, which a stream's header gives
};

}  // namespace sim
