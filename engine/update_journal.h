#pragma once
// The journal that makes an update all or nothing. Before the run changes anything in the
// product, the file it replaces is set aside into the journal folder (by a rename: the folder
// lies inside the product, on its volume), or the absence of the file or folder it creates is
// recorded; each record is on the disk before its change is made. A run that does not complete
// is put back from the journal; a complete journal is kept as the last update, to be undone.
//
// Layout: <product>mendor-journal\ (hidden) holds run\ (the journal of a run in progress),
// last\ (the complete journal of the last update) and undo\ (the last update's journal while an
// undo puts it back). Each holds journal.txt and the saved copies <n>.sav; a complete one also
// written.txt, the size and SHA-256 of every file the update wrote. A new update's journal
// replaces last\ only once the new update is complete.
//
// Every run holds the product's lock (engine/product_lock.h) from before it reads a journal:
// recovery and undo take it themselves, so no run ever puts back the journal of a run still
// going.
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
    // Nothing was done: another run holds the product.
    bool busy = false;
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
    bool RecordWritten();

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
CString UndoJournalFolder(const CString& targetFolder);

enum class Recovery {
    None,      // no run was interrupted
    Restored,  // an interrupted run was put back
    Finished,  // a run was complete but its journal not yet in place: done now
    Failed,    // putting back failed; see the failure
    Busy,      // another run holds the product: nothing was looked at
    UndoFinished,  // an undo had been interrupted: it was finished now
};

// At the start of a run: an undo that was interrupted is finished first; then a journal of a run
// that never completed means the product holds part of an update; it is put back now. Running
// this again after it was itself interrupted finishes it. Takes the product's lock.
Recovery RecoverInterruptedRun(FileOperations& files, const CString& targetFolder,
                               RestoreFailure& failure, UpdateLog* log = nullptr);

// True when the product holds the complete journal of an earlier update.
bool HasLastUpdate(const CString& targetFolder);
// Puts the product back as it was before the last update, and removes that journal. The journal
// first becomes the undo's (one rename): from then on an undo that is interrupted is finished by
// the next start. Takes the product's lock. A folder the update made that holds files the user
// put there stays, with them.
bool UndoLastUpdate(FileOperations& files, const CString& targetFolder, RestoreFailure& failure,
                    UpdateLog* log = nullptr);

// Before an undo changes anything: the files the last update wrote that were changed since, by
// size or SHA-256 (none for a journal that has no record of them). A file since removed is not
// changed: nothing of the user's would be lost with it.
std::vector<CString> ChangedSinceLastUpdate(const CString& targetFolder);
// Before an undo changes anything: the steps it could not do, one line each naming the file and
// why (a saved copy missing, the folder of a file to put back gone). Empty: every step can be
// done. Files held open are not counted here; see FilesToUndo.
std::vector<CString> UndoObstacles(const CString& targetFolder);
// Every file of the product the undo replaces or removes, for the check for files in use.
std::vector<CString> FilesToUndo(const CString& targetFolder);
// Copies each file into keptFolder (ready to take a file name) in its place below the product
// folder (a file outside it under its full path without the colon), each flushed, so that an
// undo that goes on loses nothing. False with the file that could not be kept.
bool KeepAside(FileOperations& files, const CString& targetFolder,
               const std::vector<CString>& paths, const CString& keptFolder, CString& failed);
// A new folder for KeepAside in the product folder, named by the date and time, ready to take a
// file name; not yet made.
CString NewKeptFolder(const CString& targetFolder);
