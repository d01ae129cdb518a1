#pragma once
// What a manifest read error means, for messages (code page 932).
#include "manifest/set_manifest.h"

namespace manifest {

const char* ReadErrorText(ReadError error);

}  // namespace manifest
