// The headless runner's command line:
//   varnosk-sim --frames N [--dt-ms MS] [--seed S] [--key FRAME:KEY:down|up]...
//               [--state FILE.json] [--frame FRAME:FILE.bmp]... [--trace FILE]
//               [--audio FILE.wav] [--reached-rows FILE] [--answer-continue] [@ARGS-FILE]...
//   varnosk-sim --help | -h
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct KeyEvent {
  int frame = 0;  // the frame before which the event is delivered (from 1)
  int key = 0;    // virtual-key code
  bool down = true;
};

struct FrameDump {
  int frame = 0;
  std::string path;
};

struct Options {
  int frames = 0;
  double dtMs = 1000.0 / 60.0;
  std::optional<uint32_t> seed;
  std::vector<KeyEvent> keys;
  std::string statePath;
  std::vector<FrameDump> frameDumps;
  std::string tracePath;        // one trace line per frame (trace.h)
  std::string audioPath;        // the mixed sound and music of the run as a WAV file in the output format
  std::string reachedRowsPath;  // the weapon rows the run reaches, with their counts (weapon_rows.h)
  bool answerContinue = false;  // Y held while the continue prompt waits, released after
  bool help = false;            // --help or -h: print the usage, run nothing
};

// A key name (RETURN, ESCAPE, SPACE, F1..F12, LEFT, RIGHT, UP, DOWN, SHIFT,
// CONTROL, A..Z, 0..9; any case) or a decimal virtual-key code 0..255; -1 when
// it is neither.
int ParseKeyName(std::string_view name);

// The arguments of an @ARGS-FILE: one argument per line, leading and trailing
// blanks dropped, empty lines and lines starting with '#' skipped.
std::vector<std::string> ArgumentsFromText(std::string_view text);

// Fills options from argv (an "@FILE" argument stands for the arguments in
// FILE); on a bad argument (an unknown option, a missing or bad value, an
// event past --frames, a second output to standard output "-", an option of
// one value given twice other than after an argument file's) returns false
// with a message.
bool ParseArguments(const std::vector<std::string>& args, Options* options, std::string* error);

std::string Usage();

}  // namespace sim
