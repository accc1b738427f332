// System utilities that need no window: program folder (re-rooted into a
// data folder), value files, the input method switch, date and time,
// version, disk and memory, desktop depth. The ones that work on the window
// and the screen are the shell's (engine/shell/window_utilities.h).
#pragma once
#include <string>

extern int ImeEnabled;

// The program's folder with a trailing separator ('/'); with reroot 1 and a
// DataFolder, the program folder's own name under DataFolder.
std::string GetExeDir(int reroot = 0);
void LoadDataFolder(const char* fileName);
void SaveValueFile(const char* fileName, int value);
int LoadValueFile(const char* fileName);
void SetImeEnabled(int flag);
// weekday: a caller's buffer of at least 3 bytes, gets the Shift-JIS day name.
void GetDate(int* year, int* month, int* day, char* weekday);
void GetTimeOfDay(int* hour, int* minute, int* second);
int GetWindowsVersion();
int WindowsVersionCode(int family, int major, int minor);  // family: plat::OsFamily
int GetDiskFree(char driveLetter);
int GetFreeMemory();
int GetDesktopBitsPerPixel();
// The input-method switch back to off (a new run in the same process).
void ResetUtilitiesState();
