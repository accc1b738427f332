// varnosk-sim: runs the game headless from a script of keys and writes its
// state and chosen frames.
#include <cstdio>
#include <string>
#include <vector>

#include "output_place.h"
#include "output_temporaries.h"
#include "runner.h"
#include "sim_options.h"

int main(int argc, char** argv) {
  // Closed standard descriptors are filled with /dev/null first, so no output opened later takes
  // number 0, 1 or 2.
  sim::GuardStandardDescriptors();
  sim::InstallOutputSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  sim::Options options;
  std::string error;
  if (!sim::ParseArguments(args, &options, &error)) {
    std::fprintf(stderr, "varnosk-sim: %s\nTry 'varnosk-sim --help' for more information.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(sim::Usage().c_str(), stdout);
    return 0;
  }
  const sim::RunReport report = sim::RunSimulation(options);
  for (const std::string& error : report.errors) std::fprintf(stderr, "varnosk-sim: %s\n", error.c_str());
  if (report.stalled) std::fprintf(stderr, "varnosk-sim: stalled after %d frames\n", report.framesRun);
  // Exits 2 for bad arguments or a refused run, 1 for any other reported error, and 0 otherwise; a
  // stall alone doesn't change the status.
  if (report.refused) return 2;
  return report.errors.empty() ? 0 : 1;
}
