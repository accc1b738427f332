// The engine services that come up once the screen stands, started by the
// shell through zaRizi::Screen's hook: the sound engine with its table, MIDI,
// the WaitTable, the fonts and the joysticks, in that order.
#pragma once

// Points zaRizi::Screen's services hook at StartEngineServices. The shell's
// start-up does it before the game's; code that opens the screen on its own
// (tests, tools) calls it first.
void InstallEngineServices();
// Every service in its order; the end of zaRizi::Screen.
void StartEngineServices();
// Every wait unset, text input ended, Alt keys swallowed again and, in
// full-screen mode, the cursor confined to the screen.
int InitWaits();
