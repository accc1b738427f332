// GDI-style drawing on the back buffer, rasterised here into its pixels.
#include "engine/draw/gdi_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "platform/font_raster.h"
#include "platform/sjis.h"
#include "platform/system.h"

BackBufferContext BackBufferDC;
int32_t FpsFrames = 0;
float Fps = 0.0f;
float FpsMax = 0.0f;
// The high start lets the first non-zero reading become the minimum.
float FpsMin = 999.9f;
// The clock counts from the program's start, so 0 is its start time: the
// first DrawFps closes an empty window.
uint32_t FpsDeadline = 0;

bool GetBackBufferDC() {
  // Any context already held is given back first, so locks never stack.
  ReleaseBackBufferDC();
  plat::Surface* s = BackBuffer();
  if (s == nullptr) return false;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  // On a failed lock, BackBufferDC stays empty after the release above.
  if (plat::LockSurface(s, &pixels, &pitch) != plat::kVideoOk) return false;
  BackBufferDC = {s, pixels, pitch};
  return true;
}

void ReleaseBackBufferDC() {
  // A context taken before the screen was released is dropped untouched.
  if (BackBufferDC.surface != nullptr && BackBufferDC.surface == BackBuffer())
    plat::UnlockSurface(BackBufferDC.surface);
  // The context is cleared in every case, even when the surface was not unlocked.
  BackBufferDC = {};
}

namespace {

// Plots into the held context, clipped to the surface.
struct Canvas {
  uint16_t* pixels;
  int32_t stride;  // pixels per row
  int32_t width, height;

  // This fills the half-open run x0 to x1 of row y, cut to the surface.
  void Span(int32_t y, int32_t x0, int32_t x1, uint16_t v) const {
    if (y < 0 || y >= height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x0 < x1)
      std::fill(pixels + static_cast<ptrdiff_t>(y) * stride + x0, pixels + static_cast<ptrdiff_t>(y) * stride + x1, v);
  }
  void Plot(int32_t x, int32_t y, uint16_t v) const {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<ptrdiff_t>(y) * stride + x] = v;
  }
};

// Runs body with the back buffer's context held; nothing when it cannot be had.
template <typename Body>
void WithCanvas(Body&& body) {
  if (!GetBackBufferDC()) return;
  // The pitch is in bytes and each pixel is 16 bits, so the stride is pitch / 2.
  Canvas c{BackBufferDC.pixels, BackBufferDC.pitch / 2, BackBufferDC.surface->width, BackBufferDC.surface->height};
  body(c);
  ReleaseBackBufferDC();
}

// Cuts the segment to the box (Liang-Barsky); false when nothing is left.
bool CutToBox(double& ax, double& ay, double& bx, double& by, double l, double t, double r, double b) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  // For each side, p is the segment's change across that boundary and q is the start point's
  // distance inside it.
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax - l, r - ax, ay - t, b - ay};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to a side either lies wholly outside it, when q < 0, or is unaffected by
    // it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double u = q[i] / p[i];
    // Sides the segment enters raise t0 and sides it leaves lower t1.
    if (p[i] < 0)
      t0 = std::max(t0, u);
    else
      t1 = std::min(t1, u);
  }
  if (t0 > t1) return false;
  // The end is moved first, because it is computed from the start as it was before the cut.
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax += t0 * dx;
  ay += t0 * dy;
  return true;
}

// A one-pixel line, its last point left out (as a pen moving to it does).
void ThinLine(const Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t v) {
  bool plotEnd = false;
  // A point counts as far when it lies more than 2 pixels off the surface.
  const auto far = [&](int32_t x, int32_t y) { return x < -2 || y < -2 || x > c.width + 2 || y > c.height + 2; };
  if (far(x1, y1) || far(x2, y2)) {
    // Only the part near the surface can show; walking the rest could take long.
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!CutToBox(ax, ay, bx, by, -2, -2, c.width + 2, c.height + 2)) return;
    // When the real end was cut away, the cut end is not where the pen stops, so it is plotted.
    plotEnd = far(x2, y2);
    x1 = static_cast<int32_t>(std::lround(ax));
    y1 = static_cast<int32_t>(std::lround(ay));
    x2 = static_cast<int32_t>(std::lround(bx));
    y2 = static_cast<int32_t>(std::lround(by));
  }
  // This is Bresenham's walk, with dy kept negative so that one error term serves both axes.
  const int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int32_t err = dx + dy, x = x1, y = y1;
  // The loop stops on reaching the end without plotting it, so a zero-length line draws nothing.
  while (x != x2 || y != y2) {
    c.Plot(x, y, v);
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (plotEnd) c.Plot(x2, y2, v);
}

// A wide pen: every pixel within half the width of the segment (round ends).
void WideLine(const Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width, uint16_t v) {
  const double r = width / 2.0;
  // An even width cannot centre on a pixel; it leans up and left.
  const double shift = (width % 2 == 0) ? 0.5 : 0.0;
  const double ax = x1 - shift, ay = y1 - shift, bx = x2 - shift, by = y2 - shift;
  const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
  // Clamping before the cast keeps far-off doubles out of the int32 conversion.
  const auto within = [](double v, int32_t limit) {
    return static_cast<int32_t>(std::clamp(v, -1.0, static_cast<double>(limit)));
  };
  const int32_t top = std::max(0, within(std::floor(std::min(ay, by) - r), c.height));
  const int32_t bottom = std::min(c.height - 1, within(std::ceil(std::max(ay, by) + r), c.height));
  const int32_t left = std::max(0, within(std::floor(std::min(ax, bx) - r), c.width));
  const int32_t right = std::min(c.width - 1, within(std::ceil(std::max(ax, bx) + r), c.width));
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      // t is the nearest point's position along the segment, clamped to the ends, which gives
      // round caps. A zero-length segment draws a disc.
      double t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
      double ex = x - (ax + t * vx), ey = y - (ay + t * vy);
      // Width 3 gives r squared 2.25, so a diagonal neighbour at distance squared 2 is drawn.
      if (ex * ex + ey * ey <= r * r + 1e-9) c.Plot(x, y, v);
    }
  }
}

void PenLine(const Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width, uint16_t v) {
  if (width <= 1)
    ThinLine(c, x1, y1, x2, y2, v);
  else
    WideLine(c, x1, y1, x2, y2, width, v);
}

// The diagonal-cross hatch, aligned to the surface's origin.
bool HatchAt(int32_t x, int32_t y) {
  int32_t px = x & 7, py = y & 7;
  // Two diagonals across each 8 by 8 cell: (3,3) and (3,4) are marked, (3,5) is not.
  return px == py || px == 7 - py;
}

// Even-odd fill by pixel centres.
template <typename Paint>
void FillPolygon(const Canvas& c, const GdiPoint* pts, int count, Paint&& paint) {
  int32_t top = pts[0].y, bottom = pts[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, pts[i].y);
    bottom = std::max(bottom, pts[i].y);
  }
  top = std::max(top, 0);
  // Rows are sampled at their centres from top up to, but not including, the lowest vertex row.
  bottom = std::min(bottom, c.height);
  std::vector<double> xs;
  for (int32_t y = top; y < bottom; ++y) {
    const double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const GdiPoint& a = pts[i];
      const GdiPoint& b = pts[(i + 1) % count];
      // Each edge counts its upper end but not its lower one, so a shared vertex crosses once and
      // flat edges never cross.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
        xs.push_back(a.x + (cy - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel is filled when its centre lies between a pair of crossings. Crossings at 2.3 and
      // 5.7 fill pixels 2 to 5. An unpaired last crossing is ignored.
      int32_t x0 = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(xs[k] - 0.5)));
      int32_t x1 = std::min<int32_t>(c.width, static_cast<int32_t>(std::ceil(xs[k + 1] - 0.5)));
      for (int32_t x = x0; x < x1; ++x) paint(x, y);
    }
  }
}

}  // namespace

void DrawDebugText(int x, int y, const char* text) {
  BeginText(1, 12, 0, 0, 0, 0);
  // White text on a dark blue ground.
  SetTextColors(MakeRgb(255, 255, 255), MakeRgb(0, 0, 128), 0);
  DrawString(x, y, text);
  EndText();
}

void DrawDebugTextF(int x, int y, const char* format, ...) {
  if (format == nullptr) return;
  char text[256];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the untruncated length, so n of 256 or more means the text was cut to 255
  // bytes.
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  // A text cut to the buffer must not end in half a character.
  if (static_cast<size_t>(n) >= sizeof text) {
    const std::string_view kept(text);
    size_t i = 0, last = 0;
    // The walk leaves last at the start of the final character.
    while (i < kept.size()) {
      last = i;
      i += plat::SjisCharLength(kept, i);
    }
    // A lead byte that was stepped over as a single byte is half a character, and it is cut off.
    if (!kept.empty() && plat::IsSjisLeadByte(static_cast<uint8_t>(kept[last])) && i - last == 1) text[last] = '\0';
  }
  DrawDebugText(x, y, text);
}

void DrawFps() {
  const uint32_t now = plat::TimeMs();
  if (now >= FpsDeadline) {
    // Each reading covers a two-second window, so frames are halved.
    Fps = static_cast<float>(FpsFrames) / 2.0f;
    if (Fps > FpsMax) FpsMax = Fps;
    if (Fps > 0.0f && Fps < FpsMin) FpsMin = Fps;
    FpsDeadline = plat::TimeMs() + 2000;
    FpsFrames = 0;
  }
  // The count is capped at 999 frames.
  FpsFrames = std::min(FpsFrames + 1, 999);
  DrawDebugTextF(0, 0, "%3.1f fps ( max %3.1f / min %3.1f )", Fps, FpsMax, FpsMin);
}

void DrawLine(int x1, int y1, int x2, int y2, int32_t colour, int width) {
  WithCanvas([&](const Canvas& c) { PenLine(c, x1, y1, x2, y2, width, ColourToPixel(colour)); });
}

void DrawRectangle(int left, int top, int right, int bottom, int32_t fillColour, int32_t penColour, int penWidth) {
  WithCanvas([&](const Canvas& c) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const uint16_t fill = ColourToPixel(fillColour), pen = ColourToPixel(penColour);
    // Rows are clamped to the surface, and columns to one pixel beyond it, in 64 bits; Span does
    // the final cut.
    const auto rowFrom = [&](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, c.height)); };
    const auto colFrom = [&](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, c.width + 1)); };
    // The fill covers left to right and top to bottom, each half-open.
    for (int32_t y = rowFrom(top); y < rowFrom(bottom); ++y) c.Span(y, colFrom(left), colFrom(right), fill);
    // The pen is centred on the rectangle's one-pixel frame.
    const int64_t w = std::max(penWidth, 1), a = w / 2;
    // The frame band is w pixels wide, with a pixels outside the rectangle. Pen width 3 gives a =
    // 1, so the band runs from left - 1 to left + 2.
    const int64_t ol = int64_t{left} - a, ot = int64_t{top} - a, orr = int64_t{right} + (w - 1 - a),
                  ob = int64_t{bottom} + (w - 1 - a);
    const int64_t il = ol + w, it = ot + w, ir = orr - w, ib = ob - w;
    for (int32_t y = rowFrom(ot); y < rowFrom(ob); ++y) {
      // Rows inside the top or bottom band, or rows where the side bands overlap, get one span
      // across. Other rows get the two side bands only.
      if (y < it || y >= ib || il >= ir) {
        c.Span(y, colFrom(ol), colFrom(orr), pen);
      } else {
        c.Span(y, colFrom(ol), colFrom(std::min(il, orr)), pen);
        c.Span(y, colFrom(std::max(ir, ol)), colFrom(orr), pen);
      }
    }
  });
}

void DrawPolygon(const GdiPoint* points, int count, int32_t colour, int32_t backColour, int penWidth, int fillMode) {
  if (points == nullptr || count < 2) return;
  WithCanvas([&](const Canvas& c) {
    const uint16_t ink = ColourToPixel(colour), back = ColourToPixel(backColour);
    // fillMode 0 leaves the polygon unfilled, 2 paints only the hatch lines, and any other value
    // also paints the gaps in backColour.
    if (fillMode != 0 && count >= 3) {
      const bool opaque = fillMode != 2;
      FillPolygon(c, points, count, [&](int32_t x, int32_t y) {
        if (HatchAt(x, y))
          c.Plot(x, y, ink);
        else if (opaque)
          c.Plot(x, y, back);
      });
    }
    // The outline closes from the last point back to the first and is drawn over the fill.
    for (int i = 0; i < count; ++i) {
      const GdiPoint& a = points[i];
      const GdiPoint& b = points[(i + 1) % count];
      PenLine(c, a.x, a.y, b.x, b.y, penWidth, ink);
    }
  });
}

void DrawBezier(const GdiPoint* points, int count, int32_t colour, int width) {
  // One start point and three points per curve, as the desktop requires.
  if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return;
  WithCanvas([&](const Canvas& c) {
    const uint16_t ink = ColourToPixel(colour);
    // Each curve starts at the previous curve's last point.
    for (int i = 0; i + 3 < count; i += 3) {
      const GdiPoint& p0 = points[i];
      const GdiPoint& p1 = points[i + 1];
      const GdiPoint& p2 = points[i + 2];
      const GdiPoint& p3 = points[i + 3];
      // The sides in doubles: points may lie at both ends of the int range.
      const auto side = [](const GdiPoint& a, const GdiPoint& b) {
        return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
      };
      // The control polygon's length bounds the curve's length. Sides totalling 100 pixels give 25
      // segments.
      double span = side(p0, p1) + side(p1, p2) + side(p2, p3);
      int steps = static_cast<int>(std::clamp(span / 4.0, 1.0, 256.0));
      int32_t px = p0.x, py = p0.y;
      for (int s = 1; s <= steps; ++s) {
        double t = static_cast<double>(s) / steps, u = 1.0 - t;
        // This is the cubic Bernstein form of the curve at t.
        double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
        double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
        int32_t nx = static_cast<int32_t>(std::lround(x)), ny = static_cast<int32_t>(std::lround(y));
        // Each thin segment leaves out its end, which is the next segment's start, so no join is
        // drawn twice.
        PenLine(c, px, py, nx, ny, width, ink);
        px = nx;
        py = ny;
      }
    }
  });
}

void SetPixelAt(int x, int y, int32_t colour) {
  // Every call locks and unlocks the back buffer for a single pixel.
  WithCanvas([&](const Canvas& c) { c.Plot(x, y, ColourToPixel(colour)); });
}

void InvertRectangle(int left, int top, int right, int bottom) {
  WithCanvas([&](const Canvas& c) {
    // XOR with the white pixel flips every colour bit, so inverting twice restores the rectangle.
    const uint16_t mask = static_cast<uint16_t>(PixelFormatInfo.whitePixel);
    for (int32_t y = std::max(top, 0); y < std::min(bottom, c.height); ++y) {
      uint16_t* row = c.pixels + static_cast<ptrdiff_t>(y) * c.stride;
      for (int32_t x = std::max(left, 0); x < std::min(right, c.width); ++x) row[x] ^= mask;
    }
  });
}

void GetPixelRgb(int x, int y, int* red, int* green, int* blue) {
  // Outside the surface the desktop answers with an invalid colour, all ones.
  int32_t rgb = -1;
  WithCanvas([&](const Canvas& c) {
    if (x >= 0 && y >= 0 && x < c.width && y < c.height)
      rgb = PixelToColour(c.pixels[static_cast<ptrdiff_t>(y) * c.stride + x]);
  });
  // Each pointer is optional, and a null one is skipped.
  if (red) *red = static_cast<int>(RgbRed(rgb));
  if (green) *green = static_cast<int>(RgbGreen(rgb));
  if (blue) *blue = static_cast<int>(RgbBlue(rgb));
}
