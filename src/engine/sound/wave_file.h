// The RIFF WAVE reader of the sound engine: one chunk reader for files and
// for resource images, bounded by every chunk and by the data itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

// The format block is a WAVEFORMATEX (18 bytes: tag, channels, rate, bytes
// per second, block align, bits, extra size) and its extra bytes.
inline constexpr uint32_t kFormatBlockMin = 18;

// Reads the "fmt " and "data" chunks of a whole RIFF WAVE image. False (and
// both blocks empty) when it is not one.
bool ParseWaveImage(const uint8_t* data, size_t size, std::vector<uint8_t>* format, std::vector<uint8_t>* samples);

// Reads the WAV file at path: 0 on success, 1 on failure (blocks empty).
int ReadWaveFile(const char* path, std::vector<uint8_t>* format, std::vector<uint8_t>* samples);

// The PCM fields of a format block of at least 16 bytes.
plat::PcmFormat FormatFromBlock(const std::vector<uint8_t>& block);
