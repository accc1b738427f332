#include "platform/sdl/box_window.h"

#include <algorithm>
#include <cmath>

#include "platform/box/box_legible.h"
#include "platform/present/display_rules.h"
#include "platform/sdl/sdl_window.h"

namespace plat::sdl {
namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kFrame{0x70, 0x70, 0x70};
constexpr Rgb kTitleBand{0x2B, 0x57, 0x9A};
constexpr Rgb kTitleText{0xFF, 0xFF, 0xFF};
constexpr Rgb kTextBack{0xFF, 0xFF, 0xFF};
constexpr Rgb kText{0x00, 0x00, 0x00};
constexpr Rgb kButtonStrip{0xF0, 0xF0, 0xF0};
constexpr Rgb kButtonFace{0xE1, 0xE1, 0xE1};
constexpr Rgb kButtonPressed{0xCC, 0xE4, 0xF7};
constexpr Rgb kButtonEdge{0xAD, 0xAD, 0xAD};
constexpr Rgb kFocusEdge{0x00, 0x78, 0xD7};
constexpr Rgb kWarningFill{0xFF, 0xC8, 0x00};
constexpr Rgb kWarningEdge{0x8A, 0x6A, 0x00};
constexpr Rgb kQuestionFill{0x1E, 0x64, 0xC8};
constexpr Rgb kStopFill{0xD0, 0x20, 0x20};

// How long a window manager that answers for frames is given to tell the box's.
constexpr int kFrameWaitMs = 1000;
// A frame that was not answered for is looked for at every refresh for this
// long once the box shows, then (a loaded desktop may frame it later) every
// kLateFrameStepMs while the box is up.
constexpr Uint64 kLateFrameWaitMs = 3000;
constexpr Uint64 kLateFrameStepMs = 250;
// How long a box given its late frame is kept on the screen, and how often
// at most it is placed again meanwhile.
constexpr Uint64 kKeepOnScreenMs = 1500;
constexpr int kPlacedAgainMost = 3;
// A frame's top this much deeper than its bottom holds a title bar.
constexpr int kTitleBarLeast = 8;

struct Canvas {
  SDL_Surface* surface;
  Uint32 Map(Rgb c) const { return SDL_MapRGB(surface->format, c.r, c.g, c.b); }
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) const {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, Map(c));
  }
  void Fill(const BoxRect& r, Rgb c) const { Fill(r.x, r.y, r.w, r.h, c); }
  void Edge(const BoxRect& r, int32_t t, Rgb c) const {
    Fill(r.x, r.y, r.w, t, c);
    Fill(r.x, r.y + r.h - t, r.w, t, c);
    Fill(r.x, r.y, t, r.h, c);
    Fill(r.x + r.w - t, r.y, t, r.h, c);
  }
};

struct Ink {
  const Canvas* canvas;
  Rgb colour;
};

void InkSpan(void* user, const TextSpan& s, bool ink) {
  if (!ink) return;
  const Ink* i = static_cast<const Ink*>(user);
  i->canvas->Fill(s.x0, s.y, s.x1 - s.x0, 1, i->colour);
}

int32_t DrawText(const Canvas& c, Font* font, std::string_view utf8, int32_t x, int32_t y, Rgb colour) {
  Ink ink{&c, colour};
  for (const Utf8Char& ch : DecodeUtf8Text(utf8)) x += RenderChar(font, ch.code, x, y, InkSpan, &ink);
  return x;
}

// A disc of radius r about (cx, cy), by pixel centres.
void Disc(const Canvas& c, double cx, double cy, double r, Rgb colour) {
  for (int32_t y = static_cast<int32_t>(std::floor(cy - r)); y <= static_cast<int32_t>(std::ceil(cy + r)); ++y) {
    const double dy = y + 0.5 - cy;
    if (dy * dy > r * r) continue;
    const double dx = std::sqrt(r * r - dy * dy);
    const int32_t x0 = static_cast<int32_t>(std::lround(cx - dx)), x1 = static_cast<int32_t>(std::lround(cx + dx));
    if (x1 > x0) c.Fill(x0, y, x1 - x0, 1, colour);
  }
}

// A triangle standing on its base, apex at the top middle of the area.
void Triangle(const Canvas& c, const BoxRect& a, int32_t inset, Rgb colour) {
  const double top = a.y + inset * 2.0, bottom = a.y + a.h - inset, mid = a.x + a.w / 2.0;
  const double half = a.w / 2.0 - inset * 1.7;
  for (int32_t y = static_cast<int32_t>(top); y < static_cast<int32_t>(bottom); ++y) {
    const double dx = half * (y + 0.5 - top) / (bottom - top);
    const int32_t x0 = static_cast<int32_t>(std::lround(mid - dx)), x1 = static_cast<int32_t>(std::lround(mid + dx));
    if (x1 > x0) c.Fill(x0, y, x1 - x0, 1, colour);
  }
}

// A glyph centred on the point.
void CentredGlyph(const Canvas& c, Font* font, char32_t glyph, int32_t cx, int32_t cy, Rgb colour) {
  Ink ink{&c, colour};
  const int32_t w = CharAdvance(font, glyph);
  RenderChar(font, glyph, cx - w / 2, cy - FontCellHeight(font) / 2, InkSpan, &ink);
}

// A face without the box's own characters would draw it as empty shapes.
bool DrawsTheBox(Font* font) { return font != nullptr && FontHasChar(font, U'発') && FontHasChar(font, U'い'); }

void DrawSign(const Canvas& c, BoxSign sign, const BoxRect& a, Font* font) {
  const int32_t cx = a.x + a.w / 2, cy = a.y + a.h / 2;
  switch (sign) {
    case BoxSign::kWarning: {
      Triangle(c, a, 0, kWarningEdge);
      Triangle(c, a, 2, kWarningFill);
      // The exclamation mark as bars, so that it needs no glyph.
      const int32_t w = std::max(3, a.w / 9);
      c.Fill(cx - w / 2, a.y + a.h * 3 / 10, w, a.h * 4 / 10, kText);
      c.Fill(cx - w / 2, a.y + a.h * 8 / 10, w, w, kText);
      break;
    }
    case BoxSign::kQuestion:
      Disc(c, cx, cy, a.w / 2.0, kQuestionFill);
      CentredGlyph(c, font, U'?', cx, cy, kTitleText);
      break;
    case BoxSign::kInformation: {
      Disc(c, cx, cy, a.w / 2.0, kQuestionFill);
      const int32_t w = std::max(3, a.w / 9);
      c.Fill(cx - w / 2, a.y + a.h * 2 / 10, w, w, kTitleText);
      c.Fill(cx - w / 2, a.y + a.h * 4 / 10, w, a.h * 4 / 10, kTitleText);
      break;
    }
    case BoxSign::kStop: {
      Disc(c, cx, cy, a.w / 2.0, kStopFill);
      c.Fill(a.x + a.w / 5, cy - a.h / 12, a.w * 3 / 5, std::max(3, a.h / 6), kTitleText);
      break;
    }
    case BoxSign::kNone: break;
  }
}

}  // namespace

BoxWindow::~BoxWindow() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (picture_ != nullptr) {
    SetWindowOverlay(nullptr, 0, 0);
    SDL_FreeSurface(picture_);
  }
  CloseFont(font_);
  CloseFont(signFont_);
}

bool BoxFontsThere() {
  Font* font = OpenFont(BoxTextFont());
  const bool there = DrawsTheBox(font);
  CloseFont(font);
  return there;
}

bool BoxWindow::FontsReady() {
  // A driver that shows no window would keep the game waiting on a box
  // nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || !VideoDriverAccepted(driver, nullptr)) return false;
  font_ = OpenFont(BoxTextFont());
  signFont_ = OpenFont(BoxSignFont());
  if (DrawsTheBox(font_) && signFont_ != nullptr) return true;
  CloseFont(font_);
  CloseFont(signFont_);
  font_ = OpenLegibleBoxFont();
  signFont_ = OpenLegibleBoxFont();
  legible_ = true;
  return true;
}

BoxLayout BoxWindow::LayOut(const BoxRoom& room) const {
  if (legible_)
    return LayOutLegibleBox(font_, LegibleBoxText(content_.title, content_.text, content_.file), content_.type, room);
  return LayOutBox(font_, content_.title, content_.text, content_.file, content_.type, room);
}

std::string BoxWindow::Title() const {
  return legible_ ? LegibleBoxText(content_.title, "", "").title : content_.title;
}

bool BoxWindow::OpenInWindow(const BoxContent& content, SDL_Window* game) {
  if (game == nullptr || !FontsReady()) return false;
  content_ = content;
  game_ = game;
  id_ = SDL_GetWindowID(game);
  PlaceInWindow();
  if (picture_ == nullptr) return false;
  focus_ = layout_.buttons.defaultButton;
  Draw();
  return true;
}

void BoxWindow::PlaceInWindow() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(game_, &w, &h);
  if (picture_ != nullptr && w == placedWidth_ && h == placedHeight_) return;
  placedWidth_ = w;
  placedHeight_ = h;
  // The pointer comes in the window's units, the box is laid out in its
  // pixels (more of them on a scaled output).
  int units = 0, unitsHigh = 0;
  SDL_GetWindowSize(game_, &units, &unitsHigh);
  pixelsPerUnitX_ = units > 0 ? static_cast<double>(w) / units : 1.0;
  pixelsPerUnitY_ = unitsHigh > 0 ? static_cast<double>(h) / unitsHigh : 1.0;
  // No desktop frame stands round it: the box draws its own title band.
  BoxRoom room;
  room.width = std::max(w, 1);
  room.height = std::max(h, 1);
  layout_ = LayOut(room);
  x_ = (w - layout_.width) / 2;
  y_ = (h - layout_.height) / 2;
  if (picture_ != nullptr && (picture_->w != layout_.width || picture_->h != layout_.height)) {
    SetWindowOverlay(nullptr, 0, 0);
    SDL_FreeSurface(picture_);
    picture_ = nullptr;
  }
  if (picture_ == nullptr)
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, layout_.width, layout_.height, 32, SDL_PIXELFORMAT_RGB888);
  dirty_ = true;
}

void BoxWindow::FollowLateFrame() {
  if (lateFrameUntil_ == 0 || window_ == nullptr) return;
  const Uint64 now = SDL_GetTicks64();
  if (now < lateFrameNext_) return;
  if (now > lateFrameUntil_) lateFrameNext_ = now + kLateFrameStepMs;
  WindowFrame frame;
  if (!FrameNow(window_, &frame)) return;
  lateFrameUntil_ = 0;
  if (frame.top - frame.bottom < kTitleBarLeast || layout_.titleBand.h == 0) return;
  BoxRoom room;
  room.width = usable_.w - frame.left - frame.right;
  room.height = usable_.h - frame.top - frame.bottom;
  room.titleBand = false;
  layout_ = LayOut(room);
  SDL_SetWindowMinimumSize(window_, layout_.width, layout_.height);
  SDL_SetWindowMaximumSize(window_, layout_.width, layout_.height);
  SDL_SetWindowSize(window_, layout_.width, layout_.height);
  // Smaller now: a window manager may place it again as it takes the new
  // size (herbstluftwm puts it in the corner, its frame's title off the
  // screen). Looked at for a while, and placed over the owner again where
  // it or its frame lies off the screen's usable part.
  lateFrame_ = frame;
  keepOnScreenUntil_ = SDL_GetTicks64() + kKeepOnScreenMs;
  focus_ = std::min(focus_, layout_.buttons.count - 1);
  dirty_ = true;
}

void BoxWindow::KeepOnScreen() {
  if (keepOnScreenUntil_ == 0 || window_ == nullptr) return;
  if (SDL_GetTicks64() > keepOnScreenUntil_ || placedAgain_ >= kPlacedAgainMost) {
    keepOnScreenUntil_ = 0;
    return;
  }
  SDL_Rect at;
  if (!PlaceOnScreen(window_, &at)) return;
  const WindowFrame& f = lateFrame_;
  const SDL_Rect outer{at.x - f.left, at.y - f.top, at.w + f.left + f.right, at.h + f.top + f.bottom};
  if (outer.x >= usable_.x && outer.y >= usable_.y && outer.x + outer.w <= usable_.x + usable_.w &&
      outer.y + outer.h <= usable_.y + usable_.h)
    return;
  ++placedAgain_;
  PlaceOverOwner(f);
}

void BoxWindow::PlaceOverOwner(const WindowFrame& frame) {
  // Centred over the owner, frame and all, and kept to the usable part of
  // its monitor. A window manager puts the frame's corner where the window
  // is placed; SDL places it short of the point asked for by the frame it
  // knows of.
  const int outerW = layout_.width + frame.left + frame.right, outerH = layout_.height + frame.top + frame.bottom;
  int x = over_.x + (over_.w - outerW) / 2, y = over_.y + (over_.h - outerH) / 2;
  x = std::max(usable_.x, std::min(x, usable_.x + usable_.w - outerW));
  y = std::max(usable_.y, std::min(y, usable_.y + usable_.h - outerH));
  int knownTop = 0, knownLeft = 0;
  SDL_GetWindowBordersSize(window_, &knownTop, &knownLeft, nullptr, nullptr);
  SDL_SetWindowPosition(window_, x + knownLeft, y + knownTop);
}

bool BoxWindow::Open(const BoxContent& content, SDL_Window* owner) {
  if (!FontsReady()) return false;
  content_ = content;
  // The box stands over its owner, on the owner's monitor. SDL tells the
  // place of another process's window within its window manager's frame
  // (0, 0 for a full-screen one): the place is read from the screen.
  int display = owner != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
  over_ = {0, 0, 0, 0};
  if (owner != nullptr && PlaceOnScreen(owner, &over_) && over_.w > 0 && over_.h > 0) {
    if (const int at = DisplayAt({over_.x + over_.w / 2, over_.y + over_.h / 2}); at >= 0) display = at;
  }
  // The box and its frame keep to the part of the screen that panels leave.
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  usable_ = usable;
  if (over_.w <= 0 || over_.h <= 0) over_ = usable;
  BoxRoom room;
  room.width = usable.w;
  room.height = usable.h;
  layout_ = LayOut(room);
  // The window surface, drawn in software: the box needs no renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A dialog to the window manager: its frame, its place above its owner.
  // Its size is fixed (SDL gives a window that cannot be resized the same
  // least and most size), so a window manager allows no maximize; the frame
  // is asked without the buttons a dialog has no use for.
  SDL_SetHintWithPriority(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG", SDL_HINT_OVERRIDE);
  window_ = SDL_CreateWindow(Title().c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(display), layout_.width, layout_.height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
  SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  if (window_ == nullptr) return false;
  id_ = SDL_GetWindowID(window_);
  AskDialogFrame(window_);
  NameWindow(window_, Title());
  // Transient for the game's window: a desktop keeps it above that window.
  if (owner != nullptr) SDL_SetWindowModalFor(window_, owner);
  // The frame the window manager will give it takes its share of the
  // screen; where it has a title bar the box draws no title of its own.
  WindowFrame frame;
  const bool frameKnown = FrameToCome(window_, kFrameWaitMs, &frame);
  // A window manager that does not answer for the frame may still put one
  // round the box once it shows: it is looked for a while.
  if (!frameKnown && WindowManagerRuns(window_)) lateFrameUntil_ = SDL_GetTicks64() + kLateFrameWaitMs;
  if (frameKnown) {
    room.width -= frame.left + frame.right;
    room.height -= frame.top + frame.bottom;
    room.titleBand = frame.top - frame.bottom < kTitleBarLeast;
    layout_ = LayOut(room);
    SDL_SetWindowSize(window_, layout_.width, layout_.height);
  }
  focus_ = layout_.buttons.defaultButton;
  PlaceOverOwner(frame);
  if (SDL_GetWindowSurface(window_) == nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  Draw();
  return true;
}

int BoxWindow::ButtonAt(int x, int y) const {
  for (int i = 0; i < layout_.buttons.count; ++i)
    if (layout_.buttonRect[i].Contains(x, y)) return i;
  return -1;
}

int BoxWindow::Handle(const SDL_Event& e) {
  const BoxButtons& b = layout_.buttons;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.windowID != id_) return -1;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return b.escapeAnswer;
      dirty_ = true;  // exposed, shown, moved: the surface may be lost
      return -1;
    case SDL_KEYDOWN: {
      if (e.key.windowID != id_) return -1;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE: return b.button[focus_].answer;
        case SDL_SCANCODE_ESCAPE: return b.escapeAnswer;
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
          focus_ = (focus_ + 1) % b.count;
          dirty_ = true;
          return -1;
        default: return -1;
      }
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID != id_ || e.button.button != SDL_BUTTON_LEFT) return -1;
      pressed_ = ButtonAt(PixelX(e.button.x), PixelY(e.button.y));
      if (pressed_ >= 0) focus_ = pressed_;
      dirty_ = true;
      return -1;
    case SDL_MOUSEBUTTONUP: {
      if (e.button.windowID != id_ || e.button.button != SDL_BUTTON_LEFT) return -1;
      // A click is a press and a release on the same button.
      const int over = ButtonAt(PixelX(e.button.x), PixelY(e.button.y));
      const int was = pressed_;
      pressed_ = -1;
      dirty_ = true;
      return over >= 0 && over == was ? b.button[over].answer : -1;
    }
    default: return -1;
  }
}

void BoxWindow::Refresh() {
  FollowLateFrame();
  KeepOnScreen();
  if (game_ != nullptr) PlaceInWindow();
  if (dirty_) Draw();
}

void BoxWindow::Draw() {
  dirty_ = false;
  SDL_Surface* surface = game_ != nullptr ? picture_ : SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const Canvas c{surface};
  const BoxLayout& L = layout_;
  c.Fill(0, 0, L.width, L.height, kButtonStrip);
  c.Fill(L.textArea, kTextBack);
  c.Fill(L.titleBand, kTitleBand);
  DrawText(c, font_, L.title.text, L.title.x, L.title.y, kTitleText);
  DrawSign(c, L.sign, L.signArea, signFont_);
  for (const BoxLine& line : L.lines) DrawText(c, font_, line.text, line.x, line.y, kText);
  for (int i = 0; i < L.buttons.count; ++i) {
    const BoxRect& r = L.buttonRect[i];
    c.Fill(r, pressed_ == i ? kButtonPressed : kButtonFace);
    if (i == focus_) {
      c.Edge(r, 2, kFocusEdge);
    } else {
      c.Edge(r, 1, kButtonEdge);
    }
    DrawText(c, font_, L.buttonLabel[i].text, L.buttonLabel[i].x, L.buttonLabel[i].y, kText);
  }
  // The edge, where no window manager's frame with its title stands round the box.
  if (L.titleBand.h > 0) c.Edge({0, 0, L.width, L.height}, 1, kFrame);
  if (game_ != nullptr) {
    SetWindowOverlay(picture_, x_, y_);
  } else {
    SDL_UpdateWindowSurface(window_);
  }
}

}  // namespace plat::sdl
