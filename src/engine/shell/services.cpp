/*
 * Points the screen's services hook at the service start-up and brings the sound, MIDI, waits,
 * fonts and joysticks up in order. InitWaits clears every wait and puts text input, the Alt-key
 * mode and the cursor back to their start.
 */
#include "engine/shell/services.h"

#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/shell/joystick.h"
#include "engine/shell/window_proc.h"
#include "engine/shell/window_utilities.h"
#include "engine/sound/midi.h"
#include "engine/sound/sound.h"
#include "engine/system/system_state.h"
#include "engine/system/waits.h"

void InstallEngineServices() { ScreenServicesHook = StartEngineServices; }

void StartEngineServices() {
  InitSound();
  ResetSoundTable();
  InitMidi();
  InitWaits();
  InitFonts();
  InitJoysticks();
}

int InitWaits() {
  for (uint32_t& w : WaitTable) w = kWaitNotSet;
  EndTextInput();
  SetAltKeyMode(0);
  // Windowed mode leaves the cursor free.
  if (SystemState.FullScreen == 1) ClipCursorToWindow();
  return 1;
}
