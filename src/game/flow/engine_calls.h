// The engine calls the game makes, gathered in one place while the engine's own
// headers fill in.
#pragma once

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/sound/midi.h"
#include "engine/sound/sound.h"
#include "engine/system/waits.h"

namespace duRadid {
int LoadObject(const char* name, int mix);
}
void PlayObject(int slot, int channel);
void DrawDebugText(int x, int y, const char* text);
