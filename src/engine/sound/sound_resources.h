// The program's sound resources: named WAV images of type "WAVE" or RCDATA.
// This platform's program carries none, so the store starts empty; tests
// fill it.
#pragma once
#include <cstdint>
#include <vector>

inline constexpr const char* kResourceWave = "WAVE";
inline constexpr const char* kResourceRcData = "RCDATA";

// Names compare without regard to ASCII case, as resource names do.
void AddSoundResource(const char* name, const char* type, std::vector<uint8_t> image);
void ClearSoundResources();
// The image, or null when there is none of that name and type.
const std::vector<uint8_t>* FindSoundResource(const char* name, const char* type);
