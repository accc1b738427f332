// The message box the SDL backend draws itself: its buttons by box type,
// and where its title, sign, text lines and buttons go for a given font.
// No drawing here, so that the layout can be checked without a display.
// A box goes from the engine's ErrorBox and its kin (engine/system/boxes.cpp)
// through plat::ShowMessageBox (platform/system/system_events.cpp) to the
// backend: platform/sdl/message_box.cpp shows it, platform/sdl/box_window.cpp
// draws it by this layout; platform/headless/system.cpp records it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_raster.h"
#include "platform/visible_text.h"

namespace plat {

struct BoxButton {
  const char* label;  // UTF-8
  int answer;
};

// The buttons of a box type, left to right; Enter gives returnAnswer (the
// default button's), Esc and any other close escapeAnswer.
struct BoxButtons {
  BoxButton button[2];
  int count = 0;
  int defaultButton = 0;
  int returnAnswer = 0;
  int escapeAnswer = 0;
};
BoxButtons ButtonsFor(uint32_t type);

// The font the box's text is drawn with (the IPA gothic face), and the
// bolder one of its sign.
FontRequest BoxTextFont();
FontRequest BoxSignFont();

// The sign beside the text: what the box's icon flag means.
enum class BoxSign { kNone, kWarning, kQuestion, kInformation, kStop };
BoxSign SignFor(uint32_t type);

struct BoxRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct BoxLine {
  std::string text;  // UTF-8, a piece of the message
  int32_t x = 0, y = 0;
};

struct BoxLayout {
  int32_t width = 0, height = 0;
  BoxRect titleBand;  // none (0 high) where the desktop gives the title
  BoxLine title;      // empty without a band
  BoxSign sign = BoxSign::kNone;
  BoxRect signArea;
  BoxRect textArea;  // the white part above the buttons
  std::vector<BoxLine> lines;
  BoxButtons buttons;
  BoxRect buttonRect[2];
  BoxLine buttonLabel[2];
};

// The text broken into lines no wider than width: at its line ends, after a
// space (which then starts no line), between Japanese characters, after a
// path separator, and inside a word only where the word alone is wider than
// the line. Every character but the line ends and the spaces broken at is
// in exactly one line, in order; an empty paragraph is an empty line.
std::vector<std::string> WrapText(Font* font, std::string_view utf8, int32_t width);
int32_t TextWidth(Font* font, std::string_view utf8);

// What the box may take: at most this much of the screen, and whether it
// draws its own title band (not where the desktop's frame gives it a title).
struct BoxRoom {
  static constexpr int32_t kUnbounded = 1 << 24;
  int32_t width = kUnbounded, height = kUnbounded;
  bool titleBand = true;
};

// The box for its title, message, the file the failed operation was given
// (a paragraph of its own after the message, the name as VisibleName spells
// it; none when empty) and type. Text that would make the box taller than
// the room is wrapped wider, up to the room's width, and then the middle of
// the file's lines (and, were that not enough, of the message's) gives way
// to one line "…"; a title band's title is cut short to the room's width.
BoxLayout LayOutBox(Font* font, std::string_view title, std::string_view message, std::string_view file, uint32_t type,
                    const BoxRoom& room = {});

}  // namespace plat
