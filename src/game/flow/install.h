// Hands the game to the engine: fills the scene table and the start-up hook,
// and links the bosses' defeat shows to the flow. Called once by the program
// entry (and by the headless runner) before WinMain.
#pragma once

void InstallGame();
// The part of InstallGame that points DefeatLink at ResetWorld and the scene
// changes; for tests that run a defeat show without the engine.
void LinkDefeatShows();
