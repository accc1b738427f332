// A record of the picture draws and sound plays the game issues, for tests
// that check what a routine drew or played rather than the pixels. Off (and
// free apart from one pointer test) unless a test hands it a sink.
#pragma once
#include <cstdint>
#include <vector>

enum class DrawKind : int32_t { Keyed, Add, Half };

struct DrawCall {
  DrawKind kind;
  int32_t x, y, object, left, top, right, bottom;
  bool operator==(const DrawCall&) const = default;
};

struct PlayCall {
  int32_t sound, channel;
  bool operator==(const PlayCall&) const = default;
};

// The sinks, or nullptr for no recording. The calls are recorded as made,
// before clipping.
extern std::vector<DrawCall>* DrawCallSink;
extern std::vector<PlayCall>* PlayCallSink;

inline void RecordDraw(DrawKind kind, int x, int y, int object, int l, int t, int r, int b) {
  if (DrawCallSink) DrawCallSink->push_back({kind, x, y, object, l, t, r, b});
}
inline void RecordPlay(int sound, int channel) {
  if (PlayCallSink) PlayCallSink->push_back({sound, channel});
}
