// The SDL backend's message boxes and beep: a real modal box, and the line
// on stderr that goes with it.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/system_internal.h"

namespace plat {

namespace internal {
int BackendMessageBox(WindowHandle, std::string_view textUtf8, std::string_view titleUtf8, uint32_t type,
                      std::string_view fileUtf8) {
  std::string text(textUtf8);
  for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
  const std::string title(titleUtf8);
  std::fputs(BoxLogLine(title, text, fileUtf8).c_str(), stderr);
  const bool yesNo = (type & kBoxButtonsMask) == kBoxYesNo;
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "はい"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "いいえ"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerOk, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data;
  SDL_zero(data);
  data.flags = (type & kBoxIconMask) == kBoxIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.window = sdl::MainSdlWindow();
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  // Over an exclusive full-screen window the box may not show: let it go first.
  int answer = yesNo ? kAnswerNo : kAnswerOk;
  if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) answer = yesNo ? kAnswerNo : kAnswerOk;
  return answer;
}
}  // namespace internal

void Beep() {
  // The terminal bell is the one system beep a desktop without sound lets us make.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace plat
