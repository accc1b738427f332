/*
 * Turns UTF-8 text into a float coverage mask and builds menu lettering from such masks. One
 * FreeType face, found through fontconfig or a fixed path, is opened lazily on first use and
 * shared by every thread under a single mutex. CloseFonts releases the face and must follow the
 * last RenderText; after it the face stays closed and text uses the built-in 5x7 font. RenderText
 * places glyph bitmaps along a pen and sums them into a tight box. Pad, Dilate and Blur then
 * derive the outline and glow masks that Lettering draws beneath the gradient fill.
 */
#include "font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <mutex>

namespace ag {

namespace {

struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // This is set after the first attempt whether or not the attempt succeeded, so a missing font is
  // looked up only once.
  bool tried = false;
};

std::string FindFontFile() {
  std::string path;
  if (FcInit()) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    // The standard substitution steps fill in defaults, so that FcFontMatch can return the closest
    // installed face even when the named family is absent.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcFini();  // only one look-up is needed; release the configuration now
  }
  if (!path.empty()) return path;
  // Without a usable fontconfig, try the Debian location of the IPA face directly.
  const char* ipa = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  if (FILE* f = std::fopen(ipa, "rb")) {
    std::fclose(f);
    return ipa;
  }
  return {};
}

std::mutex& FontLock() {
  static std::mutex m;
  return m;
}

// Callers hold FontLock(): one FreeType face serves every painting thread.
Face& TheFace() {
  // The face is a function-local static, so it lives until CloseFonts, while the lookup runs only
  // on the first call.
  static Face f;
  if (!f.tried) {
    f.tried = true;
    std::string path = FindFontFile();
    if (!path.empty() && FT_Init_FreeType(&f.lib) == 0) {
      if (FT_New_Face(f.lib, path.c_str(), 0, &f.face) != 0) f.face = nullptr;
    }
  }
  return f;
}

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp = c;
    int n = 0;
    // The lead byte sets the count of continuation bytes, each of which adds six bits. For
    // example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Bytes below 0xC0 pass through as their own
    // value, and a sequence cut off at the end keeps the bits read so far.
    if (c >= 0xF0)
      cp = c & 0x07, n = 3;
    else if (c >= 0xE0)
      cp = c & 0x0F, n = 2;
    else if (c >= 0xC0)
      cp = c & 0x1F, n = 1;
    ++i;
    for (int k = 0; k < n && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

Mask PixelFallback(const std::string& s, float px) {
  // One font pixel stands for every 8 requested pixels, with at least one. For example, px = 24
  // gives scale 3 and a mask 21 pixels high. The advance of six cells per character matches
  // PixelTextWidth with the gap equal to scale.
  int scale = std::max(1, int(px / 8));
  Mask m;
  m.w = std::max(1, PixelTextWidth(s, scale, scale));
  m.h = 7 * scale;
  m.a.assign(size_t(m.w) * m.h, 0.f);
  int x = 0;
  for (char ch : s) {
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 5; ++k)
        if (PixelGlyph(ch, k, r))
          for (int yy = 0; yy < scale; ++yy)
            for (int xx = 0; xx < scale; ++xx) m.a[size_t(r * scale + yy) * m.w + x + k * scale + xx] = 1;
    x += 6 * scale;
  }
  return m;
}

}  // namespace

void CloseFonts() {
  std::lock_guard<std::mutex> lock(FontLock());
  Face& f = TheFace();
  if (f.face) FT_Done_Face(f.face);
  if (f.lib) FT_Done_FreeType(f.lib);
  f.face = nullptr;
  f.lib = nullptr;
}

Mask RenderText(const std::string& utf8, float px, float embolden, float tracking) {
  std::lock_guard<std::mutex> lock(FontLock());
  Face& f = TheFace();
  // The size is the rounded em height. With no face, or a size the face rejects, the pixel font is
  // used.
  if (!f.face || FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px + 0.5f)) != 0) return PixelFallback(utf8, px);
  struct G {
    int x, y, w, h;
    std::vector<uint8_t> bits;
  };
  std::vector<G> gl;
  int pen = 0, minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  for (uint32_t cp : Decode(utf8)) {
    // Characters that fail to load or render are skipped without advancing the pen.
    if (FT_Load_Char(f.face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
    FT_GlyphSlot s = f.face->glyph;
    // FreeType outline distances are in 26.6 fixed point, hence the factor 64.
    if (embolden > 0 && s->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&s->outline, FT_Pos(embolden * 64));
    if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL) != 0) continue;
    G g;
    g.x = pen + s->bitmap_left;
    // bitmap_top is measured upward from the baseline, so negating it puts the baseline at y = 0
    // with y growing downward, as on the canvas.
    g.y = -s->bitmap_top;
    g.w = int(s->bitmap.width);
    g.h = int(s->bitmap.rows);
    // Rows are read by pitch because the FreeType buffer may pad each row beyond its width.
    for (int r = 0; r < g.h; ++r)
      for (int c = 0; c < g.w; ++c) g.bits.push_back(s->bitmap.buffer[r * s->bitmap.pitch + c]);
    // Empty bitmaps, such as spaces, still advance the pen but do not widen the box.
    if (g.w > 0 && g.h > 0) {
      minX = std::min(minX, g.x), minY = std::min(minY, g.y);
      maxX = std::max(maxX, g.x + g.w), maxY = std::max(maxY, g.y + g.h);
    }
    // The advance is taken in whole pixels from the 26.6 value, then widened by the embolden
    // amount and the extra tracking.
    pen += int((s->advance.x >> 6) + embolden + tracking);
    gl.push_back(std::move(g));
  }
  Mask m;
  // If no glyph left any ink, the box is still inverted, and the pixel font is used instead.
  if (maxX <= minX) return PixelFallback(utf8, px);
  m.w = maxX - minX;
  m.h = maxY - minY;
  m.a.assign(size_t(m.w) * m.h, 0.f);
  for (const G& g : gl)
    for (int r = 0; r < g.h; ++r)
      for (int c = 0; c < g.w; ++c) {
        float& d = m.a[size_t(g.y - minY + r) * m.w + (g.x - minX + c)];
        // Where glyphs overlap their coverage adds, capped at 1.
        d = std::min(1.f, d + g.bits[size_t(r) * g.w + c] / 255.f);
      }
  return m;
}

Mask Pad(const Mask& m, int b) {
  Mask o;
  o.w = m.w + 2 * b, o.h = m.h + 2 * b;
  // The mask is copied into the middle of a zero border b pixels wide on every side, which leaves
  // room for Dilate and Blur to spread.
  o.a.assign(size_t(o.w) * o.h, 0.f);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) o.a[size_t(y + b) * o.w + x + b] = m.a[size_t(y) * m.w + x];
  return o;
}

Mask Dilate(const Mask& m, int r) {
  Mask o = m;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float v = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r + r) v = std::max(v, m.At(x + dx, y + dy));
      o.a[size_t(y) * m.w + x] = v;
    }
  return o;
}

Mask Blur(const Mask& m, int r) {
  Mask t = m, o = m;
  // Two rounds of a horizontal then vertical box filter of width 2r+1 give a bell-shaped spread.
  // Samples beyond the edge count as 0, so values near the border fade.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        float s = 0;
        for (int d = -r; d <= r; ++d) s += o.At(x + d, y);
        t.a[size_t(y) * m.w + x] = s / (2 * r + 1);
      }
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        float s = 0;
        for (int d = -r; d <= r; ++d) s += t.At(x, y + d);
        o.a[size_t(y) * m.w + x] = s / (2 * r + 1);
      }
  }
  return o;
}

void Lettering(Canvas& cv, const std::string& text, int cx, int top, float size, Rgb topCol, Rgb bottomCol, Rgb outline,
               float embolden, Rgb glow) {
  Mask m = Pad(RenderText(text, size, embolden), 6);
  // The six-pixel pad gives the outline and glow room to spread, and y = top - 6 puts the unpadded
  // text box at top.
  int x = cx - m.w / 2, y = top - 6;
  // The glow is drawn first and additively, then the outline, then the fill, so each later layer
  // covers the one before.
  if (glow.r + glow.g + glow.b > 0) DrawMask(cv, Blur(Dilate(m, 2), 3), x, y, glow, 0.9f, true);
  // The outline width grows with size: size 36 gives 2 pixels, and anything under 36 gives 1.
  DrawMask(cv, Dilate(m, std::max(1, int(size / 18))), x, y, outline);
  // The gradient runs from 0 at the first unpadded row to 1 at the last. The divisor is kept at
  // least 1 for very short masks.
  DrawMask(cv, m, x, y,
           [&](int, int j) { return Mix(topCol, bottomCol, Clamp01(float(j - 6) / std::max(1, m.h - 12))); });
}

}  // namespace ag
