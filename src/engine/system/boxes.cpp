#include "engine/system/boxes.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/system/system_state.h"
#include "engine/system/waits.h"
#include "platform/sjis.h"
#include "platform/system.h"

namespace {

constexpr size_t kTextBytes = 255;  // the 256-byte buffer less its terminator

std::string FormatUtf8(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

// The formatted text with its line end, bounded so that the line end always
// fits: the text is cut before it, never through a double-byte character.
std::string WithLineEnd(const std::string& sjis) {
  std::string text = sjis.substr(0, plat::SjisFitLength(sjis, kTextBytes - 2));
  return text + "\r\n";
}

std::string g_boxFile;  // the path as opened; "" when no load is running

int ShowBox(const std::string& sjisText, const char* title, uint32_t type, const std::string& file = {}) {
  const std::string utf8 = plat::SjisToUtf8(sjisText);
  // The path goes out as the bytes it was opened by: its folder is the file
  // system's own (UTF-8), not Shift-JIS.
  return plat::ShowMessageBox(static_cast<plat::WindowHandle>(SystemState.MainWindow), utf8, title, type, file);
}

int GeneralBox(const std::string& sjisText, uint32_t type) {
  if (SystemState.CursorShown == 0) {
    plat::ShowCursor(true);
    SystemState.CursorShown = 1;
  }
  SystemState.MessageBoxUp = 1;
  const int answer = ShowBox(sjisText, kMessageBoxTitle, type);
  SystemState.MessageBoxUp = 0;
  // The time the box stood open is not a frame's time.
  ResetFrameTimer();
  return answer;
}

}  // namespace

BoxFileScope::BoxFileScope(std::string path) : outer_(std::move(g_boxFile)) { g_boxFile = std::move(path); }
BoxFileScope::~BoxFileScope() { g_boxFile = std::move(outer_); }

std::string BoundBoxText(const std::string& sjis) { return sjis.substr(0, plat::SjisFitLength(sjis, kTextBytes)); }

int ErrorBox(const char* where, const char* message, int) {
  const std::string sjis = plat::Utf8ToSjis(where ? where : "") + " : " + plat::Utf8ToSjis(message ? message : "");
  // The system's default beep, ErrorBeep's, made here straight on the platform:
  // the boxes sit under the sound engine, which reports through them.
  plat::Beep();
  ShowBox(BoundBoxText(sjis), kErrorBoxTitle, plat::kBoxSystemModal | plat::kBoxIconWarning, g_boxFile);
  return 0;
}

void WarningBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatUtf8(format, args);
  va_end(args);
  GeneralBox(WithLineEnd(plat::Utf8ToSjis(text)), plat::kBoxSystemModal | plat::kBoxIconWarning);
}

int QuestionBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatUtf8(format, args);
  va_end(args);
  return GeneralBox(WithLineEnd(plat::Utf8ToSjis(text)), plat::kBoxYesNo | plat::kBoxIconQuestion) == plat::kAnswerYes
             ? 1
             : 0;
}
