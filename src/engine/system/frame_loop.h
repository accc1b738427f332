// The process entry and the frame loop: scene table, start-up hook, Shutdown.
#pragma once

using SceneFunction = void (*)();

// Entries 0..11 are scenes 1..12; the game fills them before WinMain runs.
extern SceneFunction SceneTable[12];
// The game's start-up (LoadGameResources); called once by WinMain.
extern int (*GameStartupHook)();

int Shutdown();
