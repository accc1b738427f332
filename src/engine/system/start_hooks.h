// The hooks and links a program sets at start-up (the shell's services hook,
// the game's start-up and scenes, its pause flags, the bosses' defeat links)
// are called through here: one left unset is a fault of that program's
// start-up, so it stops the program where it is called, naming the hook,
// rather than leave out the step it stands for without a word.
#pragma once

#include <utility>

// Says on stderr which hook was called unset, then aborts. index >= 0 names
// an entry of a table of hooks.
[[noreturn]] void MissingStartHook(const char* name, int index = -1);

template <typename R, typename... Params, typename... Args>
R CallStartHook(R (*hook)(Params...), const char* name, Args&&... args) {
  if (hook == nullptr) MissingStartHook(name);
  return hook(std::forward<Args>(args)...);
}

// A link to data the program owns, set at start-up: the pointer, or the stop.
template <typename T>
T& StartLink(T* link, const char* name) {
  if (link == nullptr) MissingStartHook(name);
  return *link;
}
