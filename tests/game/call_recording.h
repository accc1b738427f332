// The draws and sound plays a game routine makes, recorded while a test runs.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/system/call_record.h"

struct CallRecording {
  void StartRecording() {
    DrawCallSink = &draws;
    PlayCallSink = &plays;
  }
  void StopRecording() {
    DrawCallSink = nullptr;
    PlayCallSink = nullptr;
  }
  // The draws of object n recorded so far.
  std::vector<DrawCall> DrawsOf(int32_t object) const {
    std::vector<DrawCall> out;
    for (const DrawCall& d : draws)
      if (d.object == object) out.push_back(d);
    return out;
  }

  std::vector<DrawCall> draws;
  std::vector<PlayCall> plays;
};
