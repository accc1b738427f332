#include "engine/system/system_state.h"

SystemStateRecord SystemState;
