// Hands the game to the engine: fills the scene table and the start-up hook.
// Called once by the program entry (and by the headless runner) before WinMain.
#pragma once

void InstallGame();
