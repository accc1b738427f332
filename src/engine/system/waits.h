// The WaitTable and the frame timer.
#pragma once

int InitWaits();
void ResetFrameTimer();
