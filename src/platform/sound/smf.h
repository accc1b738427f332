// Standard MIDI File reader: every track merged into one list of channel and
// system-exclusive events on absolute times (tempo map applied).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct MidiEvent {
  double Seconds = 0;  // from the start of the song
  uint8_t Status = 0;  // 0x80..0xEF channel message, 0xF0 system exclusive
  uint8_t Data1 = 0, Data2 = 0;
  uint32_t SysexOffset = 0, SysexLength = 0;  // into MidiSong::Sysex, without F0/F7
};

struct MidiSong {
  std::vector<MidiEvent> Events;  // in time order
  std::vector<uint8_t> Sysex;
  double LengthSeconds = 0;  // time of the last event (end of track included)
};

// Reads a format 0, 1 or 2 file. False on anything malformed (or too big for
// the memory); nothing is read past a chunk or the data.
bool ReadMidiSong(const uint8_t* data, size_t size, MidiSong* song);

// What handing an event to the synthesizer costs it, in units of about a
// microsecond: a note-on starts voices, a system-exclusive message may reset
// the whole synthesizer, most other messages set a value.
uint32_t MidiEventCost(const MidiEvent& event);

// The cost of events the sequencer hands on per second of audio, spread over
// its blocks by their length. A file may put millions of events at one
// instant; those over a block's budget wait for the next blocks (late, not
// lost), so the synthesizer keeps well within real time and the mixer gets
// every block in time.
inline constexpr uint64_t kMidiCostPerSecond = 300000;

// From `next`, the end of the run of events due before `until` that the
// budget pays for; their cost is taken from *budget. The first due event
// always goes, so that one costly event cannot stall the song.
size_t DueEventsEnd(const MidiSong& song, size_t next, double until, uint64_t* budget);

}  // namespace plat
