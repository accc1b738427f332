// The Standard MIDI File reader of the sequencer on any bytes.
#include <cstdint>

#include "platform/sound/smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::MidiSong song;
  if (!plat::ReadMidiSong(data, size, &song)) return 0;
  double last = 0;
  for (const plat::MidiEvent& e : song.Events) {
    if (e.Seconds < last || e.Seconds > song.LengthSeconds) __builtin_trap();
    if (e.Status == 0xF0 && static_cast<uint64_t>(e.SysexOffset) + e.SysexLength > song.Sysex.size()) __builtin_trap();
    last = e.Seconds;
  }
  return 0;
}
