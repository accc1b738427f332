// Joysticks 0 and 1.
#pragma once

void InitJoysticks();
