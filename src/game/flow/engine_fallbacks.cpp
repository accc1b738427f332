// Weak stand-ins for engine calls whose modules have not landed yet; the real
// definitions replace them at link time.
#include "game/flow/engine_calls.h"

#define VARNOSK_WEAK __attribute__((weak))
VARNOSK_WEAK void BltObject(int, int, int, int, int, int, int) {}
VARNOSK_WEAK void BltObjectOpaque(int, int, int, int, int, int, int) {}
VARNOSK_WEAK void ClearScreen() {}
VARNOSK_WEAK void ClearScreenRect(int, int, int, int) {}
namespace zaRizi {
VARNOSK_WEAK int LoadObject(const char*, int) { return 0; }
}
namespace duRadid {
VARNOSK_WEAK int LoadObject(const char*, int) { return -1; }
}
VARNOSK_WEAK void PlayObject(int, int) {}
VARNOSK_WEAK void DrawDebugText(int, int, const char*) {}
VARNOSK_WEAK int IsWaitOver(int) { return 0; }
namespace reRazozu {
VARNOSK_WEAK int SetWait(int, unsigned) { return 1; }
VARNOSK_WEAK int InitWait(int) { return 1; }
}
