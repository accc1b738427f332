// The whole platform layer in one include: system services, key and message
// constants, files and Shift-JIS text.
#pragma once

#include "platform/files.h"
#include "platform/keys.h"
#include "platform/sjis.h"
#include "platform/system.h"
