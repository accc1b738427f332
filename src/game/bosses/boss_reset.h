// The bosses' part of the world reset: parks every boss emitter, defeat
// explosion and entry picture, and each boss's record back at the park with
// its starting hit points.
#pragma once

void ResetBossTables();
void ResetBossStates();

// The families' part of a stage's start (ResetWorld's, and the family tests'):
// every boss record and table, every enemy table, the weapons' records and the
// stage's play fields, InputLock cleared. The enemies' tables deal their start
// cells before the bosses'.
void ResetFamiliesForStage();
