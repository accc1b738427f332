// RIFF WAVE reading. Chunks are walked inside the RIFF chunk, whose size is
// itself cut to the data: a chunk never reaches past its parent, odd chunks
// skip their pad byte, and nothing is allocated before its size is known to
// be present.
#include "engine/sound/wave_file.h"

#include <cstring>
#include <new>

#include "platform/files.h"

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Finds the first chunk with the id in [begin, end). declared is its size as
// written; *body its start; *size what of it lies inside the parent.
bool FindChunk(const uint8_t* data, size_t begin, size_t end, const char* id, size_t* body, uint32_t* declared,
               size_t* size) {
  size_t at = begin;
  while (end - at >= 8) {
    const uint32_t len = Le32(data + at + 4);
    const size_t start = at + 8;
    const size_t avail = end - start;
    if (std::memcmp(data + at, id, 4) == 0) {
      *body = start;
      *declared = len;
      *size = len < avail ? len : avail;
      return true;
    }
    if (len >= avail) return false;
    at = start + len + (len & 1);
    if (at > end) return false;
  }
  return false;
}

// ParseWaveImage without the guard against running out of memory.
bool ParseWave(const uint8_t* data, size_t size, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  format->clear();
  samples->clear();
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  const uint64_t riffEnd64 = 8 + static_cast<uint64_t>(Le32(data + 4));
  const size_t riffEnd = riffEnd64 < size ? static_cast<size_t>(riffEnd64) : size;
  if (riffEnd < 12) return false;

  size_t body, fmtSize;
  uint32_t declared;
  if (!FindChunk(data, 12, riffEnd, "fmt ", &body, &declared, &fmtSize)) return false;
  if (declared < 16 || fmtSize < 16) return false;
  const uint16_t tag = Le16(data + body);
  uint16_t extra = 0;
  // A non-PCM chunk of exactly 16 bytes has no extra-size field: extra 0.
  if (tag != plat::kFormatPcm && fmtSize >= 18) extra = Le16(data + body + 16);
  if (extra && static_cast<size_t>(18) + extra > fmtSize) return false;

  size_t dataBody, dataSize;
  uint32_t dataDeclared;
  if (!FindChunk(data, 12, riffEnd, "data", &dataBody, &dataDeclared, &dataSize)) return false;
  // Running out of samples before the declared size is a failure.
  if (dataDeclared > dataSize) return false;

  format->assign(kFormatBlockMin + extra, 0);
  std::memcpy(format->data(), data + body, 16);
  (*format)[16] = static_cast<uint8_t>(extra & 0xFF);
  (*format)[17] = static_cast<uint8_t>(extra >> 8);
  if (extra) std::memcpy(format->data() + 18, data + body + 18, extra);
  samples->assign(data + dataBody, data + dataBody + dataDeclared);
  return true;
}

}  // namespace

bool ParseWaveImage(const uint8_t* data, size_t size, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  if (plat::ReadWithinMemory([&] { return ParseWave(data, size, format, samples); })) return true;
  std::vector<uint8_t>().swap(*format);
  std::vector<uint8_t>().swap(*samples);
  return false;
}

int ReadWaveFile(const char* path, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  format->clear();
  samples->clear();
  if (!path) return 1;
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, plat::FileKind::kSound, &bytes)) return 1;
  return ParseWaveImage(bytes.data(), bytes.size(), format, samples) ? 0 : 1;
}

plat::PcmFormat FormatFromBlock(const std::vector<uint8_t>& b) {
  plat::PcmFormat f;
  if (b.size() < 16) return plat::PcmFormat{0, 0, 0, 0, 0, 0};
  f.FormatTag = Le16(&b[0]);
  f.Channels = Le16(&b[2]);
  f.SamplesPerSec = Le32(&b[4]);
  f.AvgBytesPerSec = Le32(&b[8]);
  f.BlockAlign = Le16(&b[12]);
  f.BitsPerSample = Le16(&b[14]);
  return f;
}
