// Fonts and GDI-style text on the back buffer.
#pragma once

void InitFonts();
void FreeFonts();
