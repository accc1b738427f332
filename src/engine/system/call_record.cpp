/*
 * Defines both sinks, null by default, so nothing is recorded.
 */
#include "engine/system/call_record.h"

std::vector<DrawCall>* DrawCallSink = nullptr;
std::vector<PlayCall>* PlayCallSink = nullptr;
