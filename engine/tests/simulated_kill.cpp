/*
 * Lets a test end a run abruptly, as a killed process would. EndsKilled runs the callable on a new
 * thread and records that thread's id in g_killableThread. KillThisRun checks that it is called on
 * that thread and exits it with kKilled. EndsKilled then reads the exit code to tell a kill from a
 * normal return, which exits with 0.
 */
#include "engine/tests/simulated_kill.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace engine_testing {
namespace {

constexpr DWORD kKilled = 0xDEAD;
DWORD g_killableThread = 0;

DWORD WINAPI RunThread(void* run) {
    (*static_cast<const std::function<void()>*>(run))();
    return 0;
}

}  // namespace

bool EndsKilled(const std::function<void()>& run) {
    // Created suspended so that its id is stored before it can reach KillThisRun.
    HANDLE thread = CreateThread(nullptr, 0, RunThread, const_cast<std::function<void()>*>(&run),
                                 CREATE_SUSPENDED, &g_killableThread);
    if (!thread) {
        std::fprintf(stderr, "EndsKilled: no thread (%lu)\n", GetLastError());
        std::abort();
    }
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    // Cleared so that a later KillThisRun from any other thread aborts.
    g_killableThread = 0;
    return code == kKilled;
}

void KillThisRun() {
    if (GetCurrentThreadId() != g_killableThread) {
        // A kill outside EndsKilled would end the test program's own thread.
        std::fprintf(stderr, "KillThisRun called outside EndsKilled\n");
        std::abort();
    }
    ExitThread(kKilled);
}

}  // namespace engine_testing
