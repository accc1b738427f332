// MCI internals shared by the command devices and the backends.
#pragma once
#include <string>
#include <vector>

#include "platform/mci.h"

namespace plat {

// The backend's own device (SDL: FluidSynth; headless: the recording fake
// unless the real one is chosen).
MciDevice& DefaultMci();
// The FluidSynth sequencer, made on first use; it is the mixer's music
// source from then on.
MciDevice& FluidMci();
// Closes its song, resets the synth and takes it off the mixer until
// FluidMci() is used again (tests start afresh so).
void ResetFluidMci();
// The soundfont the FluidSynth sequencer loads at its next open ("" is the
// system's General MIDI one); a synth already made is dropped.
void UseFluidSoundFont(const std::string& path);

// FluidSynth's error lines, from whichever thread FluidSynth logs them on: between
// KeepFluidErrors and StopKeepingFluidErrors (a soundfont's load) the first is kept and returned
// as the load's reason; otherwise they go on to stderr as FluidSynth's own log writes them.
void KeepFluidErrors();
std::string StopKeepingFluidErrors();
void FluidErrorLine(int level, const char* message);

// Splits a command into words; a double-quoted word keeps its spaces and
// runs to the command's last quote, so the name it holds may contain quotes.
// False when a quote is left open.
bool SplitMciCommand(const char* command, std::vector<std::string>* words);
// Copies text into reply within replySize (NUL-terminated; nothing if 0).
void WriteMciReply(const std::string& text, char* reply, uint32_t replySize);

}  // namespace plat
