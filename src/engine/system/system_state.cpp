/*
 * Defines the single SystemState record and resets it to its member defaults.
 */
#include "engine/system/system_state.h"

SystemStateRecord SystemState;

void ResetSystemState() { SystemState = SystemStateRecord{}; }
