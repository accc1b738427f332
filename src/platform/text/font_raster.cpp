// Fonts and glyphs: FreeType outlines rendered monochrome, kept as pixel runs
// per font and character so that a text drawn every frame costs only the
// copying of its runs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/font_raster.h"
#include "platform/text/font_raster_internal.h"

namespace plat {
namespace {

// Used when a request's height is 0.
constexpr int32_t kDefaultCellHeight = 16;
// Far beyond any screen; keeps a wild height from rendering giant glyphs.
constexpr int32_t kMaxCellHeight = 2048;
// DropUnusedFonts keeps at most this many fonts whose refs are 0, and erases the least recently
// used beyond that.
constexpr size_t kMaxUnusedFonts = 32;
// 1 << 24 pixels. RenderText and RenderChar draw nothing for an origin farther out than this, and
// RenderText stops laying out glyphs once the pen passes it.
constexpr int32_t kFarAway = 1 << 24;
// The built-in font: its glyphs' rows and columns, and its cells' size.
constexpr int32_t kBuiltinGlyphRows = 9, kBuiltinGlyphColumns = 5;
constexpr int32_t kBuiltinCellWidth = 6, kBuiltinCellHeight = 11;
// Scales beyond any screen's need.
constexpr int32_t kMaxBuiltinScale = 64;

struct Point {
  double x, y;
};

// Scan-converts a convex polygon by pixel centres into runs.
template <typename Emit>
void FillConvex(const Point* pts, int n, Emit&& emit) {
  // Rows are taken whose centre y + 0.5 lies in [top, bottom). Example: top 2.3 and bottom 5.7
  // give y0 = ceil(1.8) = 2 and y1 = ceil(5.2) = 6, so rows 2 to 5.
  double top = pts[0].y, bottom = pts[0].y;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, pts[i].y);
    bottom = std::max(bottom, pts[i].y);
  }
  int32_t y0 = static_cast<int32_t>(std::ceil(top - 0.5));
  int32_t y1 = static_cast<int32_t>(std::ceil(bottom - 0.5));
  for (int32_t y = y0; y < y1; ++y) {
    double cy = y + 0.5, xl = 1e300, xr = -1e300;
    for (int i = 0; i < n; ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % n];
      // The half-open test counts a vertex on the scanline for one edge only, and it skips
      // horizontal edges, so the division below never divides by zero.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
        double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
        xl = std::min(xl, x);
        xr = std::max(xr, x);
      }
    }
    if (xl > xr) continue;
    // Columns whose centres lie in [xl, xr). Example: xl 1.2 and xr 4.5 give columns 2 to 3;
    // column 4's centre, 4.5, is excluded.
    int32_t x0 = static_cast<int32_t>(std::ceil(xl - 0.5));
    int32_t x1 = static_cast<int32_t>(std::ceil(xr - 0.5));
    if (x1 > x0) emit(TextSpan{y, x0, x1});
  }
}

// Span y is negative above the baseline. Advance is how far the pen moves along the baseline, in
// whole pixels.
struct Glyph {
  int32_t advance = 0;
  std::vector<TextSpan> spans;  // relative to the pen on the baseline
};

// FT_New_Memory_Face reads from this buffer without copying it. The bytes must therefore outlive
// every face made from them, and fonts opened on the same file share one FaceData.
struct FaceData {
  std::vector<unsigned char> bytes;
};

}  // namespace

// refs counts open handles. A font at 0 stays cached for reuse until DropUnusedFonts evicts it.
// Glyphs are cached twice: by Shift-JIS code for RenderText and MeasureText, and by Unicode
// character for CharAdvance and RenderChar.
struct Font {
  FontRequest request;
  int refs = 0;
  bool test = false;
  int32_t builtinScale = 0;  // the built-in font's, 0 for any other
  FT_Face face = nullptr;
  std::shared_ptr<FaceData> data;
  int32_t cell = 0, ascent = 0;
  int32_t underlineTop = 0, underlineThickness = 1;  // from the top of the cell
  double cosA = 1, sinA = 0;
  bool bold = false;
  std::unordered_map<uint16_t, Glyph> glyphs;
  std::unordered_map<char32_t, Glyph> unicodeGlyphs;

  // The body runs before the members are destroyed, so the face is closed while data still holds
  // its bytes.
  ~Font() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// One instance for the process. fonts runs from least to most recently used. files keeps each font
// file's bytes by path, and codes caches each Shift-JIS code's character.
struct TextSystem {
  FT_Library library = nullptr;
  bool testFont = false;
  std::map<std::string, std::shared_ptr<FaceData>> files;
  std::vector<std::unique_ptr<Font>> fonts;
  std::unordered_map<uint16_t, char32_t> codes;

  TextSystem() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  // Fonts go first because each FT_Face belongs to the library and must be freed before it.
  ~TextSystem() {
    fonts.clear();
    if (library) FT_Done_FreeType(library);
  }
};

TextSystem& System() {
  static TextSystem system;
  return system;
}

// A failed read is not cached, so the next call tries the file again.
std::shared_ptr<FaceData> LoadFile(const std::string& path) {
  auto& sys = System();
  if (auto it = sys.files.find(path); it != sys.files.end()) return it->second;
  auto data = std::make_shared<FaceData>();
  if (!ReadFile(path, FileKind::kFont, &data->bytes)) return nullptr;
  sys.files.emplace(path, data);
  return data;
}

// Decodes only the first character, without checking the continuation bytes. Example: E3 81 82
// gives (3 << 12) | (1 << 6) | 2 = 0x3042. Empty input or an unknown lead byte gives '?'.
char32_t DecodeUtf8(const std::string& s) {
  if (s.empty()) return U'?';
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  char32_t c = b(0);
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0 && s.size() >= 2) return ((c & 0x1F) << 6) | (b(1) & 0x3F);
  if ((c & 0xF0) == 0xE0 && s.size() >= 3) return ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if ((c & 0xF8) == 0xF0 && s.size() >= 4)
    return ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  return U'?';
}

// The result is cached even when it is the '?' fallback. A two-byte code goes into the converter
// high byte first.
char32_t CodePoint(uint16_t sjis) {
  auto& codes = System().codes;
  if (auto it = codes.find(sjis); it != codes.end()) return it->second;
  std::string bytes;
  if (sjis > 0xFF) bytes.push_back(static_cast<char>(sjis >> 8));
  bytes.push_back(static_cast<char>(sjis & 0xFF));
  char32_t cp = DecodeUtf8(SjisToUtf8(bytes));
  codes.emplace(sjis, cp);
  return cp;
}

bool IsControl(char32_t code) { return code < 0x20 || code == 0x7F; }
// The codes the test font draws with no pixels.
bool IsBlank(uint16_t code) { return code <= 0x20 || code == 0x7F || code == 0x8140; }

// Metrics without any face. Example: a cell of 16 gives ascent 12 and an underline at row 13.
void SetupTestFont(Font& f, int32_t cell) {
  f.test = true;
  f.cell = cell;
  f.ascent = cell * 3 / 4;
  f.underlineTop = std::min(f.ascent + 1, cell - 1);
  f.underlineThickness = 1;
}

// A positive height is the cell height and sets the em from it; a negative height is the em size
// and sets the cell. Example: upem 1000, ascent 900, descent 300. Height 16 gives em 13.33 and
// ascent round(16·900/1200) = 12. Height -16 gives cell round(19.2) = 19.
bool SetupFreeTypeFont(Font& f, int32_t height) {
  auto& sys = System();
  if (!sys.library) return false;
  auto file = detail::ResolveFace(f.request.face);
  if (!file) return false;
  f.data = LoadFile(file->path);
  if (!f.data) return false;
  if (FT_New_Memory_Face(sys.library, f.data->bytes.data(), static_cast<FT_Long>(f.data->bytes.size()), file->index,
                         &f.face) != 0) {
    f.face = nullptr;
    return false;
  }
  FT_Face face = f.face;
  // The cell is what a Windows desktop makes it: the OS/2 win ascent plus
  // descent; hhea where the font has no OS/2 table.
  double asc = face->ascender, desc = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  }
  double upem = face->units_per_EM ? face->units_per_EM : 1000;
  // Keeps the divisions below away from a zero or negative sum.
  if (asc + desc <= 0) asc = upem, desc = 0;
  double em;
  if (height > 0) {
    f.cell = height;
    em = height * upem / (asc + desc);
  } else {
    em = -height;
    f.cell = std::max<int32_t>(1, static_cast<int32_t>(std::lround(em * (asc + desc) / upem)));
  }
  f.ascent = std::clamp<int32_t>(static_cast<int32_t>(std::lround(f.cell * asc / (asc + desc))), 0, f.cell);
  FT_Size_RequestRec req{};
  req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  req.width = 0;
  // FreeType sizes are 26.6 fixed point, so the em in pixels is multiplied by 64.
  req.height = static_cast<FT_Long>(std::lround(em * 64));
  if (req.height < 1) req.height = 1;
  if (FT_Request_Size(face, &req) != 0) return false;
  double scale = em / upem;
  // FreeType's underline position is negative below the baseline. Negating it gives pixels
  // downward. The bar is then centred on that line and clamped into the cell.
  int32_t ulPos = static_cast<int32_t>(std::lround(-face->underline_position * scale));
  f.underlineThickness = std::max<int32_t>(1, static_cast<int32_t>(std::lround(face->underline_thickness * scale)));
  f.underlineTop = std::clamp<int32_t>(f.ascent + ulPos - f.underlineThickness / 2, 0, std::max(0, f.cell - 1));
  return true;
}

// top is the offset of row 0 from the baseline, with y down. Bits are read most significant first
// within each byte.
void RunsFromMono(const FT_Bitmap& bm, int32_t left, int32_t top, std::vector<TextSpan>& out) {
  for (unsigned r = 0; r < bm.rows; ++r) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    int32_t start = -1;
    // The loop runs one column past the width so that a run reaching the right edge is closed.
    for (unsigned c = 0; c <= bm.width; ++c) {
      bool on = c < bm.width && (row[c >> 3] & (0x80 >> (c & 7)));
      if (on && start < 0) start = static_cast<int32_t>(c);
      if (!on && start >= 0) {
        out.push_back({top + static_cast<int32_t>(r), left + start, left + static_cast<int32_t>(c)});
        start = -1;
      }
    }
  }
}

// Text space (u along the baseline from the pen, v down from the top of the
// cell) to screen offsets from the pen on the baseline.
Point ToScreen(const Font& f, double u, double v) {
  // A positive angle turns text counter-clockwise on screen. Example: cosA 0 and sinA 1 map u = 10
  // to (0, -10), straight up.
  double dv = v - f.ascent;
  return {u * f.cosA + dv * f.sinA, -u * f.sinA + dv * f.cosA};
}

void FillTextRect(const Font& f, double u0, double v0, double u1, double v1, std::vector<TextSpan>& out) {
  Point q[4] = {ToScreen(f, u0, v0), ToScreen(f, u1, v0), ToScreen(f, u1, v1), ToScreen(f, u0, v1)};
  FillConvex(q, 4, [&](const TextSpan& s) { out.push_back(s); });
}

// A glyph by its Unicode character; control has neither advance nor
// pixels, wide and blank say how the test font draws it (a double-byte
// cell, no pixels).
Glyph MakeGlyph(Font& f, char32_t cp, bool control, bool wide, bool blank) {
  Glyph g;
  if (f.builtinScale > 0) {
    if (control) return g;
    const int32_t scale = f.builtinScale;
    g.advance = kBuiltinCellWidth * scale;
    const char* rows = detail::BuiltinGlyphRows(cp);
    // A character without a built-in glyph is drawn as '?'.
    if (rows == nullptr) rows = detail::BuiltinGlyphRows(U'?');
    // Row r of the glyph is row r + 1 of its cell; the baseline lies under row 6.
    for (int32_t r = 0; r < kBuiltinGlyphRows; ++r) {
      // Each row in the table takes the glyph's columns plus one separator character.
      const char* row = rows + r * (kBuiltinGlyphColumns + 1);
      for (int32_t c = 0; c < kBuiltinGlyphColumns;) {
        if (row[c] != '#') {
          ++c;
          continue;
        }
        int32_t end = c;
        while (end < kBuiltinGlyphColumns && row[end] == '#') ++end;
        // Each '#' run becomes scale rows of scale-wide pixels. Example: scale 2 turns row 0 into
        // y -14 and -13, just under the cell's top at -16.
        for (int32_t dy = 0; dy < scale; ++dy) g.spans.push_back({(r - 7) * scale + dy, c * scale, end * scale});
        c = end;
      }
    }
    return g;
  }
  if (f.test) {
    // A wide code takes a whole cell, a narrow one half a cell, and a control code none. Bold adds
    // one pixel, and its box fills the full advance instead of leaving a one-pixel gap.
    int32_t adv = wide ? f.cell : std::max(1, f.cell / 2);
    if (control) adv = 0;
    if (adv > 0 && f.bold) adv += 1;
    g.advance = adv;
    if (!blank) FillTextRect(f, 0, 0, f.bold ? adv : adv - 1, f.cell - 1, g.spans);
    return g;
  }
  if (control) return g;
  FT_Face face = f.face;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  // Advance is in 26.6; adding 32 rounds it to the nearest pixel.
  g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
  if (f.bold) {
    // 64 is one pixel in 26.6, and it is added horizontally only, which is why the advance grows
    // by exactly 1.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    g.advance += 1;
  }
  if (f.request.italic) {
    // Shifts x by 0x3800 / 0x10000 = 0.21875 of y, slanting glyphs to the right.
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (f.request.escapement % 3600 != 0) {
    // A 16.16 rotation with y up, turning the same way as ToScreen. The advance stays along the
    // baseline; RenderText rotates the pen instead.
    FT_Matrix rot{
        static_cast<FT_Fixed>(std::lround(f.cosA * 65536)), static_cast<FT_Fixed>(std::lround(-f.sinA * 65536)),
        static_cast<FT_Fixed>(std::lround(f.sinA * 65536)), static_cast<FT_Fixed>(std::lround(f.cosA * 65536))};
    FT_Outline_Transform(&slot->outline, &rot);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  // A bitmap in any other pixel mode leaves the glyph with an advance but no pixels.
  if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    RunsFromMono(slot->bitmap, slot->bitmap_left, -slot->bitmap_top, g.spans);
  return g;
}

// Glyphs are made on first use and kept for the font's life. The returned reference stays valid
// across later insertions because unordered_map does not move its elements.
const Glyph& GlyphFor(Font& f, uint16_t code) {
  auto it = f.glyphs.find(code);
  if (it == f.glyphs.end())
    it = f.glyphs.emplace(code, MakeGlyph(f, CodePoint(code), IsControl(code), code > 0xFF, IsBlank(code))).first;
  return it->second;
}

// The Japanese faces draw U+005C as the yen sign, as Shift-JIS text means it (and the engine's
// text keeps it so); desktop text means a backslash, the path separator and the escape of a
// spelled-out name: the slash mirrored in its cell.
Glyph Backslash(Font& f) {
  Glyph g = MakeGlyph(f, U'/', false, false, false);
  // Mirrors each span within [0, advance). Example: advance 8 turns [5, 7) into [1, 3).
  for (TextSpan& s : g.spans) s = {s.y, g.advance - s.x1, g.advance - s.x0};
  return g;
}

const Glyph& UnicodeGlyphFor(Font& f, char32_t cp) {
  auto it = f.unicodeGlyphs.find(cp);
  if (it == f.unicodeGlyphs.end()) {
    const bool blank = cp <= 0x20 || cp == 0x7F || cp == 0x3000;
    // The mirrored slash is used for FreeType faces only. The test font and the built-in font draw
    // backslash by their own rules.
    it = f.unicodeGlyphs
             .emplace(cp, cp == U'\\' && !f.test && f.builtinScale == 0
                              ? Backslash(f)
                              : MakeGlyph(f, cp, IsControl(cp), cp >= 0x80, blank))
             .first;
  }
  return it->second;
}

uint16_t CodeAt(std::string_view text, size_t i, size_t len) {
  auto b = [&](size_t k) { return static_cast<uint16_t>(static_cast<uint8_t>(text[k])); };
  // A two-byte character is read lead byte first, matching the keys of CodePoint.
  return len == 2 ? static_cast<uint16_t>(b(i) << 8 | b(i + 1)) : b(i);
}

void DropUnusedFonts() {
  auto& fonts = System().fonts;
  size_t unused = 0;
  for (auto& f : fonts) unused += f->refs == 0;
  // Erasing from the front takes the least recently used first. A font just opened has refs 1 and
  // so is never dropped here.
  for (auto it = fonts.begin(); unused > kMaxUnusedFonts && it != fonts.end();) {
    if ((*it)->refs == 0) {
      it = fonts.erase(it);
      --unused;
    } else {
      ++it;
    }
  }
}

}  // namespace

void UseFixedTestFont(bool on) {
  auto& sys = System();
  if (sys.testFont == on) return;
  sys.testFont = on;
  // Fonts still held keep what they are; unused ones must not be reused.
  std::erase_if(sys.fonts, [](const std::unique_ptr<Font>& f) { return f->refs == 0; });
}

Font* OpenFont(const FontRequest& request) {
  auto& sys = System();
  for (auto it = sys.fonts.begin(); it != sys.fonts.end(); ++it) {
    // A built-in font never answers a request, and a font made under the other test-font setting
    // is never reused.
    if ((*it)->request == request && (*it)->test == sys.testFont && (*it)->builtinScale == 0) {
      ++(*it)->refs;
      // Most recently used last, so that eviction takes the oldest.
      std::rotate(it, it + 1, sys.fonts.end());
      return sys.fonts.back().get();
    }
  }
  auto font = std::make_unique<Font>();
  font->request = request;
  // Example: height 0 becomes 16, and 5000 becomes 2048.
  int32_t height = request.height == 0 ? kDefaultCellHeight : request.height;
  height = std::clamp(height, -kMaxCellHeight, kMaxCellHeight);
  // Escapement is in tenths of a degree. Example: 450 % 3600 = 450 gives 45 degrees; a negative
  // value keeps its sign and turns clockwise.
  double angle = (request.escapement % 3600) / 10.0 * std::numbers::pi / 180.0;
  font->cosA = std::cos(angle);
  font->sinA = std::sin(angle);
  if (request.escapement % 3600 == 0) font->cosA = 1, font->sinA = 0;
  // Any weight of 600 or more is drawn bold.
  font->bold = request.weight >= 600;
  if (sys.testFont) {
    SetupTestFont(*font, height > 0 ? height : -height);
  } else if (!SetupFreeTypeFont(*font, height)) {
    // A font whose face cannot be set up is not cached, so the same request tries again next time.
    return nullptr;
  }
  font->refs = 1;
  sys.fonts.push_back(std::move(font));
  Font* out = sys.fonts.back().get();
  DropUnusedFonts();
  return out;
}

Font* OpenBuiltinFont(int32_t scale) {
  auto& sys = System();
  // Example: a scale of 0 becomes 1.
  scale = std::clamp(scale, 1, kMaxBuiltinScale);
  for (auto it = sys.fonts.begin(); it != sys.fonts.end(); ++it) {
    if ((*it)->builtinScale == scale) {
      ++(*it)->refs;
      std::rotate(it, it + 1, sys.fonts.end());
      return sys.fonts.back().get();
    }
  }
  auto font = std::make_unique<Font>();
  font->builtinScale = scale;
  font->cell = kBuiltinCellHeight * scale;
  font->ascent = 8 * scale;  // a row of the cell over the glyph's seven
  font->underlineTop = font->ascent + scale;
  font->underlineThickness = scale;
  font->refs = 1;
  sys.fonts.push_back(std::move(font));
  Font* out = sys.fonts.back().get();
  DropUnusedFonts();
  return out;
}

void CloseFont(Font* font) {
  // refs never drops below 0, so an extra close is harmless. The font stays cached until it is
  // evicted.
  if (font && font->refs > 0) --font->refs;
  DropUnusedFonts();
}

int32_t FontCellHeight(Font* font) { return font ? font->cell : 0; }

TextSize MeasureText(Font* font, std::string_view sjis) {
  TextSize size;
  if (!font) return size;
  int64_t width = 0;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = SjisCharLength(sjis, i);
    width += GlyphFor(*font, CodeAt(sjis, i, len)).advance;
    i += len;
  }
  // The sum is taken in 64 bits and clamped, so a long string reports INT32_MAX rather than
  // wrapping.
  size.width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
  size.height = font->cell;
  return size;
}

void RenderText(Font* font, std::string_view sjis, int32_t x, int32_t y, bool background, TextSpanSink sink,
                void* user) {
  if (!font || !sink) return;
  // Nothing this far from the origin can reach a surface; the limit keeps
  // every coordinate below well inside an int.
  if (x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway) return;
  Font& f = *font;
  // Exact comparison is safe because OpenFont sets 1 and 0 exactly for a zero escapement.
  bool upright = f.sinA == 0 && f.cosA == 1;
  int32_t total = 0;
  if (background || f.request.underline) total = std::min(MeasureText(font, sjis).width, kFarAway);
  // The pen on the baseline, where the top-left of the cell is (x, y).
  double baseX = x + f.ascent * f.sinA, baseY = y + f.ascent * f.cosA;
  std::vector<TextSpan> shape;
  if (background && total > 0) {
    if (upright) {
      // An upright background is one span per cell row across the measured width. false tells the
      // sink it is background, not ink.
      for (int32_t r = 0; r < f.cell; ++r) sink(user, {y + r, x, x + total}, false);
    } else {
      FillTextRect(f, 0, 0, total, f.cell, shape);
      int32_t px = static_cast<int32_t>(std::lround(baseX)), py = static_cast<int32_t>(std::lround(baseY));
      for (auto s : shape) sink(user, {s.y + py, s.x0 + px, s.x1 + px}, false);
    }
  }
  int32_t pen = 0;
  // The pen check stops a long string before the sums below can overflow.
  for (size_t i = 0; i < sjis.size() && pen <= kFarAway;) {
    size_t len = SjisCharLength(sjis, i);
    const Glyph& g = GlyphFor(f, CodeAt(sjis, i, len));
    int32_t px, py;
    if (upright) {
      px = x + pen;
      py = y + f.ascent;
    } else {
      px = static_cast<int32_t>(std::lround(baseX + pen * f.cosA));
      py = static_cast<int32_t>(std::lround(baseY - pen * f.sinA));
    }
    for (auto s : g.spans) sink(user, {s.y + py, s.x0 + px, s.x1 + px}, true);
    pen += g.advance;
    i += len;
  }
  if (f.request.underline && total > 0) {
    shape.clear();
    // The underline runs the measured width, from underlineTop for underlineThickness rows,
    // rotated with the text.
    FillTextRect(f, 0, f.underlineTop, total, f.underlineTop + f.underlineThickness, shape);
    int32_t px = static_cast<int32_t>(std::lround(baseX)), py = static_cast<int32_t>(std::lround(baseY));
    for (auto s : shape) sink(user, {s.y + py, s.x0 + px, s.x1 + px}, true);
  }
}

int32_t CharAdvance(Font* font, char32_t cp) { return font ? UnicodeGlyphFor(*font, cp).advance : 0; }

bool FontHasChar(Font* font, char32_t cp) {
  if (!font) return false;
  if (font->builtinScale > 0) return detail::BuiltinGlyphRows(cp) != nullptr;
  // The test font claims every character. For FreeType, index 0 is the face's missing-glyph box.
  return font->test || FT_Get_Char_Index(font->face, cp) != 0;
}

int32_t RenderChar(Font* font, char32_t cp, int32_t x, int32_t y, TextSpanSink sink, void* user) {
  if (!font || !sink || x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway) return 0;
  const Glyph& g = UnicodeGlyphFor(*font, cp);
  // Upright only: the glyph's runs are relative to the pen on the baseline.
  for (auto s : g.spans) sink(user, {s.y + y + font->ascent, s.x0 + x, s.x1 + x}, true);
  return g.advance;
}

}  // namespace plat
