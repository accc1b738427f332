// Timing lines on stderr for the start-up benchmark (bench/startup.sh), off
// unless VARNOSK_TIMING is set (to anything but empty):
//   "VARNOSK: timing: <phase> (<detail>) at <seconds since the epoch>"
// as each phase of the start ends, on the wall clock with microseconds so
// that a script can set it against the moment it started the game, and
//   "VARNOSK: timing: <n> presents in <s> s (<us> us a present)"
// every 5 s of presents, with the mean time a present took to draw and send
// its frame (not the wait for its tick), and once, as the program starts,
//   "VARNOSK: timing: vector tier <tier> (<how it was chosen>)"
// the draw code's vector tier, so that a VARNOSK_ISA can be seen to take.
#pragma once

namespace plat {

// phase is what has just been done; detail, when not empty, follows it in
// parentheses.
void NoteStartupPhase(const char* phase, const char* detail = nullptr);
// Called after each present, with the microseconds it took; the first one
// is noted as the phase "first present".
void NotePresent(long long costUs);
// The vector tier in use and how it came to be chosen.
void NoteVectorTier(const char* tier, const char* how);

}  // namespace plat
