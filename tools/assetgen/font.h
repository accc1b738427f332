// Lettering: text rendered to a coverage mask with FreeType (a Gothic face found through fontconfig),
// falling back to the built-in pixel font when no face can be opened, plus mask effects (outline, blur).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace ag {

struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[size_t(y) * w + x]; }
};

// Text in a tight box; pixelHeight is the em size. embolden widens the strokes by that many pixels.
Mask RenderText(const std::string& utf8, float pixelHeight, float embolden = 0, float tracking = 0);
// Releases the face; call once when every picture is painted.
void CloseFonts();
Mask Pad(const Mask& m, int border);
Mask Dilate(const Mask& m, int r);
Mask Blur(const Mask& m, int r);

template <class COL>
void DrawMask(Canvas& cv, const Mask& m, int x, int y, COL colour, float k = 1, bool additive = false) {
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      float a = m.a[size_t(j) * m.w + i] * k;
      if (a <= 0.002f) continue;
      Rgb c = colour(i, j);
      if (additive)
        cv.Add(x + i, y + j, c, a);
      else
        cv.Over(x + i, y + j, c, std::min(1.f, a));
    }
}
inline void DrawMask(Canvas& cv, const Mask& m, int x, int y, Rgb c, float k = 1, bool additive = false) {
  DrawMask(
      cv, m, x, y, [&](int, int) { return c; }, k, additive);
}

// Centred lettering with a dark outline and a gradient fill, the common look of menu text.
void Lettering(Canvas& cv, const std::string& text, int cx, int top, float size, Rgb topCol, Rgb bottomCol,
               Rgb outline = {0.06f, 0.06f, 0.12f}, float embolden = 0.6f, Rgb glow = {0, 0, 0});

}  // namespace ag
