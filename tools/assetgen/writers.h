// Our own file writers: 24-bit BMP, 16-bit PCM WAV, Standard MIDI File and a plain (stored) PNG
// for the review sheet. Each returns false when the file cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace ag {

std::vector<uint8_t> EncodeBmp(const Image8& im);
std::vector<uint8_t> EncodePng(const Image8& im);
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate);

// One MIDI track as timed events; EncodeMidi sorts them (stable) and ends every track at endTick.
struct MidiEvent {
  uint32_t tick;
  int order;  // ties: note-offs (0) before controls (1) before note-ons (2)
  std::vector<uint8_t> bytes;
};
struct MidiTrack {
  std::vector<MidiEvent> ev;
  void Raw(uint32_t t, int order, std::vector<uint8_t> b) { ev.push_back({t, order, std::move(b)}); }
  void Note(uint32_t t, uint32_t len, int ch, int key, int vel);
  void Program(uint32_t t, int ch, int prog) { Raw(t, 1, {uint8_t(0xC0 | ch), uint8_t(prog)}); }
  void Control(uint32_t t, int ch, int cc, int v) { Raw(t, 1, {uint8_t(0xB0 | ch), uint8_t(cc), uint8_t(v)}); }
  void Tempo(uint32_t t, uint32_t usPerQuarter);
  void Name(uint32_t t, const std::string& s);
};
std::vector<uint8_t> EncodeMidi(const std::vector<MidiTrack>& tracks, int ppq, uint32_t endTick);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data);

}  // namespace ag
