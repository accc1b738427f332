#include "engine/system/waits.h"

#include "engine/system/boxes.h"
#include "engine/system/system_state.h"
#include "platform/system.h"

uint32_t WaitTable[12] = {kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet,
                          kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet, kWaitNotSet};
uint32_t LastFrameTime = plat::TimeMs();

namespace {
constexpr int kBusyWaitEntry = 11;
bool IsWaitNumber(int number) { return number >= 1 && number <= 10; }

// A deadline is reached once the clock has run to it, judged by the signed
// difference so that it stays right when the 32-bit clock wraps.
bool Reached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }
}  // namespace

namespace reRazozu {

int SetWait(int number, unsigned milliseconds) {
  if (!IsWaitNumber(number)) return ErrorBox("reRazozu::SetWait", "ウェイトNoが範囲外です", 0);
  WaitTable[number] = plat::TimeMs() + milliseconds;
  return 1;
}

int InitWait(int number) {
  if (!IsWaitNumber(number)) return ErrorBox("reRazozu::InitWait", "ウェイトNoが範囲外です", 0);
  WaitTable[number] = kWaitNotSet;
  return 1;
}

}  // namespace reRazozu

int IsWaitOver(int number) {
  // Out-of-range numbers read as a wait that is not set.
  if (!IsWaitNumber(number)) return 0;
  if (WaitTable[number] == kWaitNotSet) return 0;
  return Reached(plat::TimeMs(), WaitTable[number]) ? 1 : 0;
}

void ResetFrameTimer() {
  SystemState.FrameDelta = 0.0f;
  LastFrameTime = plat::TimeMs();
}

void UpdateFrameTimer() {
  const uint32_t elapsed = plat::TimeMs() - LastFrameTime;
  SystemState.FrameDelta = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  LastFrameTime = plat::TimeMs();
}

void BusyWait(unsigned milliseconds) {
  WaitTable[kBusyWaitEntry] = plat::TimeMs() + milliseconds;
  // "Above the deadline": one millisecond past it.
  while (!Reached(plat::TimeMs(), WaitTable[kBusyWaitEntry] + 1)) plat::SleepMs(1);
  ResetFrameTimer();
}

void ResetWaitTable() {
  for (uint32_t& w : WaitTable) w = kWaitNotSet;
}
