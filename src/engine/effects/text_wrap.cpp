// Wrapped, smoothed and revealed text.
#include "engine/effects/text_wrap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/system/system_state.h"
#include "platform/font_raster.h"

// Reset by StartCharRects at the start of each wrap and filled by WrapText or SmoothWrapText;
// RevealText reads it back to show the characters one by one.
RectI CharRectTable[kCharRectCapacity];
int32_t CharRectCount = 0;
// RevealText shows entries 1 to RevealPosition - 1, so 0 and 1 show nothing; a value above
// CharRectCount means the whole text is out.
int32_t RevealPosition = 0;
// Seconds gathered from frame deltas since the reveal last moved on.
float RevealTimer = 0.0f;

// 、 。 ， ． ・ … ‥ ” ’ （ 」 , . (full-width space) (space)
const char* const KinsokuTable[kKinsokuCount] = {
    "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x45", "\x81\x63", "\x81\x64", "\x81\x68",
    "\x81\x66", "\x81\x69", "\x81\x76", ",",        ".",        "\x81\x40", " ",
};

// The whole run of `length` bytes must equal an entry, so a character only matches an entry of the
// same byte count: "," as one byte matches, a two-byte character beginning with that byte does
// not.
bool IsKinsokuChar(const char* text, int length) {
  const std::string_view ch(text, static_cast<size_t>(length));
  for (const char* k : KinsokuTable)
    if (ch == k) return true;
  return false;
}

namespace {

// A colour with all three channels below 16 becomes 0x101010, so black (0) is drawn as 0x101010.
void NearBlack(int32_t& colour) {
  if (RgbRed(colour) < 16 && RgbGreen(colour) < 16 && RgbBlue(colour) < 16) colour = 0x101010;
}

// One character with the flags' shadow and thickening; p is the shadow's
// offset (2 on the double-size lines).
void DrawCharacter(int x, int y, std::string_view ch, int flags, int p) {
  // The shadow goes down first so the text overdraws it, and it shifts with the thickening so it
  // stays beside the thicker glyph: with p = 1 and kWrapThickRight the shadow is drawn at x + 2.
  const int right = (flags & kWrapThickRight) ? 1 : 0, down = (flags & kWrapThickDown) ? 1 : 0;
  // A character at the end of the int range lies off every surface, its
  // shadow and thickening too: they stop at that end.
  const auto at = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, std::numeric_limits<int>::max())); };
  if (flags & kWrapShadow) DrawTextRun(at(int64_t{x} + p + right), at(int64_t{y} + p + down), ch, TextBackColour);
  DrawTextRun(x, y, ch, TextColour);
  // With both thickening flags the glyph is drawn four times, at (x, y), (x + 1, y), (x + 1, y +
  // 1) and (x, y + 1).
  if (flags & kWrapThickRight) {
    DrawTextRun(at(int64_t{x} + 1), y, ch, TextColour);
    if (flags & kWrapThickDown) DrawTextRun(at(int64_t{x} + 1), at(int64_t{y} + 1), ch, TextColour);
  }
  if (flags & kWrapThickDown) DrawTextRun(x, at(int64_t{y} + 1), ch, TextColour);
}

// The start of a wrapped text: its colours kept off black (black is the
// text object's transparent key) and the character table emptied, entry 0
// the empty box at (left, top) that grows to hold the whole text.
RectI& StartCharRects(int left, int top) {
  NearBlack(TextColour);
  NearBlack(TextBackColour);
  RectI& box = CharRectTable[0];
  box = {left, top, left, top};
  // A count of 1 means no characters yet: the first one goes to entry 1.
  CharRectCount = 1;
  return box;
}

// The bracket is opened first and TextDC is then marked transparent for the draws that follow,
// until the next CloseTextBracket.
void OpenTransparent(plat::Surface* surface) {
  OpenTextBracket(surface);
  TextDC.transparent = true;
}

// Copies entry 0's box from object 2 to the same place; used for an immediate draw and for the
// reveal's last step.
void BlitWholeText() {
  const RectI& box = CharRectTable[0];
  BltObject(box.left, box.top, kTextObject, box.left, box.top, box.right, box.bottom);
}

// The reveal restarts at the first character, and TextDrawNow goes back to 1, so a Hidden call's 0
// holds for that one text only.
void FinishText() {
  RevealPosition = 0;
  RevealTimer = 0.0f;
  TextDrawNow = 1;
}

// The smoothing's pixel layouts. The packed ones: 16-bit pixels hold 5-bit
// channels at the 5-bit shifts, 32-bit pixels 8-bit channels at the format's
// own shifts.
template <typename PixelT, int kChannelMax>
struct PackedLayout {
  static constexpr int kBytes = sizeof(PixelT);
  static constexpr int kMax = kChannelMax;
  static std::array<uint32_t, 3> Shifts(const PixelFormatInfoRecord& f) {
    if constexpr (sizeof(PixelT) == 2)
      return {f.redShift5, f.greenShift5, f.blueShift5};
    else
      return {f.redShift, f.greenShift, f.blueShift};
  }
  // memcpy reads a pixel from any byte address, aligned or not.
  static uint32_t Read(const uint8_t* p) {
    PixelT v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // A zero pixel is background; any other value counts as text.
  static bool IsText(const uint8_t* p) { return Read(p) != 0; }
  static void Channels(const PixelFormatInfoRecord& f, const uint8_t* p, int c[3]) {
    const uint32_t v = Read(p);
    const std::array<uint32_t, 3> s = Shifts(f);
    // Shift, then mask with kMax: 5 bits (0-31) for 16-bit pixels, 8 bits (0-255) for 32-bit ones.
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>((v >> s[k]) & kMax);
  }
  static void Write(const PixelFormatInfoRecord& f, uint8_t* p, const int c[3]) {
    const std::array<uint32_t, 3> s = Shifts(f);
    // Each channel must already be at most kMax, or it would spill into its neighbour; Reduce
    // clamps every value before writing.
    const PixelT v = static_cast<PixelT>((static_cast<uint32_t>(c[0]) << s[0]) | (static_cast<uint32_t>(c[1]) << s[1]) |
                                         (static_cast<uint32_t>(c[2]) << s[2]));
    std::memcpy(p, &v, sizeof v);
  }
};
using Layout16 = PackedLayout<uint16_t, 31>;
using Layout32 = PackedLayout<uint32_t, 255>;

struct Layout24 {
  static constexpr int kBytes = 3;
  static constexpr int kMax = 255;
  // Any non-zero byte makes the pixel text; channels are taken in memory order and the format is
  // not used.
  static bool IsText(const uint8_t* p) { return p[0] != 0 || p[1] != 0 || p[2] != 0; }
  static void Channels(const PixelFormatInfoRecord&, const uint8_t* p, int c[3]) {
    c[0] = p[0];
    c[1] = p[1];
    c[2] = p[2];
  }
  static void Write(const PixelFormatInfoRecord&, uint8_t* p, const int c[3]) {
    p[0] = static_cast<uint8_t>(c[0]);
    p[1] = static_cast<uint8_t>(c[1]);
    p[2] = static_cast<uint8_t>(c[2]);
  }
};

// Each output pixel takes the 3 x 3 window centred on source pixel (sl + 2ox, st + 2oy), counts
// its text pixels n and sums their channels; missing samples out of eight take the back-buffer
// colour. For 16 bits, one white (31) text pixel over black gives (31 + 31 + 0) / 8 = 7; four give
// (124 + 31) / 8 = 19.
template <typename L>
void Reduce(const PixelFormatInfoRecord& f, const ReduceBuffers& b, int dx, int dy, int sl, int st, int w, int h) {
  // sr and sb are exclusive, and the window is cut to them, so edge pixels average fewer samples.
  const int sr = sl + 2 * w, sb = st + 2 * h;
  for (int oy = 0; oy < h; ++oy) {
    const int sy = st + 2 * oy;
    uint8_t* out = b.dest + static_cast<ptrdiff_t>(dy + oy) * b.destPitch + static_cast<ptrdiff_t>(dx) * L::kBytes;
    const uint8_t* under =
        b.back + static_cast<ptrdiff_t>(dy + oy) * b.backPitch + static_cast<ptrdiff_t>(dx) * L::kBytes;
    for (int ox = 0; ox < w; ++ox, out += L::kBytes, under += L::kBytes) {
      const int sx = sl + 2 * ox;
      int n = 0, sum[3] = {0, 0, 0};
      for (int y = std::max(sy - 1, st); y <= std::min(sy + 1, sb - 1); ++y) {
        const uint8_t* row = b.source + static_cast<ptrdiff_t>(y) * b.sourcePitch;
        for (int x = std::max(sx - 1, sl); x <= std::min(sx + 1, sr - 1); ++x) {
          const uint8_t* p = row + static_cast<ptrdiff_t>(x) * L::kBytes;
          if (!L::IsText(p)) continue;
          int c[3];
          L::Channels(f, p, c);
          ++n;
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
        }
      }
      // With no text under the window the destination pixel keeps what it held.
      if (n == 0) continue;
      int back[3];
      L::Channels(f, under, back);
      int v[3];
      for (int k = 0; k < 3; ++k) {
        // At n of 8 or 9 the background has no share; with nine white samples (279 + 31) / 8 = 38
        // is clamped to 31.
        const int blend = n < 8 ? (8 - n) * back[k] : 0;
        v[k] = std::min((sum[k] + L::kMax + blend) / 8, L::kMax);
      }
      L::Write(f, out, v);
    }
  }
}

}  // namespace

void ReduceKernel(int bitsPerPixel, const PixelFormatInfoRecord& format, const ReduceBuffers& buffers, int dx, int dy,
                  int sl, int st, int w, int h) {
  // An empty area returns before touching any memory.
  if (w <= 0 || h <= 0) return;
  // Any depth other than 16 or 32 is taken as three bytes per pixel.
  if (bitsPerPixel == 16)
    Reduce<Layout16>(format, buffers, dx, dy, sl, st, w, h);
  else if (bitsPerPixel == 32)
    Reduce<Layout32>(format, buffers, dx, dy, sl, st, w, h);
  else
    Reduce<Layout24>(format, buffers, dx, dy, sl, st, w, h);
}

// Returns 0 when a surface is missing or a lock fails, otherwise 1, even when nothing is drawn. An
// odd source width loses its last column: sl 0 and sr 101 give 50 output pixels.
int ReduceTextLine(int dx, int dy, int sl, int st, int sr, int sb) {
  plat::Surface* source = ObjectSurface(kTextBufferObject);
  plat::Surface* dest = ObjectSurface(kTextObject);
  plat::Surface* back = BackBuffer();
  if (source == nullptr || dest == nullptr || back == nullptr) return 0;
  // The source stays inside object 3, whatever the caller's rectangle.
  int64_t l = std::max(sl, 0), t = std::max(st, 0);
  int64_t r = std::min(sr, source->width), b = std::min(sb, source->height);
  int64_t w = (r - l) / 2, h = (b - t) / 2, x = dx, y = dy;
  // ClipRect, cut by ClipToSurface to the destination's and then the back buffer's size.
  const RectI clip = ClipToSurface(ClipToSurface(ClipRect, dest->width, dest->height), back->width, back->height);
  if (x + w > clip.right) w = clip.right - x;
  if (y + h > clip.bottom) h = clip.bottom - y;
  // Each output column cut on the left skips two source columns: with clip.left 10 and x 4, l
  // grows by 12, w shrinks by 6 and x becomes 10.
  if (x < clip.left) {
    l += 2 * (clip.left - x);
    w -= clip.left - x;
    x = clip.left;
  }
  if (y < clip.top) {
    t += 2 * (clip.top - y);
    h -= clip.top - y;
    y = clip.top;
  }
  // A width or height of 0 still goes on to the locks; the kernel then draws nothing.
  if (w < 0 || h < 0) return 1;
  uint16_t *sp = nullptr, *dp = nullptr, *bp = nullptr;
  int32_t spitch = 0, dpitch = 0, bpitch = 0;
  // Locks are taken in the order source, destination, back buffer; each failure unlocks only those
  // already held.
  if (plat::LockSurface(source, &sp, &spitch) != plat::kVideoOk) return 0;
  if (plat::LockSurface(dest, &dp, &dpitch) != plat::kVideoOk) {
    plat::UnlockSurface(source);
    return 0;
  }
  if (plat::LockSurface(back, &bp, &bpitch) != plat::kVideoOk) {
    plat::UnlockSurface(source);
    plat::UnlockSurface(dest);
    return 0;
  }
  // The surfaces are 16-bit whatever the desktop's depth.
  const ReduceBuffers buffers{reinterpret_cast<const uint8_t*>(sp), spitch, reinterpret_cast<uint8_t*>(dp), dpitch,
                              reinterpret_cast<const uint8_t*>(bp), bpitch};
  ReduceKernel(16, PixelFormatInfo, buffers, static_cast<int>(x), static_cast<int>(y), static_cast<int>(l),
               static_cast<int>(t), static_cast<int>(w), static_cast<int>(h));
  plat::UnlockSurface(source);
  plat::UnlockSurface(dest);
  plat::UnlockSurface(back);
  return 1;
}

// Draws each character straight into object 2 and records its box. When a character's right edge
// passes `right`, or on a line feed, its entry is dropped: a kinsoku character is drawn hanging
// past the edge and consumed, a line feed is consumed, and any other character is tried again at
// the start of the next line.
void WrapText(int left, int top, int right, int bottom, const char* text, int flags) {
  if (TextFont == nullptr) return;
  // Closes whatever bracket is open, such as the back-buffer one a previous wrap left open, before
  // object 2 is cleared.
  CloseTextBracket();
  ClearObject(kTextObject);
  OpenTransparent(ObjectSurface(kTextObject));
  const std::string_view s = text ? std::string_view(text) : std::string_view();
  int64_t penX = left, penY = top;
  // The line step starts at the spacing bits plus FontHeight (spacing 4, height 16: 20). It is
  // never reset within the text, so one tall character lengthens every later step.
  int64_t advance = int64_t{flags & kWrapSpacingMask} + FontHeight;
  RectI& box = StartCharRects(left, top);
  for (size_t i = 0; i < s.size();) {
    const size_t len = plat::SjisCharLength(s, i);
    const std::string_view ch = s.substr(i, len);
    const bool lineFeed = ch == "\n";
    int64_t w = 0, h = 0;
    if (!lineFeed) {
      const plat::TextSize size = MeasureTextRun(ch);
      // One extra pixel for the shadow and one for each thickening direction.
      w = size.width + ((flags & kWrapShadow) ? 1 : 0) + ((flags & kWrapThickRight) ? 1 : 0);
      h = size.height + ((flags & kWrapShadow) ? 1 : 0) + ((flags & kWrapThickDown) ? 1 : 0);
    }
    // The character that finds the table full is not drawn.
    if (CharRectCount >= kCharRectCapacity) break;  // the table is full: the text ends
    // Recorded before the fit test and removed again below when the character does not fit this
    // line.
    CharRectTable[CharRectCount++] = {static_cast<int32_t>(penX), static_cast<int32_t>(penY),
                                      static_cast<int32_t>(penX + w), static_cast<int32_t>(penY + h)};
    penX += w;
    advance = std::max(advance, h);
    // The test is strictly greater, so a character ending exactly at `right` stays on the line.
    if (penX > right || lineFeed) {
      --CharRectCount;
      bool again = false;
      if (penX > right && IsKinsokuChar(ch.data(), static_cast<int>(len))) {
        DrawCharacter(static_cast<int>(penX - w), static_cast<int>(penY), ch, flags, 1);
      } else if (!lineFeed) {
        again = true;
      }
      // A character too wide for an empty line is only carried on, unseen
      // and unrecorded, until the bottom ends the text: end it now (a line
      // that cannot move down would carry it for ever).
      if (again && penX - w == left) break;
      penX = left;
      penY += advance;
      // With top 0, bottom 40 and step 20, the first break leaves penY 20, and 20 + 20 reaches 40:
      // the text ends after one line.
      if (penY + advance >= bottom) break;
      if (!again) i += len;
      continue;
    }
    DrawCharacter(static_cast<int>(penX - w), static_cast<int>(penY), ch, flags, 1);
    box.right = static_cast<int32_t>(std::max<int64_t>(box.right, penX + w));
    box.bottom = static_cast<int32_t>(std::max<int64_t>(box.bottom, penY + h));
    i += len;
  }
  // Object 2's bracket is closed before it is blitted; the back-buffer bracket opened next stays
  // open for later text draws.
  CloseTextBracket();
  if (TextDrawNow == 1) BlitWholeText();
  OpenTextBracket(BackBuffer());
  FinishText();
}

// TextDrawNow 0 skips the blit at the end of WrapText; the text then waits in object 2 for
// RevealText or BlitWholeText.
void WrapTextHidden(int left, int top, int right, int bottom, const char* text, int flags) {
  if (TextFont == nullptr) return;
  TextDrawNow = 0;
  WrapText(left, top, right, bottom, text, flags);
}

// Smooth text is drawn at twice the height into object 3 and shrunk 2:1, so FontHeight is doubled
// too and SmoothWrapText's line heights are in double-size pixels.
static void BeginSmooth(int height, uint8_t charSet) {
  // Wrapped within 32 bits past the heights that fit.
  const int32_t doubled = static_cast<int32_t>(static_cast<uint32_t>(height) * 2u);
  FontHeight = doubled;
  TextFont->height = doubled;
  TextFont->width = 0;
  TextFont->escapement = 0;
  TextFont->weight = 400;
  TextFont->italic = 0;
  TextFont->underline = 0;
  TextFont->charSet = charSet;
  OpenTextBracket(ObjectSurface(kTextBufferObject));
}

void BeginSmoothText(int face, int height) {
  if (TextFont == nullptr) return;
  SetTextFace(face);
  BeginSmooth(height, kShiftJisCharSet);
}

void BeginSmoothTextFace(const char* faceName, int height) {
  if (TextFont == nullptr) return;
  SetTextFaceName(faceName);
  BeginSmooth(height, FaceCharSetOf(faceName));
}

// Only the bracket is closed; FontHeight and TextFont keep the doubled values BeginSmooth set.
void EndSmoothText() {
  if (TextFont == nullptr) return;
  CloseTextBracket();
}

// Characters are drawn at double size along one row of object 3 from x 0; when a line ends, or the
// row reaches the buffer's width, reduceSegment shrinks the segment into object 2 at (outX, outY)
// over the back buffer and object 3 is cleared for the next segment. Output positions are half the
// double-size ones.
void SmoothWrapText(int left, int top, int right, int bottom, const char* text, int flags) {
  if (TextFont == nullptr) return;
  plat::Surface* lines = ObjectSurface(kTextBufferObject);
  ClearObject(kTextObject);
  CloseTextBracket();
  ClearObject(kTextBufferObject);
  OpenTransparent(lines);
  // Without object 3 the screen width bounds a segment.
  const int64_t lineLimit = lines ? lines->width : ScreenState.width;
  const std::string_view s = text ? std::string_view(text) : std::string_view();
  int64_t outX = left, outY = top, lineX = 0;
  int64_t lineHeight = int64_t{flags & kWrapSpacingMask} + FontHeight;
  RectI& box = StartCharRects(left, top);
  // Shrinks the segment drawn so far into object 2 at (outX, outY).
  const auto reduceSegment = [&]() {
    CloseTextBracket();
    // The height is cut so the shrunk line ends at `bottom`: lineHeight 40, outY 90 and bottom 100
    // overshoot by 10, giving h = 20 and ten output rows.
    const int64_t h = lineHeight - 2 * std::max<int64_t>(0, outY + lineHeight / 2 - bottom);
    box.right = static_cast<int32_t>(std::max<int64_t>(box.right, outX + lineX / 2));
    box.bottom = static_cast<int32_t>(std::max<int64_t>(box.bottom, outY + h / 2));
    ReduceTextLine(static_cast<int>(outX), static_cast<int>(outY), 0, 0, static_cast<int>(lineX),
                   static_cast<int>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX)));
  };
  for (size_t i = 0; i < s.size();) {
    const size_t len = plat::SjisCharLength(s, i);
    const std::string_view ch = s.substr(i, len);
    const bool lineFeed = ch == "\n";
    int64_t w = 0, h = 0;
    if (!lineFeed) {
      DrawCharacter(static_cast<int>(lineX), 0, ch, flags, 2);
      const plat::TextSize size = MeasureTextRun(ch);
      // Sizes are rounded up to even so their halves are whole (15 becomes 16); the shadow adds 2
      // because its offset is 2 at double size.
      w = (size.width + 1) & ~1;
      h = (size.height + 1) & ~1;
      if (flags & kWrapShadow) w += 2, h += 2;
      if (flags & kWrapThickRight) w += 1;
      if (flags & kWrapThickDown) h += 1;
    }
    if (CharRectCount >= kCharRectCapacity) break;  // the table is full: the text ends
    // Output position: outX 100, lineX 30 and w 16 give a box from 115 to 123.
    const int64_t charLeft = outX + lineX / 2;
    CharRectTable[CharRectCount++] = {static_cast<int32_t>(charLeft), static_cast<int32_t>(outY),
                                      static_cast<int32_t>(charLeft + w / 2), static_cast<int32_t>(outY + h / 2)};
    lineX += w;
    lineHeight = std::max(lineHeight, h);
    // Unlike WrapText, reaching `right` exactly already ends the line.
    const bool atRight = outX + lineX / 2 >= right;
    if (!atRight && lineX < lineLimit && !lineFeed) {
      i += len;
      continue;
    }
    --CharRectCount;
    bool again = false;
    // A kinsoku character at the right edge and a line feed are consumed; any other character
    // leaves the segment, and its glyph, lying past the reduced width, is cleared with object 3.
    if (!(atRight && IsKinsokuChar(ch.data(), static_cast<int>(len))) && !lineFeed) {
      lineX -= w;
      again = true;
    }
    reduceSegment();
    ClearObject(kTextBufferObject);
    OpenTransparent(lines);
    const int64_t startX = outX, startY = outY, step = lineHeight / 2;
    const bool emptyLine = again && lineX == 0 && startX == left;
    // The next segment starts where this one ends; it only moves to a new row when the pending
    // character's half width would reach `right`, or on a line feed, so a segment cut at the
    // buffer's width goes on along the same row.
    outX += lineX / 2;
    if (outX + w / 2 >= right || lineFeed) {
      outX = left;
      outY += step;
    }
    lineX = 0;
    // The line height is reset for every line here, unlike WrapText's step.
    lineHeight = int64_t{flags & kWrapSpacingMask} + FontHeight;
    if (outY >= bottom) break;
    if (emptyLine && outX == left) {
      // A character too wide for an empty line is carried on from line to
      // line until the bottom ends the text; those carries reduce nothing
      // and take entry 0's bottom to the bottom edge. End it at once (a
      // line that cannot move down would carry it for ever).
      if (step > 0) box.bottom = static_cast<int32_t>(std::max<int64_t>(box.bottom, bottom));
      break;
    }
    // A character that fits no segment would be carried for ever.
    if (again && outX == startX && outY <= startY) break;
    if (!again) i += len;
  }
  // A segment still pending is shrunk, and object 3's bracket is left open, as BeginSmooth left
  // it, for EndSmoothText to close.
  if (lineX != 0) {
    reduceSegment();
    OpenTransparent(lines);
  }
  if (TextDrawNow == 1) BlitWholeText();
  FinishText();
}

void SmoothWrapTextHidden(int left, int top, int right, int bottom, const char* text, int flags) {
  if (TextFont == nullptr) return;
  TextDrawNow = 0;
  SmoothWrapText(left, top, right, bottom, text, flags);
}

// Called once per frame: it redraws the characters shown so far from object 2 and returns 1 once
// the whole text is out, else 0. With N characters, position N + 1 shows all of them, and the next
// step blits entry 0's box and finishes.
int RevealText(float secondsPerChar) {
  // Without fonts there is no text: nothing to show, and nothing left to wait for.
  if (TextFont == nullptr) return 1;
  // A zero time per character shows the whole text on the first call.
  if (secondsPerChar == 0.0f || RevealPosition > CharRectCount) {
    BlitWholeText();
    RevealPosition = CharRectCount + 1;
  } else {
    for (int k = 1; k < RevealPosition && k < kCharRectCapacity; ++k) {
      const RectI& r = CharRectTable[k];
      BltObject(r.left, r.top, kTextObject, r.left, r.top, r.right, r.bottom);
    }
  }
  if (RevealPosition > CharRectCount) return 1;
  RevealTimer += SystemState.FrameDelta;
  // At most one character per call; the timer restarts at 0 and drops any excess, so at 60 frames
  // a second and 0.05 seconds a character the reveal moves about every third frame.
  if (RevealTimer >= secondsPerChar) {
    ++RevealPosition;
    RevealTimer = 0.0f;
  }
  return 0;
}
