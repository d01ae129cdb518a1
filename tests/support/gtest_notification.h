#pragma once
// GoogleTest's Notification, on Win32 events. The win32 thread model of the mingw-w64 compilers
// (which keeps Mendor.exe free of the pthread library) has no std::mutex, which GoogleTest's own
// Notification needs; it takes this one instead (GTEST_HAS_NOTIFICATION_).
#include <windows.h>
namespace testing { namespace internal {
class Notification {
public:
    Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }
private:
    HANDLE event_;
};
}}
