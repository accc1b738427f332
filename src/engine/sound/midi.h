// The MIDI player: one song at a time from the program's folder, through the
// sequencer's command strings, looping on the end-of-song notify. Owns
// MidiState.
#pragma once

struct MidiStateRecord {
  int MidiOpen = 0;  // a file has been opened under the alias midi
  int MidiLoop = 1;  // replay the sequence at its end
};
extern MidiStateRecord MidiState;

int InitMidi();
void PlayMidi(const char* file, int loop);
void StopMidi();
void CloseMidi();
void CancelMidiLoop();
void OnMidiNotify();
