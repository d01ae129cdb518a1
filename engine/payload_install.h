#pragma once
// Installing the install entries of an update, in file order, into the target folder: disk
// prompts for entries on other floppies, archives extracted, plain files copied and made
// writable.
#include <vector>

#include "engine/archive_library.h"
#include "engine/run_outcome.h"
#include "engine/set_verification.h"
#include "engine/update_journal.h"
#include "engine/update_progress.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"
#include "update/update_record.h"

enum class InstallOutcome {
    Completed,
    StopClose,  // the run is over (cancelled or failed); what it wrote was put back
    StopBack,   // back to the folder step; nothing was installed
};

// Where each disk's files lie when the whole set was copied to one medium (an unattended run):
// the disk prompt is still shown, and once answered OK this names the disk's folder instead of
// the drive being looked at again.
class DiskFolders {
  public:
    virtual ~DiskFolders() = default;
    // The folder (ready to take a file name) that holds fileName of the disk; false when none.
    virtual bool Find(int disk, const CString& fileName, CString& folder) = 0;
};

struct InstallSource {
    CString programDirectory;  // where the update's files are, ready to take a file name
    CString windowsDirectory;
    bool removableDrive = false;  // the program runs from a floppy: other disks are asked for
    // Given, every change of disk is asked for and the disk's folder found through it;
    // programDirectory is then disk 1's folder.
    DiskFolders* diskFolders = nullptr;
    // Files the steps after installation will change (the settings file, the master files):
    // checked with the first disk's files for another program holding them open.
    std::vector<ArchiveFileInfo> laterFiles;
    // Given, each disk must belong to the set (asked for again until it does) and the files
    // its entries use must match the set's manifest before anything from it is written.
    const SetVerification* verification = nullptr;
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Completed;
    bool masterFileInstalled = false;  // a plain file of the MASTER21 set was copied
    RunOutcome cause = RunOutcome::Updated;  // why the installation stopped
};

// Before anything from a disk is written, its archives are read, every file the entries of that
// disk replace must not be in use (the user may retry or cancel) and the volume must have room
// for what they write. Every file replaced or created and every folder made goes into the
// journal first; a run that stops puts the product back before its message is shown.
// Start archives are named "START" in info.txt; before anything is installed, the edition's
// number is appended to each such entry's file name (START3), and stays there for the rest of
// the program. Without an edition the result is StopBack and nothing is installed.
// progress (may be null) hears of each entry as it begins.
InstallResult InstallEntries(std::vector<InstallEntry>& entries, const InstallSource& source,
                             const CString& targetFolder, int systemIndex, UserPrompt& prompt,
                             ArchiveLibrary& archive, UpdateJournal& journal,
                             UpdateProgress* progress = nullptr);
