// The WaitTable (ten numbered deadlines and the busy wait's), the frame
// timer and the busy wait. The shell starts the table (InitWaits in
// engine/shell/services.h).
#pragma once
#include <cstdint>

inline constexpr uint32_t kWaitNotSet = 999999999u;
// Entries 1..10: the wait numbers; entry 11: BusyWait. Entry 0 is unused.
extern uint32_t WaitTable[12];
// The clock's ms at the previous frame: every frame-time reading starts from it.
extern uint32_t LastFrameTime;

// reRazozu: the engine's window, timing and message-box class; in it the members whose error boxes name it.
namespace reRazozu {
int SetWait(int number, unsigned milliseconds);
int InitWait(int number);
}  // namespace reRazozu
int IsWaitOver(int number);
void ResetFrameTimer();
void UpdateFrameTimer();
void BusyWait(unsigned milliseconds);
// Every wait back to "not set" (a new run in the same process).
void ResetWaitTable();
