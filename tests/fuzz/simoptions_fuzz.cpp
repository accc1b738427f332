// The runner's option parser on any argument list (NUL-separated words): it
// refuses with a message or gives options within their ranges.
#include <cstdint>
#include <string>
#include <vector>

#include <cmath>

#include "platform/keys.h"
#include "tools/sim/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;  // the words after the program name
  std::string word;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (!word.empty()) args.push_back(word);
  sim::Options options;
  std::string error;
  if (!args.empty()) {
    const int key = sim::ParseKeyName(args.back());
    if (key < -1 || key >= plat::kKeyCount) __builtin_trap();
  }
  if (!sim::ParseArguments(args, &options, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (options.frames < 0 || !std::isfinite(options.dtMs) || options.dtMs < 0) __builtin_trap();
  for (const sim::KeyEvent& k : options.keys)
    if (k.key < 0 || k.key >= plat::kKeyCount || k.frame < 1) __builtin_trap();
  for (const sim::FrameDump& d : options.frameDumps)
    if (d.frame < 1 || d.path.empty()) __builtin_trap();
  return 0;
}
