// Puts every record of the game back to its state at process start (all zero),
// for tools and tests that run the program several times in one process.
#pragma once

void ResetGameRecords();
