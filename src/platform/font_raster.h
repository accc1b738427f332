// Fonts and text rasterising: the installed faces (fontconfig), fonts made
// from a face name and a cell height, and monochrome glyphs (FreeType)
// handed out as pixel runs. Text comes in as Shift-JIS bytes; the
// conversion to Unicode happens here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sjis.h"

namespace plat {

// Character-set values of the face listing (the values the engine stores).
constexpr uint8_t kCharSetAnsi = 0;
constexpr uint8_t kCharSetSymbol = 2;
constexpr uint8_t kCharSetShiftJis = 128;

struct FontFace {
  std::string name;  // Shift-JIS
  uint8_t charSet = kCharSetAnsi;
};

// The installed faces, one per family name, in a stable order. Japanese
// faces are listed under their Japanese name and charset 128.
std::vector<FontFace> ListFontFaces();
// Tests replace the listing with their own (nothing restores the system's).
void SetFontFacesOverride(std::optional<std::vector<FontFace>> faces);

struct FontRequest {
  std::string face;        // Shift-JIS face name; "標準ゴシック" and "標準明朝" name the IPA fonts
  int32_t height = 0;      // > 0 cell height, < 0 em height, 0 a default size, in pixels
  int32_t escapement = 0;  // baseline angle in tenths of a degree, anticlockwise
  int32_t weight = 0;      // 0 default, 700 and above is drawn bold
  bool italic = false;
  bool underline = false;
  uint8_t charSet = kCharSetShiftJis;
  bool operator==(const FontRequest&) const = default;
};

struct Font;

// Fonts are cached by request: opening the same request again is cheap and
// shares the glyphs already rendered. Null when no face could be loaded at
// all. Every OpenFont is paired with a CloseFont.
Font* OpenFont(const FontRequest& request);
void CloseFont(Font* font);

// The program's own font, for where no installed face can draw a text (no
// font is installed): printable ASCII from a bitmap built into the program,
// each of its pixels scale by scale, in cells 6 by 11 of them; any other
// character has no glyph of its own and draws as "?". Upright, never bold.
// Paired with CloseFont as OpenFont's fonts are.
Font* OpenBuiltinFont(int32_t scale);

// The IPA faces the engine's Japanese text is drawn in ("IPAGothic",
// "IPAMincho") that fontconfig does not find.
std::vector<std::string> MissingJapaneseFaces();

// Tests: every font opened from now on is the fixed-metrics test font
// (single-byte characters height/2 wide, double-byte ones height wide, each
// glyph a solid block one pixel short of its cell on the right and at the
// bottom; spaces and control characters have no pixels). Bold widens the
// advance and the block by 1; the underline is the row below 3/4 of the cell;
// italic is not drawn.
void UseFixedTestFont(bool on);

struct TextSize {
  int32_t width = 0, height = 0;
};

// The extent of a text along its baseline: the sum of the advances, and the
// cell height.
TextSize MeasureText(Font* font, std::string_view sjis);
int32_t FontCellHeight(Font* font);

// One run of pixels, [x0, x1) on row y.
struct TextSpan {
  int32_t y, x0, x1;
};
// ink is false for the pixels of the character cells behind the text, true
// for the glyphs' own pixels (and the underline).
using TextSpanSink = void (*)(void* user, const TextSpan& span, bool ink);

// Lays the text out with its reference point (the top-left corner of the
// first character cell, turned with the baseline) at (x, y). With
// background the cells are handed out first, then the glyph pixels.
void RenderText(Font* font, std::string_view sjis, int32_t x, int32_t y, bool background, TextSpanSink sink,
                void* user);

// One Unicode character, for text that comes from the desktop rather than
// the engine (a message box's UTF-8 text, a path): its advance, and its
// glyph drawn with the top-left of its cell at (x, y), returning the
// advance. For upright fonts (escapement 0); a character the face lacks is
// the face's missing-glyph shape.
int32_t CharAdvance(Font* font, char32_t cp);
int32_t RenderChar(Font* font, char32_t cp, int32_t x, int32_t y, TextSpanSink sink, void* user);
// False when the face has no glyph of its own for the character.
bool FontHasChar(Font* font, char32_t cp);

// The Shift-JIS characters of a text: a lead byte with a byte after it
// makes one double-byte character, anything else (a lone lead byte at the
// end included) a single-byte one. Returns the length of the character at
// offset i (0 at the end).
inline size_t SjisCharLength(std::string_view text, size_t i) {
  if (i >= text.size()) return 0;
  return (i + 1 < text.size() && IsSjisLeadByte(static_cast<uint8_t>(text[i]))) ? 2 : 1;
}

}  // namespace plat
