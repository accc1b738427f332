// The squad kinds' shot sets, by family: straight (54 sets), aimed (5 sets)
// and the two fans of Zak6L and Zak6R.
#pragma once

#include "game/enemies/aimed_shots.h"
#include "game/enemies/fan_shots.h"
#include "game/enemies/straight_shots.h"
