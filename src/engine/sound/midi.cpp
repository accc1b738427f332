// The MIDI player (see midi.h). Commands go to the platform's sequencer; the
// window procedure hands the end-of-song notify to OnMidiNotify.
#include "engine/sound/midi.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "platform/mci.h"

MidiStateRecord MidiState;

namespace {

constexpr size_t kCommandBytes = 256;

void Send(const char* command, intptr_t window = 0) { plat::MciSendString(command, nullptr, 0, window); }

}  // namespace

int InitMidi() {
  MidiState.MidiOpen = 0;
  MidiState.MidiLoop = 1;
  return 1;
}

void PlayMidi(const char* file, int loop) {
  if (!file) file = "";
  const std::string folder = GetExeDir(0);
  char command[kCommandBytes];
  const int n = std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi", folder.c_str(), file);
  // A path that does not fit the command, or that would end its quotes
  // early, fails the open: nothing is sent for it.
  const bool fits = n > 0 && static_cast<size_t>(n) < sizeof command && folder.find('"') == std::string::npos &&
                    std::strchr(file, '"') == nullptr;
  if (MidiState.MidiOpen == 1) StopMidi();
  if (fits) {
    Send(command);
    Send("seek midi to start");
    Send("play midi notify", SystemState.MainWindow);
  }
  MidiState.MidiOpen = 1;
  MidiState.MidiLoop = loop;
}

void StopMidi() {
  if (MidiState.MidiOpen != 1) return;
  Send("stop midi");
  Send("close midi");
  MidiState.MidiOpen = 0;
}

void CloseMidi() {
  Send("stop midi");
  Send("close midi");
}

void CancelMidiLoop() { MidiState.MidiLoop = 0; }

void OnMidiNotify() {
  if (MidiState.MidiLoop == 1) {
    Send("seek midi to start");
    Send("play midi notify", SystemState.MainWindow);
  } else {
    StopMidi();
  }
}
