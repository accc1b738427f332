// duRadid: the sound engine (sounds of several buffers, packs, streaming).
#pragma once

int InitSound();
void ReleaseSound();
