#include "engine/product_lock.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The locks this process holds: by upper-cased lock file path, the thread holding it and how
// many holders share the handle.
struct HeldLock {
    std::string key;
    DWORD thread;
    HANDLE file;
    int holders;
};

struct HeldLocks {
    HeldLocks() { InitializeCriticalSection(&guard); }
    CRITICAL_SECTION guard;
    std::vector<HeldLock> locks;
};

// Made when the program starts: a function's static made at first use would need a thread-safe
// guard, which links the exception machinery into Mendor.exe.
HeldLocks g_held;

HeldLock* Find(HeldLocks& held, const std::string& key) {
    for (HeldLock& lock : held.locks)
        if (lock.key == key) return &lock;
    return nullptr;
}

}  // namespace

ProductLock::ProductLock(const CString& folder) {
    if (folder.IsEmpty()) return;  // no folder named: the run finds no product either
    const CString path = folder + kLockFileName;
    CString key = path;
    key.MakeUpper();
    HeldLocks& held = g_held;
    EnterCriticalSection(&held.guard);
    if (HeldLock* lock = Find(held, key.str())) {
        // Another thread of this process is another run.
        m_state = lock->thread == GetCurrentThreadId() ? Taken : Busy;
        if (m_state == Taken) {
            ++lock->holders;
            m_key = key;
        }
        LeaveCriticalSection(&held.guard);
        return;
    }
    const HANDLE file =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        held.locks.push_back({key.str(), GetCurrentThreadId(), file, 1});
        m_key = key;
        m_state = Taken;
    } else {
        // Only another run holding the file refuses it with a sharing violation; a folder this
        // run may not write to is left to the run itself to report.
        m_state = GetLastError() == ERROR_SHARING_VIOLATION ? Busy : NotTaken;
    }
    LeaveCriticalSection(&held.guard);
}

void CloseAllProductLocks() {
    HeldLocks& held = g_held;
    EnterCriticalSection(&held.guard);
    for (HeldLock& lock : held.locks) CloseHandle(lock.file);
    held.locks.clear();
    LeaveCriticalSection(&held.guard);
}

ProductLock::~ProductLock() {
    if (m_key.IsEmpty()) return;
    HeldLocks& held = g_held;
    EnterCriticalSection(&held.guard);
    for (size_t i = 0; i < held.locks.size(); ++i) {
        HeldLock& lock = held.locks[i];
        if (lock.key != m_key.str() || --lock.holders > 0) continue;
        CloseHandle(lock.file);
        held.locks.erase(held.locks.begin() + i);
        break;
    }
    LeaveCriticalSection(&held.guard);
}
