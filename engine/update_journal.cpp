#include "engine/update_journal.h"

#include <windows.h>

#include <vector>

#include "engine/engine_messages.h"
#include "engine/journal_format.h"
#include "engine/path_parts.h"
#include "engine/product_lock.h"
#include "engine/win32_files.h"
#include "framework/file_find.h"
#include "lzh/command/extract.h"

namespace {

constexpr const char kJournalFile[] = "journal.txt";
constexpr const char kWrittenFile[] = "written.txt";
// Beside a file put back by copying (its saved copy lies on another volume), until renamed.
constexpr const char kRestoreSuffix[] = ".mendor-restore";
// A saved copy put back by copying, left for the journal's removal.
constexpr const char kUsedSuffix[] = ".used";

CString SavedCopy(const CString& journalFolder, int number) {
    return journalFolder + FormatString("%d.sav", number);
}

CString WithoutSeparator(const CString& folder) { return folder.Left(folder.GetLength() - 1); }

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

bool IsReadOnly(const CString& path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Removes a file, read-only or not. True also when it was not there.
bool RemoveFile(FileOperations& files, const CString& path) {
    if (IsReadOnly(path) && !files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL)) return false;
    return files.Delete(path);
}

// Removes a folder (named with its trailing separator) with everything in it: read-only files
// (saved copies of read-only product files keep their attribute) and folders below. True also
// when it was not there.
bool RemoveFolderTree(FileOperations& files, const CString& folder) {
    if (!PathExists(folder)) return true;
    std::vector<CString> names, folders;
    CFileFind find;
    if (find.FindFile(folder + "*")) {
        while (find.FindNextFile())
            if (!find.IsDots()) (find.IsDirectory() ? folders : names).push_back(find.GetFileName());
    }
    if (find.Failed()) return false;
    find.Close();
    for (const CString& name : names)
        if (!RemoveFile(files, folder + name)) return false;
    for (const CString& name : folders)
        if (!RemoveFolderTree(files, folder + name + "\\")) return false;
    const CString path = WithoutSeparator(folder);
    if (IsReadOnly(path) && !files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL)) return false;
    return files.RemoveFolder(path);
}

bool IsEmptyFolder(const CString& path) {
    CFileFind find;
    bool empty = true;
    if (find.FindFile(path + "\\*")) {
        while (empty && find.FindNextFile())
            if (!find.IsDots()) empty = false;
    }
    const bool failed = find.Failed();
    find.Close();
    return empty && !failed;
}

bool ReadJournal(const CString& folder, std::vector<JournalRecord>& records) {
    std::string bytes;
    if (!ReadWholeFile(folder + kJournalFile, bytes)) {
        records.clear();
        return !PathExists(folder + kJournalFile);
    }
    return ParseJournal(bytes, records);
}

// The path with its file name spelled as on the disk: an archive may name VEMORA5.EXE
// "vemora5.exe", and the file set aside must come back under its own name.
CString NameOnDisk(const CString& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE) return path;
    FindClose(find);
    const PathParts parts = SplitPath(path);
    return parts.folder + data.cFileName;
}

// The folder a record's change lies in, with its trailing separator.
CString FolderOf(const JournalRecord& record) {
    const CString path(record.path);
    return record.kind == JournalRecord::CreatedFolder ? path + "\\" : SplitPath(path).folder;
}

// Adds the path, upper-cased, to a list of such, one a line; false when it was there already.
bool AddOnce(std::string& list, const CString& path) {
    CString key = path;
    key.MakeUpper();
    const std::string line = "\n" + key.str() + "\n";
    if (list.find(line) != std::string::npos) return false;
    list += line.c_str() + (list.empty() ? 0 : 1);
    return true;
}

// A run killed inside an extraction leaves the archive library's files beside the files it
// was writing: its decoded members under temporary names. They are the update's, never the
// user's, and a folder the update made cannot go while they lie in it.
void RemoveExtractionTemporaries(FileOperations& files, const std::vector<JournalRecord>& records) {
    std::string seen;
    for (const JournalRecord& record : records) {
        if (record.kind == JournalRecord::Complete) continue;
        const CString folder = FolderOf(record);
        if (folder.IsEmpty() || !AddOnce(seen, folder)) continue;
        std::vector<CString> names;
        CFileFind find;
        if (find.FindFile(folder + "~lz*.tmp")) {
            while (find.FindNextFile())
                if (!find.IsDirectory() &&
                    lzh_command::IsExtractionTemporary(find.GetFileName().str()))
                    names.push_back(find.GetFileName());
        }
        find.Close();
        for (const CString& name : names) RemoveFile(files, folder + name);
    }
}

// Puts a saved copy back in place of the file at path (which the caller made writable). A
// rename cannot cross volumes: the copy is then written beside the file under a temporary
// name, flushed and renamed over it, so the file is at every moment either the update's or
// the whole original. Last the saved copy is renamed as used (it goes with the journal), which
// keeps its attributes for a restore killed before that and run again, which starts over.
bool PutBack(FileOperations& files, const CString& saved, const CString& path) {
    if (files.Move(saved, path)) return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
    const CString temporary = path + kRestoreSuffix;
    return RemoveFile(files, temporary) && files.Copy(saved, temporary) &&
           files.Flush(temporary) && files.Move(temporary, path) &&
           files.Move(saved, saved + kUsedSuffix);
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
        if (PathExists(path)) {
            // The file the update put there may be read-only; the original keeps its own
            // attributes. One spelled otherwise goes first, or the original would come back
            // under the update's spelling.
            const bool otherSpelling = NameOnDisk(path).str() != path.str();
            if (!files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL)) return false;
            if (otherSpelling && !files.Delete(path)) return false;
        }
        return PutBack(files, saved, path) && note("復元", path);
    }
    case JournalRecord::AbsentFile:
        if (!PathExists(path)) return true;
        return files.SetAttributes(path, FILE_ATTRIBUTE_NORMAL) && files.Delete(path) &&
               note("削除", path);
    case JournalRecord::CreatedFolder:
        if (!IsFolder(path)) return true;
        // What still lies in it was put there by the user after the update: it stays, and so
        // does the folder.
        if (!IsEmptyFolder(path)) return note("フォルダ残す", path);
        return files.RemoveFolder(path) && note("フォルダ削除", path);
    case JournalRecord::Complete:
        return true;
    }
    return true;
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Puts back every change a journal records, newest first, then removes the journal. A step
// that fails does not stop the others; every file not put back is named, unless an older step
// put the same file back after all. The journal then stays for a later attempt.
bool RestoreJournal(FileOperations& files, const CString& folder, RestoreFailure& failure,
                    UpdateLog* log) {
    std::vector<JournalRecord> records;
    if (!ReadJournal(folder, records)) {
        failure.path = folder + kJournalFile;
        failure.savedCopy = folder;
        failure.more.clear();
        return false;
    }
    RemoveExtractionTemporaries(files, records);
    std::vector<CString> failed;  // path and saved copy of each step that failed
    for (size_t i = records.size(); i-- > 0;) {
        RestoreFailure step;
        if (!UndoRecord(files, folder, records[i], step, log)) {
            failed.push_back(step.path);
            failed.push_back(step.savedCopy);
            continue;
        }
        // An older step that put the same file back makes up for a newer one that failed.
        for (size_t f = 0; f < failed.size(); f += 2)
            if (SamePath(failed[f].str(), records[i].path)) failed[f].Empty();
    }
    failure.more.clear();
    bool restored = true;
    for (size_t f = 0; f < failed.size(); f += 2) {
        if (failed[f].IsEmpty()) continue;
        if (restored) {
            failure.path = failed[f];
            failure.savedCopy = failed[f + 1];
        } else {
            failure.more.push_back(failed[f]);
            failure.more.push_back(failed[f + 1]);
        }
        restored = false;
    }
    if (restored && !RemoveFolderTree(files, folder)) {
        failure.path = folder;
        failure.savedCopy.Empty();
        return false;
    }
    return restored;
}

// The journal folder goes with the last journal in it, leaving the product as it was before its
// first update.
void RemoveEmptyRoot(FileOperations& files, const CString& target) {
    const CString root = JournalRoot(target);
    if (IsFolder(root) && !PathExists(LastJournalFolder(target)) &&
        !PathExists(RunJournalFolder(target)) && !PathExists(UndoJournalFolder(target)))
        files.RemoveFolder(WithoutSeparator(root));
}

// The run's journal becomes the last update's: the previous one goes first, whole. Safe to
// repeat after an interruption at any point.
bool PromoteRunJournal(FileOperations& files, const CString& target) {
    const CString run = RunJournalFolder(target);
    const CString last = LastJournalFolder(target);
    if (!PathExists(run)) return true;
    if (!RemoveFolderTree(files, last)) return false;
    return files.MoveFolder(WithoutSeparator(run), WithoutSeparator(last));
}

}  // namespace

CString JournalRoot(const CString& targetFolder) { return targetFolder + "mendor-journal\\"; }
CString RunJournalFolder(const CString& targetFolder) { return JournalRoot(targetFolder) + "run\\"; }
CString LastJournalFolder(const CString& targetFolder) {
    return JournalRoot(targetFolder) + "last\\";
}
CString UndoJournalFolder(const CString& targetFolder) {
    return JournalRoot(targetFolder) + "undo\\";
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
        if (!m_files.MakeFolder(WithoutSeparator(root))) return false;
        // Kept out of the user's sight: it is the update's, not the product's.
        m_files.SetAttributes(WithoutSeparator(root), FILE_ATTRIBUTE_HIDDEN);
    }
    if (!PathExists(run) && !m_files.MakeFolder(WithoutSeparator(run))) return false;
    m_started = true;
    return true;
}

bool UpdateJournal::Append(const std::string& line) {
    return Begin() && m_files.AppendFlushed(RunJournalFolder(m_target) + kJournalFile, line);
}

// The record goes to the disk first; then the file is moved (or copied through a temporary
// name and renamed, so a saved copy that exists is always whole). A crash between the two
// leaves a record whose saved copy does not exist, which the restore passes over.
bool UpdateJournal::SaveWhole(const CString& givenPath, bool keepOriginal) {
    if (AddOnce(m_writtenKeys, givenPath)) m_written.push_back(givenPath);
    if (!PathExists(givenPath)) {
        Note("新規 " + givenPath);
        return Append(JournalLine({JournalRecord::AbsentFile, 0, givenPath.str()}));
    }
    const CString path = NameOnDisk(givenPath);
    Note("退避 " + path);
    const int number = m_nextSaved++;
    if (!Append(JournalLine({JournalRecord::SavedFile, number, path.str()}))) return false;
    const CString saved = SavedCopyPath(number);
    if (!keepOriginal && m_files.Move(path, saved)) return true;
    const CString temporary = saved + ".tmp";
    return m_files.Copy(path, temporary) && m_files.Flush(temporary) &&
           m_files.Move(temporary, saved);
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

bool UpdateJournal::FlushWritten() {
    for (const CString& path : m_written)
        if (PathExists(path) && !IsFolder(path) && !m_files.Flush(path)) return false;
    return true;
}

// The size and SHA-256 of every file the run wrote, on the disk before the record that marks the
// run complete: an undo can then tell which of them the user changed since.
bool UpdateJournal::RecordWritten() {
    std::string text;
    for (const CString& path : m_written) {
        if (!PathExists(path) || IsFolder(path)) continue;
        WrittenFile file;
        file.path = NameOnDisk(path).str();
        // A file that cannot be read now keeps a digest that matches no file: an undo then
        // counts it as changed and asks, rather than drop what it holds unasked.
        if (!m_files.Digest(path, file.size, file.hash)) file.hash.assign(kContentHashDigits, '0');
        text += WrittenLine(file);
    }
    const CString list = RunJournalFolder(m_target) + kWrittenFile;
    return m_files.Delete(list) && m_files.AppendFlushed(list, text);
}

bool UpdateJournal::Commit() {
    if (!Begin() || !FlushWritten() || !RecordWritten()) return false;
    if (!Append(JournalLine({JournalRecord::Complete, 0, std::string()}))) return false;
    m_started = false;
    // The update is complete from here on; putting the journal in place is finished by the
    // next start when it fails now.
    if (!PromoteRunJournal(m_files, m_target)) Note("記録の移動失敗 " + RunJournalFolder(m_target));
    return true;
}

bool UpdateJournal::Restore(RestoreFailure& failure) {
    if (m_started && !RestoreJournal(m_files, RunJournalFolder(m_target), failure, m_log))
        return false;
    RemoveEmptyRoot(m_files, m_target);
    m_started = false;
    return true;
}

namespace {

Recovery RecoverRun(FileOperations& files, const CString& targetFolder, RestoreFailure& failure,
                    UpdateLog* log) {
    const CString run = RunJournalFolder(targetFolder);
    if (!PathExists(run)) {
        // A run cut short while making the journal folder left it empty.
        RemoveEmptyRoot(files, targetFolder);
        return Recovery::None;
    }
    std::vector<JournalRecord> records;
    const bool readable = ReadJournal(run, records);
    if (readable && IsComplete(records)) {
        if (PromoteRunJournal(files, targetFolder)) return Recovery::Finished;
        failure.path = run;
        failure.savedCopy.Empty();
        return Recovery::Failed;
    }
    if (!RestoreJournal(files, run, failure, log)) return Recovery::Failed;
    RemoveEmptyRoot(files, targetFolder);
    // A run stopped before its first record had changed nothing: nothing to tell.
    return readable && records.empty() ? Recovery::None : Recovery::Restored;
}

}  // namespace

Recovery RecoverInterruptedRun(FileOperations& files, const CString& targetFolder,
                               RestoreFailure& failure, UpdateLog* log) {
    ProductLock lock(targetFolder);
    if (lock.IsBusy()) {
        failure = RestoreFailure();
        failure.busy = true;
        return Recovery::Busy;
    }
    // An undo interrupted part way left the product a mix of before and after the update: the
    // user asked for the product as before, and that is finished first.
    const CString undo = UndoJournalFolder(targetFolder);
    const bool undoFinished = PathExists(undo);
    if (undoFinished) {
        if (log) log->Line("中断された戻し " + undo);
        if (!RestoreJournal(files, undo, failure, log)) return Recovery::Failed;
    }
    const Recovery run = RecoverRun(files, targetFolder, failure, log);
    return undoFinished && run != Recovery::Failed ? Recovery::UndoFinished : run;
}

bool HasLastUpdate(const CString& targetFolder) {
    std::vector<JournalRecord> records;
    const CString last = LastJournalFolder(targetFolder);
    return PathExists(last + kJournalFile) && ReadJournal(last, records) && IsComplete(records);
}

bool UndoLastUpdate(FileOperations& files, const CString& targetFolder, RestoreFailure& failure,
                    UpdateLog* log) {
    ProductLock lock(targetFolder);
    if (lock.IsBusy()) {
        failure = RestoreFailure();
        failure.busy = true;
        return false;
    }
    const CString last = LastJournalFolder(targetFolder);
    const CString undo = UndoJournalFolder(targetFolder);
    // The journal becomes the undo's before the first file goes back: a start after a kill
    // finds it there and finishes the undo.
    if (!PathExists(undo) && !files.MoveFolder(WithoutSeparator(last), WithoutSeparator(undo))) {
        failure = RestoreFailure();
        failure.path = last;
        return false;
    }
    if (!RestoreJournal(files, undo, failure, log)) return false;
    RemoveEmptyRoot(files, targetFolder);
    return true;
}

namespace {

std::vector<JournalRecord> LastRecords(const CString& targetFolder) {
    std::vector<JournalRecord> records;
    if (!ReadJournal(LastJournalFolder(targetFolder), records)) records.clear();
    return records;
}

}  // namespace

std::vector<CString> ChangedSinceLastUpdate(const CString& targetFolder) {
    std::vector<CString> changed;
    std::string bytes;
    if (!ReadWholeFile(LastJournalFolder(targetFolder) + kWrittenFile, bytes)) return changed;
    FileOperations system;
    for (const WrittenFile& written : ParseWrittenList(bytes)) {
        const CString path(written.path);
        if (!PathExists(path) || IsFolder(path)) continue;
        WrittenFile now;
        if (!system.Digest(path, now.size, now.hash) || now.size != written.size ||
            now.hash != written.hash)
            changed.push_back(path);
    }
    return changed;
}

std::vector<CString> UndoObstacles(const CString& targetFolder) {
    std::vector<CString> obstacles;
    const CString last = LastJournalFolder(targetFolder);
    std::vector<JournalRecord> records;
    if (!ReadJournal(last, records)) {
        obstacles.push_back(last + kJournalFile);
        return obstacles;
    }
    for (const JournalRecord& record : records) {
        if (record.kind != JournalRecord::SavedFile) continue;
        const CString path(record.path);
        const CString saved = SavedCopy(last, record.saved);
        if (!PathExists(saved))
            obstacles.push_back(FormatString(kMsgUndoSavedCopyMissing, path.c_str(), saved.c_str()));
        else if (!IsFolder(WithoutSeparator(SplitPath(path).folder)))
            obstacles.push_back(FormatString(kMsgUndoFolderMissing, path.c_str()));
    }
    return obstacles;
}

std::vector<CString> FilesToUndo(const CString& targetFolder) {
    std::vector<CString> paths;
    for (const JournalRecord& record : LastRecords(targetFolder)) {
        if (record.kind != JournalRecord::SavedFile && record.kind != JournalRecord::AbsentFile)
            continue;
        const CString path(record.path);
        if (PathExists(path) && !IsFolder(path)) paths.push_back(path);
    }
    return paths;
}

CString NewKeptFolder(const CString& targetFolder) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const CString base = targetFolder + FormatString("mendor-kept\\%04u%02u%02u-%02u%02u%02u",
                                                     now.wYear, now.wMonth, now.wDay, now.wHour,
                                                     now.wMinute, now.wSecond);
    CString folder = base;
    for (int n = 2; PathExists(folder); ++n) folder = base + FormatString("-%d", n);
    return folder + "\\";
}

bool KeepAside(FileOperations& files, const CString& targetFolder,
               const std::vector<CString>& paths, const CString& keptFolder, CString& failed) {
    CString upperTarget = targetFolder;
    upperTarget.MakeUpper();
    for (const CString& path : paths) {
        failed = path;
        CString upper = path;
        upper.MakeUpper();
        // Below the product: its place there; elsewhere: its full path, the drive's colon left
        // out ("C\WINDOWS\X.INI").
        std::string relative;
        if (upper.str().compare(0, upperTarget.str().size(), upperTarget.str()) == 0) {
            relative = path.str().substr(upperTarget.str().size());
        } else {
            for (const char c : path.str())
                if (c != ':') relative += c;
        }
        while (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
        // Each folder on the way, made once; a trail byte of a double-byte character that is
        // "\" ends no folder.
        const std::string kept = keptFolder.str() + relative;
        for (size_t at = 0; at < kept.size(); ++at) {
            if (IsDBCSLeadByte(static_cast<BYTE>(kept[at]))) {
                ++at;
                continue;
            }
            if (kept[at] != '\\' || at < 3) continue;
            const CString folder(kept.substr(0, at));
            if (!IsFolder(folder) && !files.MakeFolder(folder)) return false;
        }
        if (!files.Copy(path, kept.c_str()) || !files.Flush(kept.c_str())) return false;
    }
    failed.Empty();
    return true;
}

