#include "engine/update_journal.h"

#include <windows.h>

#include <vector>

#include "engine/journal_format.h"
#include "engine/win32_files.h"
#include "framework/file_find.h"

namespace {

constexpr const char kJournalFile[] = "journal.txt";

CString SavedCopy(const CString& journalFolder, int number) {
    return journalFolder + FormatString("%d.sav", number);
}

bool ReadWholeFile(const CString& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[16384];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return ok;
}

bool IsFolder(const CString& path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes a journal folder: its files, then the folder. True also when it was not there.
bool RemoveJournal(FileOperations& files, const CString& folder) {
    if (!PathExists(folder)) return true;
    std::vector<CString> names;
    CFileFind find;
    bool more = find.FindFile(folder + "*");
    while (more) {
        if (!find.IsDirectory()) names.push_back(find.GetFileName());
        more = find.FindNextFile();
    }
    if (find.Failed()) return false;
    find.Close();
    for (const CString& name : names)
        if (!files.Delete(folder + name)) return false;
    return files.RemoveFolder(folder.Left(folder.GetLength() - 1));
}

bool ReadJournal(const CString& folder, std::vector<JournalRecord>& records) {
    std::string bytes;
    if (!ReadWholeFile(folder + kJournalFile, bytes)) {
        records.clear();
        return !PathExists(folder + kJournalFile);
    }
    return ParseJournal(bytes, records);
}

// Undoes one change. Idempotent: a change already undone (its saved copy gone back, the
// created file or folder already removed) is left as it is, so a restore that was itself
// interrupted finishes when run again.
bool UndoRecord(FileOperations& files, const CString& folder, const JournalRecord& record,
                RestoreFailure& failure, UpdateLog* log) {
    const CString path(record.path);
    const auto note = [log](const char* step, const CString& what) {
        if (log) log->Line(CString(step) + " " + what);
        return true;
    };
    failure.path = path;
    failure.savedCopy.Empty();
    switch (record.kind) {
    case JournalRecord::SavedFile: {
        const CString saved = SavedCopy(folder, record.saved);
        if (!PathExists(saved)) return true;
        failure.savedCopy = saved;
        // The file the update put there may be read-only; the original keeps its own attributes.
        if (PathExists(path) && !files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL)) return false;
        return files.Move(saved, path) && note("復元", path);
    }
    case JournalRecord::AbsentFile:
        if (!PathExists(path)) return true;
        return files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL) && files.Delete(path) &&
               note("削除", path);
    case JournalRecord::CreatedFolder:
        if (!IsFolder(path)) return true;
        return files.RemoveFolder(path) && note("フォルダ削除", path);
    case JournalRecord::Complete:
        return true;
    }
    return true;
}

// Puts back every change a journal records, newest first, then removes the journal.
bool RestoreJournal(FileOperations& files, const CString& folder, RestoreFailure& failure,
                    UpdateLog* log) {
    std::vector<JournalRecord> records;
    if (!ReadJournal(folder, records)) {
        failure.path = folder + kJournalFile;
        failure.savedCopy = folder;
        return false;
    }
    for (size_t i = records.size(); i-- > 0;) {
        if (!UndoRecord(files, folder, records[i], failure, log)) return false;
    }
    if (!RemoveJournal(files, folder)) {
        failure.path = folder;
        failure.savedCopy.Empty();
        return false;
    }
    return true;
}

// The journal folder goes with the last journal in it, leaving the product as it was before its
// first update.
void RemoveEmptyRoot(FileOperations& files, const CString& target) {
    const CString root = JournalRoot(target);
    if (IsFolder(root) && !PathExists(LastJournalFolder(target)) &&
        !PathExists(RunJournalFolder(target)))
        files.RemoveFolder(root.Left(root.GetLength() - 1));
}

// The run's journal becomes the last update's: the previous one goes first. Safe to repeat
// after an interruption at any point.
bool PromoteRunJournal(FileOperations& files, const CString& target) {
    const CString run = RunJournalFolder(target);
    const CString last = LastJournalFolder(target);
    if (!PathExists(run)) return true;
    if (!RemoveJournal(files, last)) return false;
    return files.MoveFolder(run.Left(run.GetLength() - 1), last.Left(last.GetLength() - 1));
}

}  // namespace

CString JournalRoot(const CString& targetFolder) { return targetFolder + "mendor-journal\\"; }
CString RunJournalFolder(const CString& targetFolder) { return JournalRoot(targetFolder) + "run\\"; }
CString LastJournalFolder(const CString& targetFolder) {
    return JournalRoot(targetFolder) + "last\\";
}

UpdateJournal::UpdateJournal(FileOperations& files, const CString& targetFolder, UpdateLog* log)
    : m_files(files), m_target(targetFolder), m_log(log) {}

CString UpdateJournal::SavedCopyPath(int number) const {
    return SavedCopy(RunJournalFolder(m_target), number);
}

bool UpdateJournal::Begin() {
    if (m_started) return true;
    const CString root = JournalRoot(m_target);
    const CString run = RunJournalFolder(m_target);
    if (!PathExists(root)) {
        if (!m_files.MakeFolder(root.Left(root.GetLength() - 1))) return false;
        // Kept out of the user's sight: it is the update's, not the product's.
        m_files.SetAttributes(root.Left(root.GetLength() - 1), FILE_ATTRIBUTE_HIDDEN);
    }
    if (!PathExists(run) && !m_files.MakeFolder(run.Left(run.GetLength() - 1))) return false;
    m_started = true;
    return true;
}

bool UpdateJournal::Append(const std::string& line) {
    return Begin() && m_files.AppendFlushed(RunJournalFolder(m_target) + kJournalFile, line);
}

// The record goes to the disk first; then the file is moved (or copied through a temporary
// name and renamed, so a saved copy that exists is always whole). A crash between the two
// leaves a record whose saved copy does not exist, which the restore passes over.
bool UpdateJournal::SaveWhole(const CString& path, bool keepOriginal) {
    if (!PathExists(path)) {
        Note("新規 " + path);
        return Append(JournalLine({JournalRecord::AbsentFile, 0, path.str()}));
    }
    Note("退避 " + path);
    const int number = m_nextSaved++;
    if (!Append(JournalLine({JournalRecord::SavedFile, number, path.str()}))) return false;
    const CString saved = SavedCopyPath(number);
    if (!keepOriginal && m_files.Move(path, saved)) return true;
    const CString temporary = saved + ".tmp";
    return m_files.Copy(path, temporary) && m_files.Move(temporary, saved);
}

bool UpdateJournal::SetAside(const CString& path) { return SaveWhole(path, false); }

bool UpdateJournal::SaveCopy(const CString& path) {
    CString key = path;
    key.MakeUpper();
    const std::string line = key.str() + "\n";
    if (m_savedCopies.find(line) != std::string::npos) return true;
    if (!SaveWhole(path, true)) return false;
    m_savedCopies += line;
    return true;
}

bool UpdateJournal::FolderCreated(const CString& path) {
    Note("フォルダ作成 " + path);
    return Append(JournalLine({JournalRecord::CreatedFolder, 0, path.str()}));
}

bool UpdateJournal::Commit() {
    if (!Begin()) return false;
    if (!Append(JournalLine({JournalRecord::Complete, 0, std::string()}))) return false;
    m_started = false;
    // The update is complete from here on; putting the journal in place may be finished by the
    // next start if it fails now.
    PromoteRunJournal(m_files, m_target);
    return true;
}

bool UpdateJournal::Restore(RestoreFailure& failure) {
    if (m_started && !RestoreJournal(m_files, RunJournalFolder(m_target), failure, m_log))
        return false;
    RemoveEmptyRoot(m_files, m_target);
    m_started = false;
    return true;
}

Recovery RecoverInterruptedRun(FileOperations& files, const CString& targetFolder,
                               RestoreFailure& failure, UpdateLog* log) {
    const CString run = RunJournalFolder(targetFolder);
    if (!PathExists(run)) {
        // A run cut short while making the journal folder left it empty.
        RemoveEmptyRoot(files, targetFolder);
        return Recovery::None;
    }
    std::vector<JournalRecord> records;
    if (ReadJournal(run, records) && IsComplete(records)) {
        if (PromoteRunJournal(files, targetFolder)) return Recovery::Finished;
        failure.path = run;
        return Recovery::Failed;
    }
    if (!RestoreJournal(files, run, failure, log)) return Recovery::Failed;
    RemoveEmptyRoot(files, targetFolder);
    return Recovery::Restored;
}

bool HasLastUpdate(const CString& targetFolder) {
    std::vector<JournalRecord> records;
    const CString last = LastJournalFolder(targetFolder);
    return PathExists(last + kJournalFile) && ReadJournal(last, records) && IsComplete(records);
}

bool UndoLastUpdate(FileOperations& files, const CString& targetFolder, RestoreFailure& failure,
                    UpdateLog* log) {
    if (!RestoreJournal(files, LastJournalFolder(targetFolder), failure, log)) return false;
    RemoveEmptyRoot(files, targetFolder);
    return true;
}
