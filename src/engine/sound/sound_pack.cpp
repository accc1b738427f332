// Sound packs: the folder converter, the entry scan, the whole-entry loader
// and the stream through a ring of 4 seconds refilled by polling.
#include "engine/sound/sound_pack.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/sound/sound.h"
#include "engine/sound/sound_internal.h"
#include "engine/sound/wave_file.h"
#include "engine/system/boxes.h"
#include "engine/system/utilities.h"
#include "platform/files.h"
#include "platform/sjis.h"

using namespace sound_detail;

namespace {

const char* const kMsgNameTooLong = "ファイル名が長すぎます";
const char* const kMsgNoPack = "パックファイル名が指定されていません";
const char* const kMsgNoEntry = "WAVEファイルを読み込めません";
const char* const kMsgStream = "ストリーミング再生できません";

// Reads a little-endian 32-bit value; the top byte is widened to uint32 first because shifting a
// promoted int left by 24 can pass INT_MAX.
bool ReadLe32(std::FILE* f, uint32_t* v) {
  uint8_t b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Measures by seeking to the end and back, so the caller's position is kept; a failed ftello gives
// 0.
uint64_t FileSize(std::FILE* f) {
  const off_t here = ftello(f);
  fseeko(f, 0, SEEK_END);
  const off_t end = ftello(f);
  fseeko(f, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint64_t>(end);
}

// Seeks within the file only: a position past its end is a failed seek.
bool SeekWithin(std::FILE* f, uint64_t pos) {
  if (pos > FileSize(f)) return false;
  return fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

struct PackCloser {
  std::FILE* f;
  ~PackCloser() {
    if (f) std::fclose(f);
  }
};

}  // namespace

// Walks the entries from the file's start: each is a LE32 sample size, a NUL-terminated name, a
// LE32 format size, the format block and the samples, the layout SoundPackEntryBytes writes. The
// first entry whose name matches wins; a read that runs out ends the scan as not found. On success
// the file is left at the start of the format block.
bool FindSoundPackEntry(std::FILE* pack, const std::string& name, SoundPackEntry* entry) {
  if (!pack) return false;
  // Only the wanted name is upper-cased, so matching ignores ASCII case for entries stored
  // upper-case, as BuildSoundPack writes them.
  const std::string wanted = plat::SjisUpperAscii(name);
  const bool wantable = wanted.size() <= kSoundPackNameMax;
  const uint64_t size = FileSize(pack);
  if (fseeko(pack, 0, SEEK_SET) != 0) return false;
  char entryName[kSoundPackNameMax + 1];
  for (;;) {
    uint32_t s, fsize;
    if (!ReadLe32(pack, &s)) return false;
    size_t len = 0;
    bool tooLong = false;
    for (;;) {
      const int c = std::fgetc(pack);
      if (c == EOF) return false;
      if (c == 0) break;
      // Names longer than kSoundPackNameMax are read to their NUL but marked tooLong, so they
      // never match and the scan stays in step.
      if (len < kSoundPackNameMax)
        entryName[len++] = static_cast<char>(c);
      else
        tooLong = true;
    }
    entryName[len] = 0;
    if (!ReadLe32(pack, &fsize)) return false;
    const off_t here = ftello(pack);
    if (here < 0) return false;
    const uint64_t pos = static_cast<uint64_t>(here);
    const uint64_t body = static_cast<uint64_t>(fsize) + s;
    // size - min(size, pos) cannot wrap below zero, and body is summed in 64 bits, so two near-4
    // GiB sizes cannot overflow the check.
    if (body > size - std::min(size, pos)) return false;  // the entry runs past the file: the scan ends
    if (wantable && !tooLong && len == wanted.size() && std::memcmp(entryName, wanted.data(), len) == 0) {
      // A matching entry too short to hold a format block fails the lookup; later entries of the
      // same name are not tried.
      if (fsize < kFormatBlockMin) return false;
      entry->SampleSize = s;
      entry->FormatSize = fsize;
      entry->FormatOffset = pos;
      return true;
    }
    if (fseeko(pack, static_cast<off_t>(pos + body), SEEK_SET) != 0) return false;
  }
}

// Fills format and samples with a whole entry; on any failure both come back empty with their
// memory freed by the swap, not just cleared.
bool ReadSoundPackEntry(std::FILE* pack, const std::string& name, std::vector<uint8_t>* format,
                        std::vector<uint8_t>* samples) {
  SoundPackEntry e;
  format->clear();
  samples->clear();
  if (!FindSoundPackEntry(pack, name, &e)) return false;
  const bool read = plat::ReadWithinMemory([&] {
    format->resize(e.FormatSize);
    samples->resize(e.SampleSize);
    return std::fread(format->data(), 1, format->size(), pack) == format->size() &&
           std::fread(samples->data(), 1, samples->size(), pack) == samples->size();
  });
  if (!read) {
    std::vector<uint8_t>().swap(*format);
    std::vector<uint8_t>().swap(*samples);
  }
  return read;
}

std::vector<uint8_t> SoundPackEntryBytes(const std::string& entryName, const std::vector<uint8_t>& format,
                                         const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(4 + entryName.size() + 1 + 4 + format.size() + samples.size());
  PutLe32(out, static_cast<uint32_t>(samples.size()));
  out.insert(out.end(), entryName.begin(), entryName.end());
  out.push_back(0);
  PutLe32(out, static_cast<uint32_t>(format.size()));
  out.insert(out.end(), format.begin(), format.end());
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

void SetSoundPack(const char* name) { SoundEngineState.SoundPackPath = GetExeDir(0) + (name ? name : ""); }

// Appends, so a name already in the pack is added again and lookups keep finding the earlier copy.
void AppendSoundPackEntry(const char* pack, const char* relativeName) {
  if (!pack || !relativeName) return;
  std::vector<uint8_t> format, samples;
  const std::string folder = GetExeDir(0);
  // A WAV that cannot be read still gives its entry, of sizes 0 (one the
  // loaders refuse, for want of a format block).
  const auto path = plat::ResolveNoCase(folder, relativeName);
  if (!path || ReadWaveFile(path->c_str(), &format, &samples) != 0) {
    format.clear();
    samples.clear();
  }
  std::string packPath = folder + pack;
  std::FILE* f = OpenProgramFile(packPath, "ab");
  if (!f) {
    packPath = plat::JoinPath(folder, pack);
    f = plat::OpenFile(packPath, plat::FileKind::kPack, "ab");
  }
  if (!f) return;
  std::string rel = relativeName;
  const size_t cut = plat::SjisLastSeparator(rel);
  // The entry is stored under the file name alone, the part after the last separator found by
  // SjisLastSeparator.
  const std::string entryName = cut == std::string::npos ? rel : rel.substr(cut + 1);
  const std::vector<uint8_t> bytes = SoundPackEntryBytes(entryName, format, samples);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Returns 1 on every path, including a null pack or a subfolder that cannot be resolved.
int BuildSoundPack(const char* pack, const char* folder, int deleteFirst) {
  if (!pack) return 1;
  const std::string exe = GetExeDir(0);
  const std::string sub = folder ? folder : "";
  // Removing the old pack first keeps the new entries from being appended after the old ones; a
  // failed remove is ignored through ec.
  if (deleteFirst) {
    std::error_code ec;
    auto existing = plat::ResolveNoCase(exe, pack);
    std::filesystem::remove(existing ? *existing : exe + pack, ec);
  }
  std::string dir = exe;
  if (!sub.empty()) {
    auto resolved = plat::ResolveNoCase(exe, sub);
    if (!resolved) return 1;
    dir = *resolved;
  }
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string n = e.path().filename().string();
    if (n.size() >= 4 && plat::SjisUpperAscii(n.substr(n.size() - 4)) == ".WAV") found.push_back(n);
  }
  // The directory's own order is arbitrary here; name order keeps builds repeatable.
  std::sort(found.begin(), found.end());
  for (const std::string& n : found) {
    // The relative name is upper-cased with a backslash separator, so each entry's stored name is
    // upper-case too.
    const std::string rel = plat::SjisUpperAscii(sub.empty() ? n : sub + "\\" + n);
    AppendSoundPackEntry(pack, rel.c_str());
  }
  return 1;
}

namespace {

// 8-bit PCM is unsigned with silence at 0x80; wider samples are signed with silence at 0.
uint8_t SilenceByte(const SoundSlot& s) {
  return s.Buffers[0] && plat::AudioBufferFormat(s.Buffers[0]).BitsPerSample == 8 ? 0x80 : 0x00;
}

// Writes bytes (or silence when data is null) into the ring at offset; false
// when the ring cannot be locked (the memory for the write cannot be had).
bool WriteRing(SoundSlot& s, uint32_t offset, const uint8_t* data, uint32_t bytes) {
  if (!s.Buffers[0] || bytes == 0) return true;
  uint8_t *p1, *p2;
  uint32_t n1, n2;
  // The lock may return two regions when the write wraps past the ring's end; n1 bytes go to p1
  // and the rest to p2.
  if (!plat::AudioLock(s.Buffers[0], offset, bytes, &p1, &n1, &p2, &n2)) return false;
  if (data) {
    std::memcpy(p1, data, n1);
    if (p2 && n2) std::memcpy(p2, data + n1, n2);
  } else {
    const uint8_t z = SilenceByte(s);
    std::memset(p1, z, n1);
    if (p2 && n2) std::memset(p2, z, n2);
  }
  plat::AudioUnlock(s.Buffers[0]);
  return true;
}

// Rounds down to whole blocks, capped at the largest multiple of block that fits in 32 bits; e.g.
// 176401 bytes with block 4 give 176400, and block 0 gives 0.
uint32_t WholeBlocks(uint64_t bytes, uint32_t block) {
  if (block == 0) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(bytes - bytes % block, 0xFFFFFFFFu - 0xFFFFFFFFu % block));
}

}  // namespace

namespace duRadid {

int LoadPack(const char* name, int mix) {
  static const char* const kWhere = "duRadid::LoadPack";
  const BoxFileScope file(SoundEngineState.SoundPackPath);
  if (!SoundEngineState.SoundAvailable) return -1;
  if (!MixInRange(kWhere, mix)) return -1;
  if (!name) name = "";
  return LoadWithinMemory(kWhere, [&] {
    const int slot = ClaimSlot(kWhere, name, kMsgNameTooLong);
    if (slot < 0) return -1;
    std::vector<uint8_t> format, samples;
    {
      PackCloser pack{OpenProgramFile(SoundEngineState.SoundPackPath, "rb")};
      if (!pack.f) {
        ErrorBox(kWhere, kMsgNoPack);
        return -1;
      }
      if (!ReadSoundPackEntry(pack.f, name, &format, &samples)) {
        ErrorBox(kWhere, kMsgNoEntry);
        return -1;
      }
    }
    SoundSlot& s = SoundTable[slot];
    if (!MakeBuffers(s, mix, format, samples.data(), static_cast<uint32_t>(samples.size()), kWhere)) return -1;
    s.Loaded = 1;
    s.FromPack = 1;
    s.Stream.DataSize = 0;
    StoreSoundName(s, name);
    return slot;
  });
}

int LoadStream(const char* name, uint32_t loopOffset) {
  static const char* const kWhere = "duRadid::LoadStream";
  const BoxFileScope file(SoundEngineState.SoundPackPath);
  if (!SoundEngineState.SoundAvailable) return -1;
  if (!name) name = "";
  return LoadWithinMemory(kWhere, [&] {
    const int slot = ClaimSlot(kWhere, name, kMsgNameTooLong);
    if (slot < 0) return -1;
    // The stream is built in a local record and moved into the slot only once the buffer exists,
    // so a failed load leaves the slot's stream record untouched.
    StreamRecord st;
    st.PackPath = SoundEngineState.SoundPackPath;
    std::vector<uint8_t> format, first;
    plat::PcmFormat pcm;
    {
      PackCloser pack{OpenProgramFile(st.PackPath, "rb")};
      if (!pack.f) {
        ErrorBox(kWhere, kMsgNoPack);
        return -1;
      }
      SoundPackEntry e;
      if (!FindSoundPackEntry(pack.f, name, &e)) {
        ErrorBox(kWhere, kMsgNoEntry);
        return -1;
      }
      const bool formatRead = plat::ReadWithinMemory([&] {
        format.resize(e.FormatSize);
        return std::fread(format.data(), 1, format.size(), pack.f) == format.size();
      });
      if (!formatRead) {
        ErrorBox(kWhere, kMsgNoEntry);
        return -1;
      }
      pcm = FormatFromBlock(format);
      // Without a byte rate there is no length in seconds and no ring size.
      if (pcm.AvgBytesPerSec == 0 || pcm.BlockAlign == 0) {
        ErrorBox(kWhere, kMsgNoBuffer);
        return -1;
      }
      // Entries under five seconds are loaded whole instead: e.g. 700000 bytes at 176400 bytes per
      // second is 3 seconds. The pack is closed and nulled first so PackCloser does not close it
      // again.
      if (e.SampleSize / pcm.AvgBytesPerSec < 5) {
        std::fclose(pack.f);
        pack.f = nullptr;
        return LoadPack(name, 1);
      }
      // Every chunk, and so every ring offset, stays on whole sample frames.
      const uint32_t block = pcm.BlockAlign;
      // Each half of the ring holds two seconds in whole frames: 16-bit stereo at 44100 Hz gives
      // HalfSize 352800 and a 705600-byte ring, which must not pass kBufferBytesMax.
      st.HalfSize = WholeBlocks(2ull * pcm.AvgBytesPerSec, block);
      const uint64_t ring = 2ull * st.HalfSize;
      if (st.HalfSize == 0 || ring > plat::kBufferBytesMax) {
        ErrorBox(kWhere, kMsgNoBuffer);
        return -1;
      }
      st.BufferSize = static_cast<uint32_t>(ring);
      st.DataSize = WholeBlocks(e.SampleSize, block);
      st.WriteStart = 0;
      st.WriteNext = st.HalfSize;
      st.DataStart = e.FormatOffset + e.FormatSize;
      // A loop point at or past the end would leave nothing to read: it is
      // held to the last half-ring of the data.
      uint32_t offset = WholeBlocks(loopOffset, block);
      // E.g. DataSize 1764000 with HalfSize 352800: a loop offset of 2000000 is moved to 1411200.
      if (offset >= st.DataSize) offset = st.DataSize > st.HalfSize ? st.DataSize - st.HalfSize : 0;
      st.LoopPoint = st.DataStart + offset;
      first.resize(st.HalfSize);
      first.resize(std::fread(first.data(), 1, first.size(), pack.f));
      st.FilePosition = st.DataStart + first.size();
      st.Consumed = st.HalfSize;
      st.WrapMark = kWrapMarkUnset;
      st.LastPlay = 0;
      st.EndCountdown = 0;
    }
    SoundSlot& s = SoundTable[slot];
    s.MixCount = 1;
    s.EchoCounter = -1;
    if (!SoundEngineState.ReloadMode) s.NextBuffer = 0;
    plat::AudioBuffer buf = SoundEngineState.SoundDevice ? plat::AudioCreateBuffer(pcm, st.BufferSize) : nullptr;
    if (!buf) {
      ErrorBox(kWhere, kMsgNoBuffer);
      return -1;
    }
    s.Buffers[0] = buf;
    s.Stream = std::move(st);
    // The first half-ring is written now; the second half is filled by the first Streaming poll,
    // as WriteNext points there and WriteStart 0 is already reached.
    if (!WriteRing(s, 0, first.data(), static_cast<uint32_t>(first.size()))) {
      ReleaseBuffers(s);
      ErrorBox(kWhere, kMsgNoBuffer);
      return -1;
    }
    ApplyOrReadSettings(s, 0);
    s.Loaded = 1;
    s.FromPack = 1;
    StoreSoundName(s, name);
    return slot;
  });
}

// Rewinds a streaming slot's data to its start and refills the first half-ring, padding a short
// read with silence; the play cursor is not moved here. Returns 0 for a slot that does not stream
// or when the pack cannot be reopened or sought.
int ResetStream(int slot) {
  static const char* const kWhere = "duRadid::ResetStream";
  SoundSlot* s = LoadedSlot(slot);
  if (!s || !Streams(*s)) return 0;
  StreamRecord& st = s->Stream;
  std::vector<uint8_t> chunk;
  // Memory that cannot be had fails the reset like a pack that cannot be read.
  if (!plat::ReadWithinMemory([&] {
        chunk.resize(st.HalfSize);
        return true;
      })) {
    ErrorBox(kWhere, kMsgStream);
    return 0;
  }
  {
    PackCloser pack{OpenProgramFile(st.PackPath, "rb")};
    if (!pack.f) {
      ErrorBox(kWhere, kMsgNoPack);
      return 0;
    }
    if (!SeekWithin(pack.f, st.DataStart)) {
      ErrorBox(kWhere, kMsgStream);
      return 0;
    }
    st.WriteStart = 0;
    st.WriteNext = st.HalfSize;
    const size_t got = std::fread(chunk.data(), 1, chunk.size(), pack.f);
    st.FilePosition = st.DataStart + got;
    std::fill(chunk.begin() + static_cast<long>(got), chunk.end(), SilenceByte(*s));
  }
  st.Consumed = st.HalfSize;
  st.WrapMark = kWrapMarkUnset;
  st.LastPlay = 0;
  st.EndCountdown = 0;
  WriteRing(*s, 0, chunk.data(), st.HalfSize);
  return 1;
}

// Polled: for each playing stream, once the cursor has entered the chunk written last, reads the
// next chunk from the pack into the part of the ring just played. Returns 0 at the first error,
// leaving later slots for the next poll, else 1.
int Streaming() {
  static const char* const kWhere = "duRadid::Streaming";
  if (!SoundEngineState.SoundAvailable) return 0;
  std::vector<uint8_t> chunk;
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    SoundSlot& s = SoundTable[slot];
    if (!s.Loaded || !Streams(s)) continue;
    plat::AudioBuffer buf = s.Buffers[0];
    if (!buf || !(plat::AudioGetStatus(buf) & plat::kBufferPlaying)) continue;
    StreamRecord& st = s.Stream;
    const uint32_t p = plat::AudioGetPosition(buf);
    bool refill;
    // With no wrap pending, the chunk is due once the cursor reaches WriteStart, or has wrapped
    // behind LastPlay. After a write that wrapped, WrapMark holds the cursor at that write, and
    // the chunk is due once the cursor is at or past WriteStart and, when the mark lies above
    // WriteStart, still below the mark.
    if (st.WrapMark == kWrapMarkUnset)
      refill = p >= st.WriteStart || p < st.LastPlay;
    else if (st.WrapMark > st.WriteStart)
      refill = st.WriteStart <= p && p < st.WrapMark;
    else
      refill = p >= st.WriteStart;
    if (!refill) continue;
    st.LastPlay = p;
    // End of a non-looping stream: at the refill that sets 2 the last data is written; the next
    // takes it to 1 and writes silence; the one after reaches 0 and stops the slot.
    if (st.EndCountdown > 0) {
      if (--st.EndCountdown == 0) {
        StopObject(slot, -1);
        continue;
      }
    }
    uint32_t n;
    {
      PackCloser pack{OpenProgramFile(st.PackPath, "rb")};
      // A pack that has gone stays gone: the stream stops instead of
      // reporting again at every poll.
      if (!pack.f) {
        StopObject(slot, -1);
        ErrorBox(kWhere, kMsgNoPack);
        return 0;
      }
      if (!SeekWithin(pack.f, st.FilePosition)) {
        StopObject(slot, -1);
        ErrorBox(kWhere, kMsgStream);
        return 0;
      }
      const uint32_t block = plat::AudioBufferFormat(buf).BlockAlign;
      // Chunk size from the bytes left r: the whole tail when under a half-ring, half of it in
      // whole frames when under two, else a half-ring; e.g. HalfSize 352800 and r 400000 give
      // chunks of 200000 and 200000.
      const uint32_t r = st.DataSize - std::min(st.Consumed, st.DataSize);
      if (r < st.HalfSize)
        n = r;
      else if (r < 2 * st.HalfSize)
        n = WholeBlocks(r / 2, block);
      else
        n = st.HalfSize;
      if (!plat::ReadWithinMemory([&] {
            chunk.resize(n);
            return true;
          })) {
        StopObject(slot, -1);
        ErrorBox(kWhere, kMsgStream);
        return 0;
      }
      const size_t got = std::fread(chunk.data(), 1, n, pack.f);
      std::fill(chunk.begin() + static_cast<long>(got), chunk.end(), SilenceByte(s));
      st.FilePosition += got;
    }
    st.Consumed += n;
    // At the data's end reading resumes from LoopPoint, and Consumed restarts at the loop point's
    // offset so r counts from there.
    if (st.Consumed >= st.DataSize) {
      st.FilePosition = st.LoopPoint;
      st.Consumed = static_cast<uint32_t>(st.LoopPoint - st.DataStart);
      if (!s.Looping) st.EndCountdown = 2;
    }
    WriteRing(s, st.WriteNext, st.EndCountdown == 1 ? nullptr : chunk.data(), n);
    const uint32_t oldStart = st.WriteStart;
    // WrapMark is set only when this write wraps, that is when the previous start lies above the
    // new write offset.
    st.WrapMark = oldStart > st.WriteNext ? p : kWrapMarkUnset;
    st.WriteStart = st.WriteNext > st.BufferSize ? st.WriteNext - st.BufferSize : st.WriteNext;
    st.WriteNext += n;
    if (st.WriteNext >= st.BufferSize) st.WriteNext -= st.BufferSize;
  }
  return 1;
}

}  // namespace duRadid
