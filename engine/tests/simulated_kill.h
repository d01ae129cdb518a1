#pragma once
// A run ended where it stands, as when its process is killed: the thread it runs on exits at the
// kill, without returning through its callers. Nothing unwinds through the program's own code,
// which is built without unwind tables.
#include <functional>

namespace engine_testing {

// Runs `run` on a thread of its own and waits for it; true when a KillThisRun() ended it.
bool EndsKilled(const std::function<void()>& run);

// Ends the run started by EndsKilled here: no destructor runs and no handle is closed.
[[noreturn]] void KillThisRun();

}  // namespace engine_testing
