#pragma once
// The updates a product holds, so that the same update is not applied twice: one line per
// update applied and not undone, in mendor-journal\applied.txt of the product folder. The file
// changes only inside a run's journal (saved before the line is added, just before the run is
// marked complete), so a run that does not complete and the undo of the update that added the
// line both put it back as it was.
#include <string>
#include <vector>

#include "engine/update_journal.h"
#include "framework/cstring.h"

// The record file of a product folder.
CString AppliedUpdatesPath(const CString& targetFolder);

// The names an update is known by: "info.txt <SHA-256 of its bytes>" when the file can be read
// (none otherwise). An update set that carries an id of its own adds "set <id>".
std::vector<CString> UpdateIdentities(const CString& descriptionPath,
                                      const std::string& setId = std::string());

// True when one of the identities is recorded in the product.
bool IsApplied(const CString& targetFolder, const std::vector<CString>& identities);

// Adds the identities to the record, through the journal. False when that failed.
bool RecordApplied(UpdateJournal& journal, const CString& targetFolder,
                   const std::vector<CString>& identities);
