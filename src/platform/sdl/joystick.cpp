// The SDL backend's joysticks: the first two SDL joysticks, opened when first
// read and again after they were unplugged, axes in 0..65535.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace plat {
namespace {
SDL_Joystick* g_joysticks[2] = {nullptr, nullptr};
}  // namespace

namespace sdl {
void CloseJoysticks() {
  for (SDL_Joystick*& j : g_joysticks) {
    if (j) SDL_JoystickClose(j);
    j = nullptr;
  }
}
}  // namespace sdl

void JoystickConfigChanged() { sdl::CloseJoysticks(); }

bool ReadJoystick(int index, JoystickReading* out) {
  if (index < 0 || index > 1 || !sdl::VideoUp()) return false;
  SDL_Joystick*& j = g_joysticks[index];
  SDL_JoystickUpdate();
  if (j != nullptr && !SDL_JoystickGetAttached(j)) {
    SDL_JoystickClose(j);
    j = nullptr;
  }
  if (j == nullptr) {
    if (index >= SDL_NumJoysticks()) return false;
    j = SDL_JoystickOpen(index);
    if (j == nullptr) return false;
  }
  auto axis = [&](int a) -> uint32_t {
    if (a >= SDL_JoystickNumAxes(j)) return 32767;
    return static_cast<uint32_t>(static_cast<int>(SDL_JoystickGetAxis(j, a)) + 32768);
  };
  out->x = axis(0);
  out->y = axis(1);
  out->buttons = 0;
  const int n = SDL_JoystickNumButtons(j);
  for (int b = 0; b < n && b < 32; ++b)
    if (SDL_JoystickGetButton(j, b)) out->buttons |= 1u << b;
  return true;
}

}  // namespace plat
