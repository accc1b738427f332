// Standard MIDI File reader: every track merged into one list of channel and
// system-exclusive events on absolute times (tempo map applied).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct MidiEvent {
  double Seconds = 0;      // from the start of the song
  uint8_t Status = 0;      // 0x80..0xEF channel message, 0xF0 system exclusive
  uint8_t Data1 = 0, Data2 = 0;
  uint32_t SysexOffset = 0, SysexLength = 0;  // into MidiSong::Sysex, without F0/F7
};

struct MidiSong {
  std::vector<MidiEvent> Events;  // in time order
  std::vector<uint8_t> Sysex;
  double LengthSeconds = 0;       // time of the last event (end of track included)
};

// Reads a format 0, 1 or 2 file. False on anything malformed (or too big for
// the memory); nothing is read past a chunk or the data.
bool ReadMidiSong(const uint8_t* data, size_t size, MidiSong* song);

// The most events the sequencer hands to the synthesizer in one audio block.
// A file may put millions of notes at one instant; the ones over the budget
// wait for the next blocks, so the mixer always gets its block in time.
inline constexpr size_t kMaxEventsPerBlock = 1024;

// From `next`, the end of the run of events due before `until`, holding at
// most `budget` of them.
size_t DueEventsEnd(const MidiSong& song, size_t next, double until, size_t budget);

}  // namespace plat
