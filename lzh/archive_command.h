#pragma once
// The archive library's command interface, as the update engine calls it.
//
//   LzhSetBackgroundMode(0); LzhSetCursorMode(1);
//   LzhCommand(hwnd, "e -mcwC:\\WINDOWS \"A:\\DATA\" \"C:\\PRODUCT\\\"", out, sizeof out);
//
// Commands: e (extract every file member into the destination folder, all or nothing),
// l (list members) and t (test every member's CRC). The archive name gets ".lzh" when it has
// no extension.

// Both set-up calls are accepted for compatibility; extraction always runs in the foreground
// of the caller's thread. They return 0.
int LzhSetBackgroundMode(int mode);
int LzhSetCursorMode(int mode);

// Runs a command text. 0 = success; otherwise a NUL-terminated CP932 message in output, cut
// to outputSize without splitting a double-byte character. ownerWindow is an HWND on Windows
// (may be null); unused natively. For l and t, a successful result's report is also written
// to output (cut the same way).
int LzhCommand(void* ownerWindow, const char* commandLine, char* output, unsigned long outputSize);

// What an extraction reports while it writes (see LzhCommandWithProgress): the member being
// written (CP932) with its bytes written so far and its size, and how far through the archive
// file those bytes lie, out of the file's size.
struct LzhProgress {
    const char* member;
    unsigned long long memberDone;
    unsigned long long memberSize;
    unsigned long long archiveDone;
    unsigned long long archiveSize;
    // Once every member is decoded and checked, they are moved from their temporary names into
    // place, which takes its own time on a large archive: then member is the one about to be
    // moved, placed of placeTotal moved so far (and a last report once all are). placeTotal is 0
    // while members are written.
    unsigned long long placed;
    unsigned long long placeTotal;
};
// Called on the thread that runs the command, before each member and after each block written
// (at most every 256 KiB of output), then before each member is moved into place.
typedef void (*LzhProgressCallback)(void* context, const LzhProgress* progress);

// LzhCommand with a progress callback for extraction; a null callback reports nothing.
int LzhCommandWithProgress(void* ownerWindow, const char* commandLine, char* output,
                           unsigned long outputSize, LzhProgressCallback callback, void* context);
