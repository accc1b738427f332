// System utilities of the engine shell (program folder, cursor, IME, queries).
#pragma once
#include <string>

// The program's folder with a trailing separator ('/').
std::string GetExeDir(int reroot = 0);
// The desktop's colour depth in bits per pixel.
int GetDesktopBitsPerPixel();
