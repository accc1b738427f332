// The MIDI player: one song at a time, looping on the end-of-song notify.
#pragma once

int InitMidi();
void PlayMidi(const char* file, int loop);
void StopMidi();
void CloseMidi();
void CancelMidiLoop();
void OnMidiNotify();
