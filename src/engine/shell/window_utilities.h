// System utilities that work on the window and the screen: the command-line
// copy, cursor confinement and position, and the windowed-mode colour check
// (which may shut the engine down).
#pragma once

const char* GetCommandLineCopy();
int ClipCursorTo(int left, int top, int right, int bottom);
void ClipCursorToWindow();
int UnclipCursor();
void ReleaseCursorClip();
int IsCursorClipped();
void SetCursorPosInWindow(int x, int y);
int IsWindowed();
int CheckWindowedColourDepth(const char* valueFileName);
// The check with the requested depth given (CheckWindowedColourDepth takes
// it from the screen).
int CheckWindowedColourDepthFor(int requestedBits, const char* valueFileName);
