// Temporary stand-ins until the sound engine lands; its owner deletes this file.
#include "engine/sound/midi.h"
#include "engine/sound/sound.h"

int InitSound() { return 0; }
void ReleaseSound() {}
int InitMidi() { return 1; }
void PlayMidi(const char*, int) {}
void StopMidi() {}
void CloseMidi() {}
void CancelMidiLoop() {}
void OnMidiNotify() {}
