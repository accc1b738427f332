// The engine modules the game's flow calls into.
#pragma once

#include "engine/draw/blit.h"
#include "engine/draw/gdi_draw.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/sound/midi.h"
#include "engine/sound/sound.h"
#include "engine/system/waits.h"
