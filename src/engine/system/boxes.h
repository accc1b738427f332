// Message boxes of the engine: ErrorBox, WarningBox, QuestionBox.
// Texts are given as UTF-8 (as written in the source); they are bounded as
// Shift-JIS bytes internally (255 bytes, never a character cut in two) and
// shown as UTF-8 by the platform.
#pragma once
#include <string>

inline constexpr const char* kErrorBoxTitle = "エラー発生";
inline constexpr const char* kMessageBoxTitle = "メッセージ";

int ErrorBox(const char* where, const char* message, int flag = 0);
void WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int QuestionBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The box text in its 256-byte buffer form (Shift-JIS, at most 255 bytes).
std::string BoundBoxText(const std::string& sjis);
