// The message box where no installed font can draw its Japanese: the same
// box drawn in the program's own font (OpenBuiltinFont), its words in
// English, as the engine's boxes say them, with a note of the fonts that are
// missing; and the one line on stderr that says which and how to get them.
// The engine's texts stay Japanese wherever a font can draw them, and on the
// box's own line on stderr.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/box/box_layout.h"
#include "platform/font_raster.h"

namespace plat {

// The box's content in the characters the built-in font has: the engine's
// Japanese words in English (any other character the font lacks as "?"),
// the file named as a paragraph of the text, and a last paragraph that says
// the Japanese fonts are missing.
struct LegibleBox {
  std::string title, text;
};
LegibleBox LegibleBoxText(std::string_view title, std::string_view text, std::string_view file);

// The built-in font at the size the box draws it, and the box laid out in it
// from the LegibleBox (the buttons' labels in English).
Font* OpenLegibleBoxFont();
BoxLayout LayOutLegibleBox(Font* font, const LegibleBox& box, uint32_t type, const BoxRoom& room = {});
// A button's label as the legible box gives it.
std::string LegibleLabel(std::string_view label);

// The line on stderr where the game's text cannot be drawn for want of a font:
// the faces missing and the Debian packages that bring them.
std::string MissingFontsLine(const std::vector<std::string>& missingFaces);

}  // namespace plat
