/*
 * Keeps the record of the updates a product holds. UpdateIdentities names an update by the SHA-256
 * of its description file and by an optional set id. IsApplied looks for any of those names as a
 * whole line of the record. RecordApplied appends them through the journal, saving a copy of the
 * record before it writes.
 */
#include "engine/applied_updates.h"

#include <windows.h>

#include "digest/sha256.h"
#include "framework/text_file.h"

CString AppliedUpdatesPath(const CString& targetFolder) {
    return JournalRoot(targetFolder) + "applied.txt";
}

std::vector<CString> UpdateIdentities(const CString& descriptionPath, const std::string& setId) {
    std::vector<CString> identities;
    HANDLE file = CreateFileA(descriptionPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return identities;
    Sha256 hash;
    const TextLineReader::ByteSource read = FileByteSource(file);
    char buffer[4096];
    long long got = 0;
    while ((got = read(buffer, sizeof buffer)) > 0) hash.Update(buffer, static_cast<size_t>(got));
    CloseHandle(file);
    // The loop stops on any read result not above zero, but only 0 counts as a full read. Any
    // other result, or a failed hash, leaves the update without its info.txt identity rather than
    // with a partial digest.
    if (got == 0 && hash.Ok())
        identities.push_back(CString("info.txt ") + ToHex(hash.Final()).c_str());
    if (!setId.empty()) identities.push_back(CString("set ") + setId.c_str());
    return identities;
}

bool IsApplied(const CString& targetFolder, const std::vector<CString>& identities) {
    CStdioFile record;
    // An empty list can match nothing, and a record that cannot be opened means nothing has been
    // applied.
    if (identities.empty() || !record.OpenRead(AppliedUpdatesPath(targetFolder))) return false;
    CString line;
    while (record.ReadString(line)) {
        for (const CString& identity : identities)
            if (line == identity) return true;
    }
    return false;
}

bool RecordApplied(UpdateJournal& journal, const CString& targetFolder,
                   const std::vector<CString>& identities) {
    // An empty list writes nothing and reports success.
    if (identities.empty()) return true;
    std::string lines;
    for (const CString& identity : identities) lines += identity.str() + "\r\n";
    const CString path = AppliedUpdatesPath(targetFolder);
    // The copy is saved before the append so the journal can put the record back as it was; when
    // saving fails, nothing is appended.
    return journal.SaveCopy(path) && journal.Files().AppendFlushed(path, lines);
}
