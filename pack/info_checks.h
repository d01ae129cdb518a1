#pragma once
// Checks of an update set that Mendor's loader cannot make: the encoding of info.txt, lines
// shifted into the keyword lines, names Windows or FAT cannot hold, and the root folder's
// directory entries. Findings are appended to out.
#include <string>
#include <vector>

#include "pack/disk_set.h"
#include "pack/set_check.h"
#include "update/update_record.h"

namespace pack {

// info.txt must be code page 932: a byte that is no character of it, or a text that reads as
// UTF-8 with characters beyond ASCII (saved by an editor in UTF-8), is an error.
void CheckInfoEncoding(const std::string& bytes, std::vector<Finding>& out);
// A keyword line (27-41) in the form of an install entry: a line above it is missing, and the
// entry would never be installed.
void CheckKeywordLines(const std::vector<std::string>& lines, std::vector<Finding>& out);
// The entry's file (with ".lzh" for an archive) and subfolder as names Windows can create.
void CheckEntryNames(int line, const InstallEntry& entry, std::vector<Finding>& out);
// The members of the entry's archive (at archivePath, readable) that would land on Mendor's own
// files (its log or lock, when the archive goes into the product folder's top level).
void CheckMemberPlaces(int line, const InstallEntry& entry, const std::string& archivePath,
                       std::vector<Finding>& out);
// Files on the disks whose names have no code page 932 form: Mendor cannot name them.
void CheckDiskNames(const DiskSet& set, std::vector<Finding>& out);
// Each disk's top level against the entries of a 1.44 MB floppy's root folder.
void CheckRootEntries(const DiskSet& set, std::vector<Finding>& out);

}  // namespace pack
