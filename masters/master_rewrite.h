#pragma once
// Rewrites one master file through the work file "temp.mst" of its folder.
#include <functional>

#include "framework/cstring.h"
#include "masters/record_rules.h"

// Puts the work file, complete and on the disk, in place of the master file; false fails the
// conversion. The update gives its own, which first keeps the old master file for putting the
// product back and renames through the update's file operations. Without one the work file is
// renamed over the master file in one step.
using ReplaceMaster = std::function<bool(const CString& workPath, const CString& masterPath)>;

// Opens folder + name for reading and writing without sharing (a read-only master file or one
// held open elsewhere fails here), writes every converted record to folder + "temp.mst",
// flushes that to disk and only then puts it in place of the master file (by replace, when
// given). On any failure the work file is removed where it was made and the result is false;
// the master file is left as it was, unless replace itself moved it.
bool RewriteMasterFile(const CString& folder, const CString& name, RecordRule rule,
                       const ReplaceMaster& replace = nullptr);
