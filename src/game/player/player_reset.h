// The player's part of the world reset and of the new-game reset.
#pragma once

// Parks every shot, blast, fragment, marker and missile, the lock sight and the
// power item (keeping its side streams and spawn count).
void ResetPlayerWeapons();
// The death burst's idle state, also restored when the respawn blink ends.
void ResetDeathBurst();
// A new game clears the power item entirely, side streams included.
void ResetPowerItemForNewGame();
// Every player record back to its state at process start (all zero).
void ResetPlayerRecords();
