// zaRizi's screen: the display, the back buffer, the internal objects, the
// pixel format and the lookup tables; starts the other engine services.
#pragma once

namespace zaRizi {
int Screen(int width, int height, int screenType);
}
void ReleaseScreen();
void RestoreSurfaces();
