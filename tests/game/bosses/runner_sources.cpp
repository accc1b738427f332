// The boss picture tests run the program through the headless runner's own code.
#include "tools/sim/runner.cpp"
#include "tools/sim/sim_options.cpp"
#include "tools/sim/sim_state_json.cpp"
