// Standard MIDI File reader. Tracks are walked with running status; their
// events are merged by tick (stable, so track order breaks ties) and the
// tempo map, gathered from every track, turns ticks into seconds.
#include "platform/smf.h"

#include <algorithm>

#include "platform/files.h"

namespace plat {
namespace {

// An event before the tempo map is applied: its absolute tick, plus either a channel or sysex
// message or a tempo change, which never reaches MidiSong::Events.
struct TickEvent {
  uint64_t Tick;
  MidiEvent Event;
  uint32_t Tempo;  // microseconds per quarter for tempo changes; 0 otherwise
  bool IsTempo;
};

uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Variable-length quantity of at most 4 bytes.
bool ReadVlq(const uint8_t* p, size_t size, size_t* at, uint32_t* out) {
  uint32_t v = 0;
  // Reads seven bits per byte, with the high bit meaning more bytes follow; a fifth byte or data
  // that ends mid-quantity is rejected. Example: 0x81 0x00 gives 128.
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

// Appends this track's events with absolute ticks to the shared list and its sysex bodies to the
// shared buffer; endTick keeps the largest final tick over all tracks.
bool ReadTrack(const uint8_t* p, size_t size, std::vector<TickEvent>* events, std::vector<uint8_t>* sysex,
               uint64_t* endTick) {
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
      // Running status: a data byte reuses the last channel status and is not consumed, because it
      // is the first data byte. With no status set, the track is malformed.
      if (!running) return false;
      status = running;
    }
    if (status < 0xF0) {
      running = status;
      // Program change (0xC_) and channel pressure (0xD_) carry one data byte; the others carry
      // two.
      const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (size - at < static_cast<size_t>(dataBytes)) return false;
      TickEvent e{tick, {}, 0, false};
      e.Event.Status = status;
      e.Event.Data1 = p[at] & 0x7F;
      e.Event.Data2 = dataBytes == 2 ? (p[at + 1] & 0x7F) : 0;
      at += dataBytes;
      events->push_back(e);
    } else if (status == 0xFF) {
      running = 0;
      if (at >= size) return false;
      uint8_t type = p[at++];
      uint32_t len;
      if (!ReadVlq(p, size, &at, &len) || len > size - at) return false;
      if (type == 0x51 && len == 3) {
        TickEvent e{tick, {}, (uint32_t(p[at]) << 16) | (uint32_t(p[at + 1]) << 8) | p[at + 2], true};
        // Raised to 1 so that a tempo change can never make a tick last zero seconds.
        if (e.Tempo == 0) e.Tempo = 1;
        events->push_back(e);
      }
      at += len;
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t len;
      if (!ReadVlq(p, size, &at, &len) || len > size - at) return false;
      if (status == 0xF0) {
        uint32_t n = len;
        // Only F0 messages are stored, without their trailing F7; F7 escape packets are skipped.
        if (n > 0 && p[at + n - 1] == 0xF7) --n;
        TickEvent e{tick, {}, 0, false};
        e.Event.Status = 0xF0;
        e.Event.SysexOffset = static_cast<uint32_t>(sysex->size());
        e.Event.SysexLength = n;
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
    // The high byte is negative frames per second and the low byte is ticks per frame. Example:
    // 0xE728 gives 25 fps and 40 ticks, so 1 ms per tick; 29 stands for 29.97.
    int fps = -static_cast<int8_t>(division >> 8);
    int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return false;
    secondsPerTickFixed = 1.0 / (fps == 29 ? 29.97 : fps) / perFrame;
  }
  std::vector<TickEvent> events;
  uint64_t endTick = 0;
  size_t at = 8 + headerLen;
  int found = 0;
  // Chunks other than MTrk are skipped by their length. The walk stops after the header's track
  // count or when fewer than 8 bytes remain.
  while (found < tracks && size - at >= 8) {
    const uint32_t len = Be32(data + at + 4);
    if (len > size - at - 8) return false;
    if (Be32(data + at) == 0x4D54726Bu) {  // "MTrk"
      if (!ReadTrack(data + at + 8, len, &events, &song->Sysex, &endTick)) return false;
      ++found;
    }
    at += 8 + static_cast<size_t>(len);
  }
  if (found == 0) return false;
  std::stable_sort(events.begin(), events.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.Tick < b.Tick; });
  // Ticks to seconds through the tempo map (default 120 beats a minute).
  double seconds = 0;
  uint64_t lastTick = 0;
  // The default is 500000 microseconds per quarter; with division 480 that is about 1.04 ms per
  // tick.
  double perTick = secondsPerTickFixed ? secondsPerTickFixed : 500000.0 / 1e6 / division;
  song->Events.reserve(events.size());
  for (const TickEvent& e : events) {
    // Each gap is priced at the tempo in force before the event, so a tempo change affects only
    // the ticks after it. Under SMPTE timing, tempo events are ignored.
    seconds += static_cast<double>(e.Tick - lastTick) * perTick;
    lastTick = e.Tick;
    if (e.IsTempo) {
      if (!secondsPerTickFixed) perTick = e.Tempo / 1e6 / division;
      continue;
    }
    MidiEvent m = e.Event;
    m.Seconds = seconds;
    song->Events.push_back(m);
  }
  // The length runs to the latest end of track, which may come after the last event.
  song->LengthSeconds = seconds + static_cast<double>(endTick - lastTick) * perTick;
  return true;
}

}  // namespace

bool ReadMidiSong(const uint8_t* data, size_t size, MidiSong* song) {
  if (ReadWithinMemory([&] { return ReadSong(data, size, song); })) return true;
  *song = MidiSong{};
  return false;
}

// A rough cost for the per-block budget. A sounding note-on costs most, and a velocity-0 note-on
// costs as little as a note-off. Sysex costs 100 plus one per 16 bytes, so a 64-byte message costs
// 104.
uint32_t MidiEventCost(const MidiEvent& e) {
  switch (e.Status & 0xF0) {
    case 0x90: return e.Data2 ? 16 : 2;  // and the voices it starts render on
    case 0x80:
    case 0xC0: return 2;
    case 0xF0: return 100 + e.SysexLength / 16;
    default: return 1;
  }
}

// Takes due events while the budget lasts, but always at least the first, so an event dearer than
// a whole block still plays. Example: with budget 20 and two note-ons due, the second costs 16
// against the 4 left and waits.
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
