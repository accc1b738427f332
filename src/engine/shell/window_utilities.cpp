/*
 * Confines the cursor to the window or the full screen, positions it relative to the window's
 * origin, and checks the desktop colour depth in windowed mode. That check warns, offers full
 * screen and may shut the engine down.
 */
#include "engine/shell/window_utilities.h"

#include <string>

#include "engine/draw/screen.h"
#include "engine/shell/shell_entry.h"
#include "engine/shell/window_proc.h"
#include "engine/system/boxes.h"
#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "platform/system.h"

namespace {

// Falls back to the desktop size while the screen has no size yet.
int ScreenW() { return ScreenState.width > 0 ? ScreenState.width : plat::ScreenWidth(); }
int ScreenH() { return ScreenState.height > 0 ? ScreenState.height : plat::ScreenHeight(); }

}  // namespace

const char* GetCommandLineCopy() { return CommandLine; }

// CursorClipped is set even when the platform call fails; only the return value tells.
int ClipCursorTo(int left, int top, int right, int bottom) {
  const bool ok = plat::ClipCursor(left, top, right, bottom);
  SystemState.CursorClipped = 1;
  return ok ? 1 : 0;
}

void ClipCursorToWindow() {
  if (SystemState.FullScreen == 1) {
    ClipCursorTo(0, 0, ScreenW(), ScreenH());
  } else {
    // Windowed mode confines the cursor to a rectangle of the screen's size from the window's
    // origin.
    ClipCursorTo(WindowOrigin.x, WindowOrigin.y, WindowOrigin.x + ScreenW(), WindowOrigin.y + ScreenH());
  }
}

int UnclipCursor() {
  const bool ok = plat::ReleaseCursorClip();
  SystemState.CursorClipped = 0;
  return ok ? 1 : 0;
}

void ReleaseCursorClip() { UnclipCursor(); }

int IsCursorClipped() { return SystemState.CursorClipped; }

// x and y are relative to the window; the origin turns them into screen coordinates.
void SetCursorPosInWindow(int x, int y) { plat::SetCursorPos(x + WindowOrigin.x, y + WindowOrigin.y); }

int IsWindowed() { return SystemState.FullScreen == 0 ? 1 : 0; }

int CheckWindowedColourDepth(const char* valueFileName) {
  return CheckWindowedColourDepthFor(ScreenState.bitsPerPixel, valueFileName);
}

int CheckWindowedColourDepthFor(int requestedBits, const char* valueFileName) {
  static const char* const kColourNames[4] = {"16", "256", "65536", "1670万"};
  // k picks the colour name for the requested depth, and the warning shows the name one step below
  // it along with the requested one. For example, 8 bits gives k 1 and entries 0 and 1. Depths
  // other than 8, 16, 24 and 32 pass unchecked.
  int k = 0;
  if (requestedBits == 8)
    k = 1;
  else if (requestedBits == 16)
    k = 2;
  else if (requestedBits == 24 || requestedBits == 32)
    k = 3;
  if (k == 0) return 1;
  // Full screen, or a desktop at least as deep as requested, passes.
  if (IsWindowed() == 0 || GetDesktopBitsPerPixel() >= requestedBits) return 1;
  WarningBox("%s画面が%s色以下に設定されています。\n正しく動作させるには、%s色以上に設定するか、%s",
             "　ウィンドウ状態で実行しようとしていますが、", kColourNames[k - 1], kColourNames[k],
             "フルスクリーンで実行させて下さい。");
  const std::string name = valueFileName ? valueFileName : "";
  // With no value file name, the warning is followed by Shutdown and 0.
  if (name.empty()) {
    Shutdown();
    return 0;
  }
  // "*" switches for this run only; any other name also saves 1 to its value file.
  const bool star = name == "*";
  if (QuestionBox("%s", star ? "フルスクリーンに切り換えますか？" : "フルスクリーンに設定し直しますか？") == 1) {
    if (!star) SaveValueFile(name.c_str(), 1);
    // Returning 1 with FullScreen set lets the caller go on in full-screen mode.
    SystemState.FullScreen = 1;
    return 1;
  }
  Shutdown();
  return 0;
}
