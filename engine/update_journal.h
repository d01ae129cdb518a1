#pragma once
// The journal that makes an update all or nothing. Before the run changes anything in the
// product, the file it replaces is set aside into the journal folder (by a rename: the folder
// lies inside the product, on its volume), or the absence of the file or folder it creates is
// recorded; each record is on the disk before its change is made. A run that does not complete
// is put back from the journal; a complete journal is kept as the last update, to be undone.
//
// Layout: <product>mendor-journal\ (hidden) holds run\ (the journal of a run in progress) and
// last\ (the complete journal of the last update). Each holds journal.txt and the saved copies
// <n>.sav. A new update's journal replaces last\ only once the new update is complete.
//
// What reaches the disk in which order (a power cut keeps the names of files renamed or made
// before it, but only the data that was flushed):
//   1. a record is flushed before its change is made;
//   2. a saved copy made by copying is written under a temporary name, flushed, then renamed:
//      a saved copy that exists is whole;
//   3. every file the run wrote is flushed before the record that marks the run complete:
//      a run marked complete is complete on the disk.
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/update_log.h"
#include "framework/cstring.h"

// Where a step of putting the product back failed: the file, and where its saved copy waits.
struct RestoreFailure {
    CString path;
    CString savedCopy;  // empty when the step had no saved copy (a file or folder to remove)
    // The steps that failed after this one (putting back goes on past a failure): each as its
    // path and its saved copy (empty when none), one after the other.
    std::vector<CString> more;
};

class UpdateJournal {
  public:
    // Every change recorded and every restore step also goes to the log, when given.
    UpdateJournal(FileOperations& files, const CString& targetFolder, UpdateLog* log = nullptr);

    // Before the file at path is replaced or created: sets it aside whole (by a rename, or a
    // copy where the file lies on another volume), or records that it did not exist.
    bool SetAside(const CString& path);
    // Before the file at path is changed in place: saves a copy once per run; the file stays.
    bool SaveCopy(const CString& path);
    // Before the folder at path is created.
    bool FolderCreated(const CString& path);

    // True once anything was recorded: there is something to put back.
    bool Started() const { return m_started; }
    // Puts every file the run wrote on the disk, marks the run complete and makes it the last
    // update, in place of the previous one. When only that last step fails the update is
    // still complete; the next start finishes it.
    bool Commit();
    // Puts back every change of the run, in reverse order, and removes the run's journal.
    // False with the step that failed; the journal then stays for a later attempt.
    bool Restore(RestoreFailure& failure);

    FileOperations& Files() { return m_files; }
    // The run's log; lines go nowhere when the journal was given none.
    void Note(const CString& line) {
        if (m_log) m_log->Line(line);
    }
    UpdateLog* Log() { return m_log; }

  private:
    bool Begin();
    bool Append(const std::string& line);
    CString SavedCopyPath(int number) const;
    bool SaveWhole(const CString& path, bool keepOriginal);
    bool FlushWritten();

    FileOperations& m_files;
    CString m_target;
    UpdateLog* m_log;
    bool m_started = false;
    int m_nextSaved = 1;
    std::string m_savedCopies;  // upper-cased paths copied by SaveCopy, one per line
    std::vector<CString> m_written;      // every file the run replaces, creates or changes
    std::string m_writtenKeys;           // the same, upper-cased, one a line
};

// The journal folder of a product, and its two journals.
CString JournalRoot(const CString& targetFolder);
CString RunJournalFolder(const CString& targetFolder);
CString LastJournalFolder(const CString& targetFolder);

enum class Recovery {
    None,      // no run was interrupted
    Restored,  // an interrupted run was put back
    Finished,  // a run was complete but its journal not yet in place: done now
    Failed,    // putting back failed; see the failure
};

// At the start of a run: a journal of a run that never completed means the product holds part
// of an update; it is put back now. Running this again after it was itself interrupted
// finishes it.
Recovery RecoverInterruptedRun(FileOperations& files, const CString& targetFolder,
                               RestoreFailure& failure, UpdateLog* log = nullptr);

// True when the product holds the complete journal of an earlier update.
bool HasLastUpdate(const CString& targetFolder);
// Puts the product back as it was before the last update, and removes that journal.
bool UndoLastUpdate(FileOperations& files, const CString& targetFolder, RestoreFailure& failure,
                    UpdateLog* log = nullptr);
