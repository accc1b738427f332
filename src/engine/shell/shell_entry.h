// The process entry and start-up: WinMain with the single-instance check, the
// game's start-up hook, Shutdown of every service, and the values the shell
// keeps from start-up (AppInstance, CommandLine, ShutdownDone).
#pragma once
#include <cstdint>

// The game's start-up (LoadGameResources); called once by WinMain, which
// stops the program if it was never set (start_hooks.h).
extern int (*GameStartupHook)();

extern intptr_t AppInstance;
extern char CommandLine[256];
extern int32_t ShutdownDone;

// The window title and class of the one window.
inline constexpr const char* kWindowTitle = "VARNOSK";

int WinMain(intptr_t instance, intptr_t previousInstance, const char* commandLine, int showCommand);
int CheckSingleInstance(const char* title);
int Shutdown();

// WinMain's start-up, from the single-instance check to the game's start-up
// and the frame timer's reset. Returns 1 when the loop is to run, 0 when
// WinMain returns at once (a second instance, no window).
int StartUpShell(intptr_t instance, const char* commandLine, int showCommand);

// AppInstance, CommandLine and ShutdownDone back to the start of a run.
void ResetShellEntry();
