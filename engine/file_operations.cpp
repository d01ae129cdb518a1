/*
 * Implements FileOperations by asking Allow first and, when it agrees, making the matching Win32
 * call; when it refuses, nothing touches the disk. Each method passes Allow its own operation
 * name, so an override can tell them apart. Digest reads only and asks nothing. WriteProfile and
 * Extract are not virtual but still ask Allow, so an injected failure covers settings writes and
 * extraction too.
 */
#include "engine/file_operations.h"

#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/win32_files.h"

bool FileOperations::Move(const CString& from, const CString& to) {
    if (!Allow("move", from)) return false;
    // Returns only once the move is on the disk; without MOVEFILE_COPY_ALLOWED a move across
    // volumes fails.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool FileOperations::MoveFolder(const CString& from, const CString& to) {
    if (!Allow("move folder", from)) return false;
    // Without flags the call fails when the target exists.
    return MoveFileA(from, to) != FALSE;
}

bool FileOperations::Copy(const CString& from, const CString& to) {
    // Allow is shown the target here, where Move shows the source; FALSE lets an existing target
    // be overwritten.
    if (!Allow("copy", to)) return false;
    return CopyFileA(from, to, FALSE) != FALSE;
}

bool FileOperations::Delete(const CString& path) {
    if (!Allow("delete", path)) return false;
    // A file already gone counts as deleted, so a repeated delete succeeds; every other error
    // returns false.
    return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool FileOperations::MakeFolder(const CString& path) {
    if (!Allow("mkdir", path)) return false;
    return CreateDirectoryA(path, nullptr) != FALSE;
}

bool FileOperations::RemoveFolder(const CString& path) {
    if (!Allow("rmdir", path)) return false;
    return RemoveDirectoryA(path) != FALSE;
}

bool FileOperations::SetAttributes(const CString& path, unsigned long attributes) {
    if (!Allow("attributes", path)) return false;
    return SetFileAttributesA(path, attributes) != FALSE;
}

bool FileOperations::AppendFlushed(const CString& path, const std::string& bytes) {
    if (!Allow("journal", path)) return false;
    // OPEN_ALWAYS makes the file when missing; FILE_APPEND_DATA alone puts every write at its end.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    // A short write fails even when WriteFile itself succeeds.
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
              wrote == bytes.size();
    // Flushed and closed even after a failed write, so the handle is always released.
    ok = FlushFileBuffers(file) && ok;
    return CloseHandle(file) && ok;
}

bool FileOperations::Flush(const CString& path) {
    if (!Allow("flush", path)) return false;
    // Only a handle that may write can flush; a read-only file is made writable for it and
    // gets its attribute back.
    const DWORD attributes = GetFileAttributesA(path);
    // A missing file reads as INVALID_FILE_ATTRIBUTES and is not treated as read-only; CreateFileA
    // then fails.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly) SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        ok = FlushFileBuffers(file) != FALSE;
        ok = CloseHandle(file) && ok;
    }
    // The original attributes come back whether or not the flush worked.
    if (readOnly) SetFileAttributesA(path, attributes);
    return ok;
}

bool FileOperations::Digest(const CString& path, unsigned long long& size, std::string& hash) {
    size = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Pieces of a fixed size whatever the reads return, so that equal content hashes alike.
    std::vector<char> buffer(1 << 16);
    unsigned long long combined = 0;
    bool ok = true;
    for (bool end = false; ok && !end;) {
        DWORD filled = 0;
        // Fills the whole 64 KiB unless the file ends, so short reads never shift the piece
        // boundaries.
        while (filled < buffer.size()) {
            DWORD got = 0;
            ok = ReadFile(file, buffer.data() + filled, static_cast<DWORD>(buffer.size() - filled),
                          &got, nullptr) != FALSE;
            if (!ok || got == 0) {
                end = true;
                break;
            }
            filled += got;
        }
        // A file ending exactly on a piece boundary adds no empty piece.
        if (filled == 0) break;
        // std::hash values depend on the standard library, so digests compare only within builds
        // using the same one.
        const unsigned long long piece =
            std::hash<std::string_view>()(std::string_view(buffer.data(), filled));
        // The shift feeds earlier state back in, so swapping two pieces changes the result.
        combined = (combined ^ piece) * 0x100000001B3ull + (combined >> 29);
        size += filled;
    }
    CloseHandle(file);
    char hex[17];
    // Most significant nibble first: digit i takes bits 63-4i down to 60-4i.
    for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(combined >> (60 - 4 * i)) & 15];
    hash.assign(hex, 16);
    // After a read error, size and hash still hold what was read before it, but false is returned.
    return ok;
}

bool FileOperations::WriteProfile(const char* section, const char* key, const char* value,
                                  const CString& iniPath) {
    if (!Allow("profile", iniPath)) return false;
    return WriteProfileString(section, key, value, iniPath);
}

int FileOperations::Extract(ArchiveLibrary& archive, const CString& command, CString& message) {
    // A refused extraction returns 1 with an empty message, so the caller supplies its own text,
    // as InstallVoiceFiles does.
    if (!Allow("extract", command)) {
        message.Empty();
        return 1;
    }
    return archive.Run(command, message);
}
