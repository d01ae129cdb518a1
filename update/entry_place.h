#pragma once
// Where an install entry writes, relative to the product folder. A subfolder is joined to the
// product folder as written, so one that climbs out ("..\"), starts at a root ("\WINDOWS\",
// "\\server\share\") or names a drive ("C:\") would write anywhere on the machine. And the
// product folder holds Mendor's own files (the journal folder that puts the product back, the
// lock of an unattended run and the log), which an update must never write over. Names are
// read as code page 932: the second byte of "ソ" or "表" is no backslash.
#include <string>

#include "update/update_record.h"

enum class EntryPlace {
    Inside,     // a place in the product folder the update may write
    Outside,    // leaves the product folder
    MendorsOwn  // Mendor's journal folder, its lock or its log
};

// A subfolder as info.txt gives it; empty is the product folder itself.
EntryPlace SubfolderPlace(const std::string& subfolder);
// A file named name (no folder part) written into subfolder.
EntryPlace FilePlace(const std::string& subfolder, const std::string& name);
// Where an entry writes: its subfolder, and for a plain file the file's own name (the part of
// its file field after the last folder). An archive's members are checked once it is read.
EntryPlace EntryPlaceOf(const InstallEntry& entry);
