/*
 * Turns an image, a sample buffer or MIDI events into a complete file image in memory, and writes
 * a byte vector to disk. Each encoder builds one std::vector from scratch through helpers that
 * append integers little-endian (BMP, WAV, stored-block lengths) or big-endian (PNG, MIDI).
 * MidiTrack's methods only append events tagged with a tie-break order, and EncodeMidi later
 * filters, sorts and delta-encodes each track. Crc32 keeps its lookup table in function statics,
 * filled on the first call and reused for every later PNG chunk.
 */
#include "writers.h"

#include <algorithm>
#include <cstdio>

namespace ag {

namespace {
void Le16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Le32(std::vector<uint8_t>& o, uint32_t v) {
  Le16(o, v & 0xFFFF);
  Le16(o, v >> 16);
}
void Be16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v >> 8));
  o.push_back(uint8_t(v));
}
void Be32(std::vector<uint8_t>& o, uint32_t v) {
  Be16(o, v >> 16);
  Be16(o, v & 0xFFFF);
}
// MIDI variable-length quantity: seven bits per byte, most significant group first, top bit set on
// every byte but the last. For 200 (0xC8), buf gets 0x48 then 0x81, and the reversed copy emits
// 0x81 0x48.
void VarLen(std::vector<uint8_t>& o, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = uint8_t(v & 0x7F);
  while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
  while (n) o.push_back(buf[--n]);
}
}  // namespace

std::vector<uint8_t> EncodeBmp(const Image8& im) {
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const uint32_t stride = (uint32_t(im.w) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * uint32_t(im.h);
  std::vector<uint8_t> o;
  o.reserve(54 + imageSize);
  o.push_back('B');
  o.push_back('M');
  Le32(o, 54 + imageSize);
  Le32(o, 0);
  Le32(o, 54);
  Le32(o, 40);
  Le32(o, uint32_t(im.w));
  Le32(o, uint32_t(im.h));  // positive: rows stored bottom-up
  Le16(o, 1);
  Le16(o, 24);
  Le32(o, 0);  // no compression
  Le32(o, imageSize);
  Le32(o, 2835);
  Le32(o, 2835);
  Le32(o, 0);
  Le32(o, 0);
  // Rows go last to first to match the positive height, and each pixel is swapped from RGB to the
  // BGR order BMP stores.
  for (int y = im.h - 1; y >= 0; --y) {
    const uint8_t* row = &im.rgb[size_t(y) * im.w * 3];
    for (int x = 0; x < im.w; ++x) {
      o.push_back(row[x * 3 + 2]);
      o.push_back(row[x * 3 + 1]);
      o.push_back(row[x * 3 + 0]);
    }
    for (uint32_t p = uint32_t(im.w) * 3; p < stride; ++p) o.push_back(0);
  }
  return o;
}

namespace {
uint32_t Crc32(const uint8_t* d, size_t n, uint32_t c = 0xFFFFFFFFu) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
      table[i] = v;
    }
    ready = true;
  }
  for (size_t i = 0; i < n; ++i) c = table[(c ^ d[i]) & 0xFF] ^ (c >> 8);
  return c;
}
void PngChunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
  Be32(o, uint32_t(data.size()));
  size_t start = o.size();
  o.insert(o.end(), type, type + 4);
  o.insert(o.end(), data.begin(), data.end());
  // The CRC covers the chunk type and data, not the length written before them.
  Be32(o, Crc32(&o[start], o.size() - start) ^ 0xFFFFFFFFu);
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image8& im) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(im.h) * (im.w * 3 + 1));
  for (int y = 0; y < im.h; ++y) {
    // Filter type 0 before each scanline, so the row's bytes follow unchanged.
    raw.push_back(0);
    raw.insert(raw.end(), im.rgb.begin() + size_t(y) * im.w * 3, im.rgb.begin() + size_t(y + 1) * im.w * 3);
  }
  // zlib stream of stored deflate blocks: no compressor needed for a review picture.
  std::vector<uint8_t> z{0x78, 0x01};
  size_t pos = 0;
  // Stored blocks hold at most 65535 bytes, each after a byte whose low bit marks the last block,
  // then LEN and its ones' complement. An empty raw still gets one empty final block. A 100 by
  // 1000 image gives 301000 bytes: four full blocks and one of 38860.
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    Le16(z, uint32_t(n));
    Le16(z, uint32_t(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  Be32(z, (b << 16) | a);

  std::vector<uint8_t> o{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> hdr;
  Be32(hdr, uint32_t(im.w));
  Be32(hdr, uint32_t(im.h));
  // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods 0.
  hdr.insert(hdr.end(), {8, 2, 0, 0, 0});
  PngChunk(o, "IHDR", hdr);
  PngChunk(o, "IDAT", z);
  PngChunk(o, "IEND", {});
  return o;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& s, int rate) {
  std::vector<uint8_t> o;
  uint32_t dataBytes = uint32_t(s.size()) * 2;
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the samples.
  Le32(o, 36 + dataBytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Le32(o, 16);
  Le16(o, 1);  // PCM
  Le16(o, 1);  // mono
  Le32(o, uint32_t(rate));
  Le32(o, uint32_t(rate) * 2);
  Le16(o, 2);
  Le16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  Le32(o, dataBytes);
  for (int16_t v : s) Le16(o, uint16_t(v));
  return o;
}

void MidiTrack::Note(uint32_t t, uint32_t len, int ch, int key, int vel) {
  key = std::clamp(key, 0, 127);
  vel = std::clamp(vel, 1, 127);
  // At one tick a note-off (0) sorts before controls (1) and note-ons (2), so a note ending where
  // the next begins is released first.
  Raw(t, 2, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(vel)});
  Raw(t + len, 0, {uint8_t(0x80 | ch), uint8_t(key), 0});
}

void MidiTrack::Tempo(uint32_t t, uint32_t us) {
  Raw(t, 1, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

void MidiTrack::Name(uint32_t t, const std::string& s) {
  std::vector<uint8_t> b{0xFF, 0x03, uint8_t(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  Raw(t, 1, b);
}

std::vector<uint8_t> EncodeMidi(const std::vector<MidiTrack>& tracks, int ppq, uint32_t endTick) {
  std::vector<uint8_t> o{'M', 'T', 'h', 'd'};
  Be32(o, 6);
  // Format 1 for several tracks and format 0 for one; the division is ticks per quarter note.
  Be16(o, tracks.size() > 1 ? 1 : 0);
  Be16(o, uint32_t(tracks.size()));
  Be16(o, uint32_t(ppq));
  for (const MidiTrack& tr : tracks) {
    std::vector<MidiEvent> ev;
    for (const MidiEvent& e : tr.ev) {
      // Other events past endTick are dropped, so a note that starts after the end never sounds.
      if (e.tick <= endTick) {
        ev.push_back(e);
      } else if (!e.bytes.empty() && (e.bytes[0] & 0xF0) == 0x80) {
        // A note held past the end is released on the last tick, never left hanging.
        MidiEvent off = e;
        off.tick = endTick;
        ev.push_back(off);
      }
    }
    std::stable_sort(ev.begin(), ev.end(), [](const MidiEvent& a, const MidiEvent& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const MidiEvent& e : ev) {
      // Every kept tick is at most endTick, so neither this delta nor the final one before
      // end-of-track can underflow.
      VarLen(body, e.tick - now);
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    VarLen(body, endTick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    o.insert(o.end(), {'M', 'T', 'r', 'k'});
    Be32(o, uint32_t(body.size()));
    o.insert(o.end(), body.begin(), body.end());
  }
  return o;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose still runs after a short write, and a failed close also makes the call return false.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace ag
