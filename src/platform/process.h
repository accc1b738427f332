// The start of the game's process, before anything opens a file: the
// standard descriptors and SIGPIPE, and the helper process that a message
// box runs in (the SDL backend shows each box in a process of its own).
#pragma once

namespace plat {

// Opens fds 0, 1 and 2 on /dev/null where they are closed, so that no file
// the game opens later takes their place, and ignores SIGPIPE, so that a
// closed or broken stderr never ends the game. In a process started to show
// a message box, shows it and exits without returning.
void StartProcess(int argc, char** argv);

}  // namespace plat
