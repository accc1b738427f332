// Temporary stand-ins until the text module lands; its owner deletes this file.
#include "engine/draw/text.h"

void InitFonts() {}
void FreeFonts() {}
