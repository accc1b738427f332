// Message boxes of the engine: ErrorBox, WarningBox, QuestionBox.
// Texts are given as UTF-8 (as written in the source); they are bounded as
// Shift-JIS bytes internally (255 bytes, never a character cut in two) and
// shown as UTF-8 by the platform (plat::ShowMessageBox; the files that show,
// lay out and draw a box are named at the top of platform/box/box_layout.h).
#pragma once
#include <string>

inline constexpr const char* kErrorBoxTitle = "エラー発生";
inline constexpr const char* kMessageBoxTitle = "メッセージ";

int ErrorBox(const char* where, const char* message, int flag = 0);
void WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int QuestionBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, an ErrorBox names this file (the path as the load opens
// it) on the line that goes with the box, byte for byte; the box text itself
// stays as it is. Each load opens one for the file it was given. Scopes nest:
// the innermost one names.
class BoxFileScope {
 public:
  explicit BoxFileScope(std::string path);
  ~BoxFileScope();
  BoxFileScope(const BoxFileScope&) = delete;
  BoxFileScope& operator=(const BoxFileScope&) = delete;

 private:
  std::string outer_;
};

// The box text in its 256-byte buffer form (Shift-JIS, at most 255 bytes).
std::string BoundBoxText(const std::string& sjis);
