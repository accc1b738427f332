/*
 * Builds the chain run's options: its length and frame time, ChainSeed, continue prompts answered,
 * and Enter, F5, then F1 at ChainStartFrame, each given true and then false a frame later.
 */
#include "chain.h"

#include "platform/keys.h"

namespace sim {

Options ChainOptions(double dtMs, int frames) {
  Options o;
  o.frames = frames;
  o.dtMs = dtMs;
  o.seed = ChainSeed;
  o.answerContinue = true;
  o.keys = {
      {2, plat::kKeyReturn, true}, {3, plat::kKeyReturn, false},          {5, plat::kKeyF5, true},
      {6, plat::kKeyF5, false},    {ChainStartFrame, plat::kKeyF1, true}, {ChainStartFrame + 1, plat::kKeyF1, false}};
  return o;
}

}  // namespace sim
