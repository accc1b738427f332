// Message boxes of the engine: ErrorBox, WarningBox, QuestionBox.
// Texts are given as UTF-8 (as written in the source); they are bounded as
// Shift-JIS bytes internally and shown as UTF-8 by the platform.
#pragma once

int ErrorBox(const char* where, const char* message, int flag = 0);
void WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int QuestionBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
