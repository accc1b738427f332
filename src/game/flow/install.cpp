#include "game/flow/install.h"

#include "engine/system/frame_loop.h"

// Filled in as the scenes are built.
void InstallGame() {}
