/*
 * Captures the headless mixer's output as a PCM WAV in the platform's primary format, through an
 * OutputFile. Start writes a 44-byte header. RenderUntil appends rendered audio in chunks up to a
 * running sample-frame target. Finish settles the length: in a seekable file it rewrites the
 * header with the frames rendered, and in a stream it pads with silence to the length promised at
 * Start. rendered_ and whole_ carry those counts between the calls, which must come in that order.
 */
#include "audio_capture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"

namespace sim {
namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);  // the RIFF size is 32 bits

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Header(const plat::PcmFormat& f, uint32_t dataBytes) {
  std::vector<uint8_t> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put(h, dataBytes + kHeaderBytes - 8, 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(h, 16, 4);
  Put(h, f.FormatTag, 2);
  Put(h, f.Channels, 2);
  Put(h, f.SamplesPerSec, 4);
  Put(h, f.AvgBytesPerSec, 4);
  Put(h, f.BlockAlign, 2);
  Put(h, f.BitsPerSample, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put(h, dataBytes, 4);
  return h;
}

}  // namespace

uint64_t AudioCapture::SampleFramesAt(int frame, double dtMs, uint32_t rate) {
  // Rounded to the nearest frame: frame 8 at 125 ms and 44100 Hz gives 8 * 125 * 44100 / 1000 =
  // 44100.
  return static_cast<uint64_t>(std::llround(frame * dtMs * rate / 1000.0));
}

std::string AudioCapture::TooLong(uint64_t sampleFrames) {
  const uint64_t bytes = plat::PcmFormat{}.BlockAlign;
  // The max keeps a zero block align from dividing by zero.
  if (sampleFrames <= kMaxDataBytes / std::max<uint64_t>(bytes, 1)) return std::string();
  return "the run's sound (" + std::to_string(sampleFrames) + " sample frames of " + std::to_string(bytes) +
         " bytes) is longer than a WAV file holds (4 GiB)";
}

bool AudioCapture::Start(const OutputPlace& place, const Target& target, int frames, double dtMs) {
  format_ = plat::AudioGetPrimaryFormat();
  rendered_ = 0;
  whole_ = SampleFramesAt(frames, dtMs, format_.SamplesPerSec);
  if (!out_.Open(place, target)) return false;
  const std::vector<uint8_t> header =
      Header(format_, out_.Seekable() ? 0 : static_cast<uint32_t>(whole_ * format_.BlockAlign));
  return out_.Write(header.data(), header.size());
}

void AudioCapture::RenderUntil(uint64_t sampleFrames) {
  constexpr uint64_t kChunk = 4096;
  while (rendered_ < sampleFrames && !out_.Failed()) {
    const uint32_t n = static_cast<uint32_t>(std::min(kChunk, sampleFrames - rendered_));
    // Checked before rendering, so the data never grows past what the header's 32-bit sizes can
    // state.
    if ((rendered_ + n) * format_.BlockAlign > kMaxDataBytes) {
      out_.Fail("the run's sound is longer than a WAV file holds");
      break;
    }
    const std::vector<uint8_t> block = plat::headless::RenderAudio(n);
    out_.Write(block.data(), block.size());
    rendered_ += n;
  }
}

std::string AudioCapture::Finish() {
  if (out_.Failed()) return out_.Error();
  if (out_.Seekable()) {
    const std::vector<uint8_t> header = Header(format_, static_cast<uint32_t>(rendered_ * format_.BlockAlign));
    if (out_.WriteAt(0, header.data(), header.size()) && out_.Commit()) return std::string();
    return out_.Error();
  }
  // The stream's header said the whole run: the frames the game did not run are silent.
  const std::vector<uint8_t> silence(size_t{4096} * format_.BlockAlign, 0);
  while (rendered_ < whole_ && !out_.Failed()) {
    const uint64_t n = std::min<uint64_t>(4096, whole_ - rendered_);
    out_.Write(silence.data(), static_cast<size_t>(n * format_.BlockAlign));
    rendered_ += n;
  }
  if (out_.Commit()) return std::string();
  return out_.Error();
}

}  // namespace sim
