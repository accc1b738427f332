// The MIDI player (see midi.h). Commands go to the platform's sequencer; the
// window procedure hands the end-of-song notify to OnMidiNotify.
#include "engine/sound/midi.h"

#include <string>

#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "platform/mci.h"

MidiStateRecord MidiState;

namespace {

void Send(const char* command, intptr_t window = 0) { plat::MciSendString(command, nullptr, 0, window); }

}  // namespace

int InitMidi() {
  MidiState.MidiOpen = 0;
  MidiState.MidiLoop = 1;
  return 1;
}

void PlayMidi(const char* file, int loop) {
  if (!file) file = "";
  // The command is built to its full length, whatever the folder's depth; the
  // sequencer takes the name up to the command's last quote, so quotes within
  // the folder or the name are part of it.
  const std::string command = "open \"" + GetExeDir(0) + file + "\" type sequencer alias midi";
  if (MidiState.MidiOpen == 1) StopMidi();
  Send(command.c_str());
  Send("seek midi to start");
  Send("play midi notify", SystemState.MainWindow);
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
