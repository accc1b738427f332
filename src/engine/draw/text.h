// Fonts and GDI-style text: the FontTable of installed faces, the one font
// description (TextFont) every text call works from, and the text bracket
// (BeginText .. EndText) with its colours, strings and word-wrapped boxes.
// Strings are Shift-JIS.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/font_raster.h"
#include "platform/video.h"

// A logical font description, laid out as the desktop's (60 bytes).
struct LogFontRecord {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  char faceName[32] = {};  // NUL-terminated Shift-JIS, at most 31 bytes
};
static_assert(sizeof(LogFontRecord) == 60);

inline constexpr int kFontTableSize = 200;
inline constexpr int kFaceKindFree = -1;
inline constexpr int kFaceKindShiftJis = 1;
inline constexpr int kFaceKindOther = 2;
inline constexpr int kFaceKindSymbol = 3;
inline constexpr uint8_t kShiftJisCharSet = 128;
inline constexpr uint8_t kSymbolCharSet = 2;

struct FontTableEntry {
  char FaceName[36] = {};  // empty in a free entry
  int32_t FaceKind = kFaceKindFree;
  uint8_t FaceCharSet = 0;
};
extern FontTableEntry FontTable[kFontTableSize];
extern int32_t FontTableCount;

// The font description; none before InitFonts and after FreeFonts, and then
// every text call does nothing.
extern LogFontRecord* TextFont;
extern int32_t FontHeight;
extern int32_t TextColour;  // RGB, red in the low byte
extern int32_t TextBackColour;
extern int32_t TextDrawNow;  // 0 for one wrapped text prepared but not shown

// The device context of the open text bracket: the surface it draws on
// (locked while held), the selected font and the drawing state. A fresh
// context draws black on white, opaque.
struct TextDeviceContext {
  plat::Surface* surface = nullptr;  // none while no bracket holds one
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  plat::Font* font = nullptr;  // the font selected into it
  int32_t textColour = 0;
  int32_t backColour = 0xFFFFFF;
  bool transparent = false;
};
extern TextDeviceContext TextDC;
// The font created by the begin call (also when no context could be had).
extern plat::Font* TextFontHandle;

void InitFonts();
// The enumeration callback: stores the face in the next free entry; 0 once
// the table is full (which stops the enumeration).
int FontEnumProc(const LogFontRecord* font, const void* metrics, uint32_t fontType, intptr_t userData);
void FreeFonts();

void BeginText(int face, int height, int angle, int weight, int italic, int underline);
void BeginTextFace(const char* faceName, int height, int angle, int weight, int italic, int underline);
void EndText();
void SetTextColors(int32_t textColour, int32_t backColour, int transparent);
void DrawString(int x, int y, const char* text);
void DrawTextBox(int left, int top, int right, int bottom, const char* text, int align);
int MeasureTextBox(int left, int top, int right, int bottom, const char* text);

// ---- The bracket machinery the wrapped texts share ---------------------------
// Face codes of the begin calls: 0 the standard Mincho, 1 the standard Gothic,
// any other keeps TextFont's face.
void SetTextFace(int face);
// Copies a face name into TextFont, cut at a character boundary to fit.
void SetTextFaceName(const char* faceName);
// The FontTable's character set for a face name (128 when not listed).
uint8_t FaceCharSetOf(const char* faceName);
// Creates the font from TextFont and takes surface's context (a fresh one).
// False when there is no TextFont or the surface cannot be had; the font
// is kept all the same, as CloseTextBracket releases both.
bool OpenTextBracket(plat::Surface* surface);
// Gives the context back and deletes the font.
void CloseTextBracket();
// GetTextExtentPoint32 of a text with the selected font.
plat::TextSize MeasureTextRun(std::string_view sjis);
// The text at (x, y) in colour, without background; clipped to the surface.
void DrawTextRun(int x, int y, std::string_view sjis, int32_t colour);
