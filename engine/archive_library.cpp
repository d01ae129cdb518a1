/*
 * Adapts the linked LZH library to ArchiveLibrary. Run passes a command text with a fixed message
 * buffer; when a progress object was given, it also passes a callback that forwards each report to
 * that object. ListFiles turns the library's member list into names and sizes. Test runs the "t"
 * command and keeps only its result, and ExtractCommand builds the text of an "e" command.
 */
#include "engine/archive_library.h"

#include "lzh/archive_command.h"
#include "lzh/command/list_files.h"

namespace {

// Bound of the library's message; a longer one is cut by the library.
constexpr unsigned long kMessageSize = 256;

// The member being written and the position in its archive, as the update's progress; then the
// members being moved into place.
void ReportMember(void* context, const LzhProgress* p) {
    auto* progress = static_cast<UpdateProgress*>(context);
    // A nonzero placeTotal marks the phase of moving members into place; otherwise the report is
    // the member being written and the position in its archive.
    if (p->placeTotal != 0)
        progress->Placing(p->member, p->placed, p->placeTotal);
    else
        progress->Bytes(p->member, p->archiveDone, p->archiveSize);
}

}  // namespace

void LzhArchiveLibrary::Prepare() {
    // These two settings give the foreground extraction with the library's own cursor handling
    // that Prepare promises.
    LzhSetBackgroundMode(0);
    LzhSetCursorMode(1);
}

int LzhArchiveLibrary::Run(const CString& commandLine, CString& message) {
    char output[kMessageSize] = {};
    const int result = LzhCommandWithProgress(m_ownerWindow, commandLine, output, kMessageSize,
                                              m_progress ? ReportMember : nullptr, m_progress);
    // Terminating the last byte means a message that fills all 256 bytes still ends inside the
    // buffer before it is copied.
    output[kMessageSize - 1] = '\0';
    message = output;
    return result;
}

bool LzhArchiveLibrary::ListFiles(const CString& archivePath, std::vector<ArchiveFileInfo>& files,
                                  CString& message) {
    std::vector<lzh_command::ArchiveFile> listed;
    std::string text;
    // Cleared first so that a failed listing leaves files empty rather than holding names from an
    // earlier call.
    files.clear();
    if (!lzh_command::ListArchiveFiles(archivePath.str(), listed, text)) {
        message = CString(text);
        return false;
    }
    for (const lzh_command::ArchiveFile& file : listed) files.push_back({CString(file.name), file.size});
    return true;
}

bool LzhArchiveLibrary::Test(const CString& archivePath) {
    CString message;
    // The path is quoted, and the library's message is dropped, because only the result code
    // decides.
    return Run(FormatString("t \"%s\"", archivePath.c_str()), message) == 0;
}

CString ExtractCommand(const CString& windowsDirectory, const CString& archiveFolder,
                       const CString& archiveName, const CString& destinationFolder) {
    // Example: with windows folder C:\WINDOWS, archive folder C:\UPD\, name DATA1 and destination
    // D:\P\DATA\, this gives e -mcwC:\WINDOWS "C:\UPD\DATA1" "D:\P\DATA\".
    return FormatString("e -mcw%s \"%s%s\" \"%s\"", windowsDirectory.c_str(), archiveFolder.c_str(),
                        archiveName.c_str(), destinationFolder.c_str());
}
