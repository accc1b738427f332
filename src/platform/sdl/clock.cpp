// The SDL backend's clock: milliseconds of the steady clock since start, the
// sleep, and the 60-a-second tick that the presents wait for.
#include <chrono>
#include <thread>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point StartTime() {
  static const Clock::time_point start = Clock::now();
  return start;
}

Clock::time_point g_nextTick{};
bool g_tickWaitedThisFrame = false;

}  // namespace

uint32_t TimeMs() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - StartTime()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void WaitForFrameTick() {
  constexpr auto kTick = std::chrono::microseconds(16667);
  g_tickWaitedThisFrame = true;
  const auto now = Clock::now();
  if (g_nextTick.time_since_epoch().count() == 0 || now > g_nextTick + kTick) {
    // First frame, or far behind (a stall): start counting from now.
    g_nextTick = now + kTick;
    return;
  }
  if (now < g_nextTick) std::this_thread::sleep_until(g_nextTick);
  g_nextTick += kTick;
}

void PaceFrame() {
  if (!g_tickWaitedThisFrame) WaitForFrameTick();
  g_tickWaitedThisFrame = false;
}

namespace sdl {
void NoteFramePaced() { g_tickWaitedThisFrame = true; }
}  // namespace sdl

}  // namespace plat
