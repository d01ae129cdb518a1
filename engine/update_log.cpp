/*
 * Holds one run's log lines. Line and its wrappers format text that Append keeps in memory until
 * SetFile names a path it can append to. From then on Append adds the text to that file, opening
 * and closing it for each write. SetFile renames an oversized file aside before the waiting text
 * goes out, and the destructor flushes the file only when something was appended.
 */
#include "engine/update_log.h"

#include <windows.h>

#include "engine/win32_files.h"

CString ProductLogPath(const CString& targetFolder) { return targetFolder + "Mendor.log"; }

UpdateLog::~UpdateLog() {
    // m_written is set only after Append opened the file, so a log whose lines all still wait
    // touches no file here.
    if (!m_written) return;
    HANDLE file = CreateFileA(m_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(file);
    CloseHandle(file);
}

bool UpdateLog::SetFile(const CString& path) {
    // A second call keeps the first file and reports true; an empty path only reports whether a
    // file is already held.
    if (HasFile() || path.IsEmpty()) return HasFile();
    // OPEN_ALWAYS creates a missing file, so the path is proven appendable before it is kept.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    m_path = path;
    // The file is renamed only when it is over the limit, not at it: 1,048,577 bytes moves to .1,
    // while 1,048,576 stays. The next Append's OPEN_ALWAYS then starts a fresh file under the old
    // name.
    if (FileSize(path) > kLogRotateBytes)
        MoveFileExA(path, path + ".1", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // The waiting text is moved out before Append, so m_waiting ends empty whatever that write
    // does.
    std::string waiting;
    waiting.swap(m_waiting);
    if (!waiting.empty()) Append(waiting);
    return true;
}

namespace {

// Mendor's own version, from the fixed part of its version resource; "?" without one.
CString ProgramVersion() {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    // The loop stops while 16 bytes still fit. words[2] and words[3] are the file version's high
    // and low halves, so words[2] = 0x00020003 gives the first two parts as 2.3.
    for (DWORD at = 0; data && at + 16 <= size; at += 4) {
        DWORD words[4];
        CopyMemory(words, data + at, sizeof words);
        if (words[0] != 0xFEEF04BD) continue;  // the fixed file information's signature
        return FormatString("%lu.%lu.%lu.%lu", words[2] >> 16, words[2] & 0xFFFF, words[3] >> 16,
                            words[3] & 0xFFFF);
    }
    return "?";
}

}  // namespace

void UpdateLog::Header() {
    // The flag is set before writing, so the header goes out once even while its lines only wait
    // for a file.
    if (m_headerWritten) return;
    m_headerWritten = true;
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerSize = sizeof computer;
    if (!GetComputerNameA(computer, &computerSize)) computer[0] = '\0';
    char account[257] = {};
    DWORD accountSize = sizeof account;
    if (!GetUserNameA(account, &accountSize)) account[0] = '\0';
    Line(FormatString("Mendor %s ｺﾝﾋﾟｭｰﾀ %s ｱｶｳﾝﾄ %s", ProgramVersion().c_str(), computer,
                      account));
    Line(FormatString("ｺﾏﾝﾄﾞﾗｲﾝ %s", GetCommandLineA()));
}

void UpdateLog::ProductVersion(const char* when, const CString& settingsPath) {
    char version[256] = {};
    // The empty default logs a missing file or key as an empty version, and a value longer than
    // 255 characters is cut.
    GetPrivateProfileStringA("SYSTEM", "VERSION", "", version, sizeof version, settingsPath);
    Line(FormatString("製品ﾊﾞｰｼﾞｮﾝ(%s) %s (%s)", when, version, settingsPath.c_str()));
}

void UpdateLog::Line(const CString& text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The process id in each CRLF-ended line tells apart two runs whose lines interleave in one
    // file.
    Append(FormatString("%04u-%02u-%02u %02u:%02u:%02u [%lu] %s\r\n", now.wYear, now.wMonth,
                        now.wDay, now.wHour, now.wMinute, now.wSecond, GetCurrentProcessId(),
                        text.c_str())
               .str());
}

void UpdateLog::SettingChanged(const CString& iniPath, const char* section, const char* key,
                               const CString& oldValue, const CString& newValue) {
    Line(FormatString("設定 %s [%s] %s: \"%s\" → \"%s\"", iniPath.c_str(), section, key,
                      oldValue.c_str(), newValue.c_str()));
}

void UpdateLog::FileWritten(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        // A file whose attributes cannot be read is still logged, without a size.
        Line("書込み " + path);
        return;
    }
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    Line(FormatString("書込み %s (%I64u バイト)", path.c_str(), size));
}

// The log is the update's own record, not product data: it is appended directly, and a log
// that cannot be written never stops an update.
void UpdateLog::Append(const std::string& text) {
    if (!HasFile()) {
        m_waiting += text;
        return;
    }
    // The file is opened per write and not held, so other runs can append between lines. A failed
    // open drops this text and the update goes on.
    HANDLE file = CreateFileA(m_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD wrote = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
    CloseHandle(file);
    m_written = true;
}
