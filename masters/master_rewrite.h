#pragma once
// Rewrites one master file through the work file "temp.mst" of its folder.
#include <functional>

#include "framework/cstring.h"
#include "masters/record_rules.h"

// Called with a master file's path once its converted content is complete, just before that
// content replaces it; false keeps the master file as it is and fails the conversion. The
// update uses it to keep the old master file for putting the product back.
using BeforeMasterReplaced = std::function<bool(const CString& masterPath)>;

// Opens folder + name for reading and writing without sharing (a read-only master file or one
// held open elsewhere fails here), writes every converted record to folder + "temp.mst",
// flushes that to disk and only then puts it in place of the master file in one step.
// On any failure the master file is left as it was, the work file is removed where it was
// made, and the result is false.
bool RewriteMasterFile(const CString& folder, const CString& name, RecordRule rule,
                       const BeforeMasterReplaced& beforeReplaced = nullptr);
