// Fonts and GDI-style text on the back buffer.
#include "engine/draw/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw/gdi_draw.h"
#include "engine/draw/geometry.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "platform/sjis.h"

// FontEnumProc fills this from entry 0 upward, and FontTableCount is the index of the next free
// entry.
FontTableEntry FontTable[kFontTableSize];
int32_t FontTableCount = 0;
// Allocated by InitFonts and deleted by FreeFonts; every text call does nothing while it is null.
LogFontRecord* TextFont = nullptr;
int32_t FontHeight = 0;
int32_t TextColour = 0;
int32_t TextBackColour = 0;
int32_t TextDrawNow = 1;
// The one context in use: OpenTextBracket fills it and CloseTextBracket resets it to a fresh one.
TextDeviceContext TextDC;
plat::Font* TextFontHandle = nullptr;

namespace {

// Converted once, on first use. The face names held in TextFont and FontTable are Shift-JIS, so
// the standard names must be in the same encoding.
const std::string& StandardMincho() {
  static const std::string name = plat::Utf8ToSjis("標準明朝");
  return name;
}
const std::string& StandardGothic() {
  static const std::string name = plat::Utf8ToSjis("標準ゴシック");
  return name;
}

// Copies a NUL-terminated name into a fixed field, never cutting a
// double-byte character in two.
template <size_t N>
void CopyFaceName(char (&field)[N], const char* name) {
  // A null name leaves the field all zeros. SjisFitLength keeps at most N - 1 bytes, so the field
  // always ends with a NUL; for N = 32 a 40-byte name keeps 31 bytes, or 30 when byte 31 would
  // begin a double-byte character.
  std::string_view text = name ? std::string_view(name) : std::string_view();
  size_t len = plat::SjisFitLength(text, N - 1);
  std::memcpy(field, text.data(), len);
  std::memset(field + len, 0, N - len);
}

plat::FontRequest RequestFrom(const LogFontRecord& lf) {
  plat::FontRequest r;
  // strnlen is bounded by the field, so a face name without a NUL still stops at 32 bytes. Width,
  // orientation and strike-out are not passed on.
  r.face.assign(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName));
  r.height = lf.height;
  r.escapement = lf.escapement;
  r.weight = lf.weight;
  r.italic = lf.italic != 0;
  r.underline = lf.underline != 0;
  r.charSet = lf.charSet;
  return r;
}

struct SpanTarget {
  uint16_t* pixels;
  int32_t pitch;  // in pixels
  RectI clip;
  uint16_t ink;
  uint16_t back;
};

// RenderText calls this for each horizontal run. The run is cut to the clip, with right and bottom
// exclusive: a run from -5 to 10 with clip.left 0 fills 0..10, and a run outside the clip rows
// fills nothing. ink chooses the text colour, otherwise the background.
void FillSpan(void* user, const plat::TextSpan& s, bool ink) {
  auto* t = static_cast<SpanTarget*>(user);
  if (s.y < t->clip.top || s.y >= t->clip.bottom) return;
  int32_t x0 = std::max(s.x0, t->clip.left), x1 = std::min(s.x1, t->clip.right);
  if (x0 >= x1) return;
  uint16_t* row = t->pixels + static_cast<ptrdiff_t>(s.y) * t->pitch;
  std::fill(row + x0, row + x1, ink ? t->ink : t->back);
}

bool ContextReady() { return TextFont != nullptr && TextDC.surface != nullptr && TextDC.font != nullptr; }

RectI SurfaceRect() { return {0, 0, TextDC.surface->width, TextDC.surface->height}; }

RectI Intersect(const RectI& a, const RectI& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// TextOut with the context's colours and background mode, clipped to clip.
void TextOut(int x, int y, std::string_view sjis, const RectI& clip) {
  // pitch is in bytes and the pixels are 16-bit, so it is halved. The clip is cut to the surface,
  // so no write lands outside the locked pixels.
  SpanTarget target{TextDC.pixels, TextDC.pitch / 2, Intersect(clip, SurfaceRect()), ColourToPixel(TextDC.textColour),
                    ColourToPixel(TextDC.backColour)};
  if (target.clip.left >= target.clip.right || target.clip.top >= target.clip.bottom) return;
  plat::RenderText(TextDC.font, sjis, x, y, !TextDC.transparent, FillSpan, &target);
}

struct BoxLine {
  size_t begin, end;
  int32_t width;
};

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The lines of a word-wrapped box: a line breaks at a line feed, or before a
// word (a run of single-byte characters without spaces) or a double-byte
// character that no longer fits; a word wider than the box stands alone.
std::vector<BoxLine> LayoutBox(std::string_view text, int64_t maxWidth) {
  std::vector<BoxLine> lines;
  size_t i = 0;
  const size_t n = text.size();
  auto width = [&](size_t b, size_t e) { return MeasureTextRun(text.substr(b, e - b)).width; };
  while (i < n) {
    size_t start = i, committed = i;
    bool soft = false;
    size_t pos = i;
    while (pos < n && !IsLineBreak(text[pos])) {
      size_t tokenStart = pos;
      while (tokenStart < n && text[tokenStart] == ' ') ++tokenStart;
      // Spaces before a line feed or the end are taken into the line; they are trimmed only after
      // a soft break.
      if (tokenStart >= n || IsLineBreak(text[tokenStart])) {
        committed = tokenStart;
        pos = tokenStart;
        break;
      }
      size_t tokenEnd = tokenStart + plat::SjisCharLength(text, tokenStart);
      // A single-byte character begins a word that runs over the single-byte characters after it
      // up to a space or line feed; a double-byte character is a token by itself.
      if (tokenEnd - tokenStart == 1) {
        while (tokenEnd < n && plat::SjisCharLength(text, tokenEnd) == 1 && text[tokenEnd] != ' ' &&
               !IsLineBreak(text[tokenEnd]))
          ++tokenEnd;
      }
      // The check is skipped for a line's first token, so a token wider than the box still takes a
      // line and the loop always moves forward.
      if (committed != start && width(start, tokenEnd) > maxWidth) {
        soft = true;
        pos = tokenStart;
        break;
      }
      committed = tokenEnd;
      pos = tokenEnd;
    }
    // Trailing spaces of a broken line take no room.
    size_t visibleEnd = committed;
    while (soft && visibleEnd > start && text[visibleEnd - 1] == ' ') --visibleEnd;
    lines.push_back({start, visibleEnd, width(start, visibleEnd)});
    i = pos;
    // A hard break consumes "\r\n" as one break, or a lone "\r" or "\n". A soft break consumes
    // nothing, so the next line begins at the token that did not fit.
    if (!soft && i < n && text[i] == '\r') {
      ++i;
      if (i < n && text[i] == '\n') ++i;
    } else if (!soft && i < n && text[i] == '\n') {
      ++i;
    }
  }
  return lines;
}

}  // namespace

// ---- Font table ----------------------------------------------------------------

int FontEnumProc(const LogFontRecord* font, const void*, uint32_t, intptr_t) {
  // A full table returns 0 before any entry is touched; a null font is skipped, but the
  // enumeration goes on.
  if (FontTableCount >= kFontTableSize) return 0;
  if (font == nullptr) return 1;
  FontTableEntry& e = FontTable[FontTableCount];
  // One byte longer than the face field, so a 32-byte name with no NUL is still terminated before
  // it is copied.
  char name[sizeof font->faceName + 1] = {};
  std::memcpy(name, font->faceName, sizeof font->faceName);
  CopyFaceName(e.FaceName, name);
  e.FaceKind = font->charSet == kShiftJisCharSet ? kFaceKindShiftJis
               : font->charSet == kSymbolCharSet ? kFaceKindSymbol
                                                 : kFaceKindOther;
  e.FaceCharSet = font->charSet;
  ++FontTableCount;
  return 1;
}

// Empties the table and resets TextFont before listing, so repeated calls do not pile up entries.
// Listing stops at the first 0 from FontEnumProc.
void InitFonts() {
  if (TextFont == nullptr) TextFont = new LogFontRecord{};
  *TextFont = LogFontRecord{};
  for (auto& e : FontTable) e = FontTableEntry{};
  FontTableCount = 0;
  GetBackBufferDC();
  for (const plat::FontFace& face : plat::ListFontFaces()) {
    LogFontRecord lf;
    CopyFaceName(lf.faceName, face.name.c_str());
    lf.charSet = face.charSet;
    if (FontEnumProc(&lf, nullptr, 0, 0) == 0) break;
  }
  ReleaseBackBufferDC();
  TextDrawNow = 1;
}

void FreeFonts() {
  // The bracket is closed first, so the lock and the font handle are released before TextFont
  // goes.
  CloseTextBracket();
  delete TextFont;
  TextFont = nullptr;
}

// ---- Brackets ------------------------------------------------------------------

void SetTextFace(int face) {
  // Face codes other than 0 and 1 leave the face name as it was.
  if (TextFont == nullptr) return;
  if (face == 0) CopyFaceName(TextFont->faceName, StandardMincho().c_str());
  if (face == 1) CopyFaceName(TextFont->faceName, StandardGothic().c_str());
}

void SetTextFaceName(const char* faceName) {
  if (TextFont != nullptr) CopyFaceName(TextFont->faceName, faceName);
}

// All 200 entries are scanned, not just the first FontTableCount; free entries are skipped by
// their kind. When a name appears twice, the first entry wins; a null or unlisted name gives 128.
uint8_t FaceCharSetOf(const char* faceName) {
  if (faceName == nullptr) return kShiftJisCharSet;
  for (int i = 0; i < kFontTableSize; ++i) {
    if (FontTable[i].FaceKind != kFaceKindFree && std::strcmp(FontTable[i].FaceName, faceName) == 0)
      return FontTable[i].FaceCharSet;
  }
  return kShiftJisCharSet;
}

bool OpenTextBracket(plat::Surface* surface) {
  // A bracket left open is closed first, so that no context or font leaks.
  CloseTextBracket();
  if (TextFont == nullptr) return false;
  TextFontHandle = plat::OpenFont(RequestFrom(*TextFont));
  if (surface == nullptr || TextFontHandle == nullptr) return false;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (plat::LockSurface(surface, &pixels, &pitch) != plat::kVideoOk) return false;
  // A fresh context draws black on white, opaque, so SetTextColors only counts when it is called
  // after the bracket opens.
  TextDC = TextDeviceContext{};
  TextDC.surface = surface;
  TextDC.pixels = pixels;
  TextDC.pitch = pitch;
  TextDC.font = TextFontHandle;
  return true;
}

// A context is only ever held on the back buffer or a text object; one whose
// surface has gone with the screen is dropped without touching it.
static bool StillLive(plat::Surface* s) {
  // The current back buffer and text objects are compared, so a surface released by ReleaseScreen
  // or replaced by a new Screen is not unlocked.
  return s == BackBuffer() || s == ObjectSurface(kTextObject) || s == ObjectSurface(kTextBufferObject);
}

void CloseTextBracket() {
  if (TextDC.surface != nullptr && StillLive(TextDC.surface)) plat::UnlockSurface(TextDC.surface);
  TextDC = TextDeviceContext{};
  if (TextFontHandle != nullptr) plat::CloseFont(TextFontHandle);
  TextFontHandle = nullptr;
}

plat::TextSize MeasureTextRun(std::string_view sjis) {
  if (TextFont == nullptr || TextFontHandle == nullptr) return {};
  return plat::MeasureText(TextFontHandle, sjis);
}

void DrawTextRun(int x, int y, std::string_view sjis, int32_t colour) {
  if (!ContextReady()) return;
  // Drawn without background, so the back colour 0 is never used.
  SpanTarget target{TextDC.pixels, TextDC.pitch / 2, SurfaceRect(), ColourToPixel(colour), 0};
  plat::RenderText(TextDC.font, sjis, x, y, false, FillSpan, &target);
}

// Weight 0 gives 400 and 1 gives 700; any other value gives 0. An angle of 90 becomes an
// escapement of 900. The result of the open is not checked: if it fails, ContextReady stays false
// and later draws do nothing.
static void BeginWith(int height, int angle, int weight, int italic, int underline, uint8_t charSet) {
  FontHeight = height;
  TextFont->height = height;
  TextFont->width = 0;
  // Tenths of a degree, wrapped within 32 bits past the angles that fit.
  TextFont->escapement = static_cast<int32_t>(static_cast<uint32_t>(angle) * 10u);
  TextFont->weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
  TextFont->italic = static_cast<uint8_t>(italic);
  TextFont->underline = static_cast<uint8_t>(underline);
  TextFont->charSet = charSet;
  OpenTextBracket(BackBuffer());
}

void BeginText(int face, int height, int angle, int weight, int italic, int underline) {
  if (TextFont == nullptr) return;
  SetTextFace(face);
  // The numbered faces always take charset 128, whatever the table says for them.
  BeginWith(height, angle, weight, italic, underline, kShiftJisCharSet);
}

void BeginTextFace(const char* faceName, int height, int angle, int weight, int italic, int underline) {
  if (TextFont == nullptr) return;
  SetTextFaceName(faceName);
  // The charset comes from FontTable, and is 128 when the face is not listed.
  BeginWith(height, angle, weight, italic, underline, FaceCharSetOf(faceName));
}

void EndText() {
  if (TextFont == nullptr) return;
  CloseTextBracket();
}

void SetTextColors(int32_t textColour, int32_t backColour, int transparent) {
  if (TextFont == nullptr) return;
  // The globals keep the colours even while no bracket is open; the context takes them only while
  // one is.
  TextColour = textColour;
  TextBackColour = backColour;
  if (TextDC.surface == nullptr) return;
  TextDC.textColour = textColour;
  TextDC.backColour = backColour;
  if (transparent != 0) TextDC.transparent = true;
}

void DrawString(int x, int y, const char* text) {
  if (!ContextReady() || text == nullptr) return;
  // One line, clipped to the whole surface; nothing is wrapped.
  TextOut(x, y, text, SurfaceRect());
}

void DrawTextBox(int left, int top, int right, int bottom, const char* text, int align) {
  // align 0 is left, 1 is centre and 2 is right; any other value draws nothing.
  if (!ContextReady() || text == nullptr || align < 0 || align > 2) return;
  std::string_view s(text);
  const int32_t cell = plat::FontCellHeight(TextDC.font);
  const RectI box{left, top, right, bottom};
  int64_t y = top;
  for (const BoxLine& line : LayoutBox(s, int64_t{right} - left)) {
    if (y >= bottom) break;
    const int64_t x = align == 0   ? left
                      : align == 1 ? (int64_t{left} + right - line.width) / 2
                                   : int64_t{right} - line.width;
    TextOut(static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), static_cast<int32_t>(y),
            s.substr(line.begin, line.end - line.begin), box);
    y += cell;
  }
}

// The same layout as DrawTextBox, times the cell height; top and bottom are ignored. Three lines
// with a cell height of 16 give 48, and the result is capped at INT32_MAX.
int MeasureTextBox(int left, int, int right, int, const char* text) {
  if (!ContextReady() || text == nullptr) return 0;
  const int64_t height =
      static_cast<int64_t>(LayoutBox(text, int64_t{right} - left).size()) * plat::FontCellHeight(TextDC.font);
  return static_cast<int>(std::min<int64_t>(height, INT32_MAX));
}
