// Standard MIDI File reader. Tracks are walked with running status; their
// events are merged by tick (stable, so track order breaks ties) and the
// tempo map, gathered from every track, turns ticks into seconds. The events
// are read once into the song's own list, which holds their ticks until the
// tempo map turns them into seconds in place, so a file of millions of
// events costs one list of them (and, with several tracks, the merge).
#include "platform/sound/smf.h"

#include <algorithm>

#include "platform/files.h"

namespace plat {
namespace {

// While a song is read, an event's Seconds holds its tick: a track's ticks
// are sums of at most 2^28 a event, well inside a double's exact integers.
uint64_t TickOf(const MidiEvent& e) { return static_cast<uint64_t>(e.Seconds); }

struct TempoChange {
  uint64_t Tick;
  uint32_t Tempo;  // microseconds per quarter
};

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Variable-length quantity of at most 4 bytes.
bool ReadVlq(const uint8_t* p, size_t size, size_t* at, uint32_t* out) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (*at >= size) return false;
    uint8_t b = p[(*at)++];
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) {
      *out = v;
      return true;
    }
  }
  return false;
}

bool ReadTrack(const uint8_t* p, size_t size, std::vector<MidiEvent>* events, std::vector<TempoChange>* tempos,
               std::vector<uint8_t>* sysex, uint64_t* endTick) {
  size_t at = 0;
  uint64_t tick = 0;
  uint8_t running = 0;
  while (at < size) {
    uint32_t delta;
    if (!ReadVlq(p, size, &at, &delta)) return false;
    tick += delta;
    if (at >= size) return false;
    uint8_t status = p[at];
    if (status & 0x80) {
      ++at;
    } else {
      if (!running) return false;
      status = running;
    }
    if (status < 0xF0) {
      running = status;
      const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (size - at < static_cast<size_t>(dataBytes)) return false;
      MidiEvent e;
      e.Seconds = static_cast<double>(tick);
      e.Status = status;
      e.Data1 = p[at] & 0x7F;
      e.Data2 = dataBytes == 2 ? (p[at + 1] & 0x7F) : 0;
      at += dataBytes;
      events->push_back(e);
    } else if (status == 0xFF) {
      running = 0;
      if (at >= size) return false;
      uint8_t type = p[at++];
      uint32_t len;
      if (!ReadVlq(p, size, &at, &len) || len > size - at) return false;
      if (type == 0x51 && len == 3) {
        TempoChange t{tick, (uint32_t(p[at]) << 16) | (uint32_t(p[at + 1]) << 8) | p[at + 2]};
        if (t.Tempo == 0) t.Tempo = 1;
        tempos->push_back(t);
      }
      at += len;
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t len;
      if (!ReadVlq(p, size, &at, &len) || len > size - at) return false;
      if (status == 0xF0) {
        uint32_t n = len;
        if (n > 0 && p[at + n - 1] == 0xF7) --n;
        MidiEvent e;
        e.Seconds = static_cast<double>(tick);
        e.Status = 0xF0;
        e.SysexOffset = static_cast<uint32_t>(sysex->size());
        e.SysexLength = n;
        sysex->insert(sysex->end(), p + at, p + at + n);
        events->push_back(e);
      }
      at += len;
    } else {
      return false;  // system common/real-time bytes have no place in a file
    }
  }
  *endTick = std::max(*endTick, tick);
  return true;
}

// ReadMidiSong without the guard against running out of memory.
bool ReadSong(const uint8_t* data, size_t size, MidiSong* song) {
  *song = MidiSong{};
  if (!data || size < 14 || Be32(data) != 0x4D546864u) return false;  // "MThd"
  const uint32_t headerLen = Be32(data + 4);
  if (headerLen < 6 || headerLen > size - 8) return false;
  const uint16_t format = Be16(data + 8);
  const uint16_t tracks = Be16(data + 10);
  const uint16_t division = Be16(data + 12);
  if (format > 2 || division == 0) return false;
  double secondsPerTickFixed = 0;  // SMPTE timing: no tempo
  if (division & 0x8000) {
    int fps = -static_cast<int8_t>(division >> 8);
    int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return false;
    secondsPerTickFixed = 1.0 / (fps == 29 ? 29.97 : fps) / perFrame;
  }
  std::vector<MidiEvent>& events = song->Events;
  std::vector<TempoChange> tempos;
  // Every event takes 2 bytes of the file at least: one list of that bound
  // is never outgrown, so it is never copied while it fills.
  events.reserve(size / 2);
  uint64_t endTick = 0;
  size_t at = 8 + headerLen;
  int found = 0;
  while (found < tracks && size - at >= 8) {
    const uint32_t len = Be32(data + at + 4);
    if (len > size - at - 8) return false;
    if (Be32(data + at) == 0x4D54726Bu) {  // "MTrk"
      if (!ReadTrack(data + at + 8, len, &events, &tempos, &song->Sysex, &endTick)) return false;
      ++found;
    }
    at += 8 + static_cast<size_t>(len);
  }
  if (found == 0) return false;
  if (events.capacity() > 2 * events.size()) events.shrink_to_fit();
  const auto byTick = [](const MidiEvent& a, const MidiEvent& b) { return a.Seconds < b.Seconds; };
  // One track (or tracks that follow each other) is in order already.
  if (!std::is_sorted(events.begin(), events.end(), byTick)) std::stable_sort(events.begin(), events.end(), byTick);
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
  // Ticks to seconds through the tempo map (default 120 beats a minute). A
  // tempo change at an event's own tick adds nothing to its time, so taking
  // the changes first at equal ticks gives the times of the merged order.
  double seconds = 0;
  uint64_t lastTick = 0;
  double perTick = secondsPerTickFixed ? secondsPerTickFixed : 500000.0 / 1e6 / division;
  size_t nextTempo = 0;
  const auto passTemposTo = [&](uint64_t tick) {
    for (; nextTempo < tempos.size() && tempos[nextTempo].Tick <= tick; ++nextTempo) {
      seconds += static_cast<double>(tempos[nextTempo].Tick - lastTick) * perTick;
      lastTick = tempos[nextTempo].Tick;
      if (!secondsPerTickFixed) perTick = tempos[nextTempo].Tempo / 1e6 / division;
    }
  };
  for (MidiEvent& e : events) {
    const uint64_t tick = TickOf(e);
    passTemposTo(tick);
    seconds += static_cast<double>(tick - lastTick) * perTick;
    lastTick = tick;
    e.Seconds = seconds;
  }
  passTemposTo(UINT64_MAX);
  song->LengthSeconds = seconds + static_cast<double>(endTick - lastTick) * perTick;
  return true;
}

}  // namespace

bool ReadMidiSong(const uint8_t* data, size_t size, MidiSong* song) {
  if (ReadWithinMemory([&] { return ReadSong(data, size, song); })) return true;
  *song = MidiSong{};
  return false;
}

uint32_t MidiEventCost(const MidiEvent& e) {
  switch (e.Status & 0xF0) {
    case 0x90: return e.Data2 ? 16 : 2;  // and the voices it starts render on
    case 0x80:
    case 0xC0: return 2;
    case 0xF0: return 100 + e.SysexLength / 16;
    default: return 1;
  }
}

size_t DueEventsEnd(const MidiSong& song, size_t next, double until, uint64_t* budget) {
  const size_t first = next;
  while (next < song.Events.size() && song.Events[next].Seconds < until) {
    const uint32_t cost = MidiEventCost(song.Events[next]);
    if (cost > *budget && next != first) break;
    *budget -= std::min<uint64_t>(cost, *budget);
    ++next;
  }
  return next;
}

}  // namespace plat
