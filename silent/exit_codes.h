#pragma once
// The exit codes of an unattended run, for the deployment tool that started it. 1 to 19: this
// PC needs a person; 20 to 29: the same run may succeed later, unchanged.
#include "engine/run_outcome.h"

namespace exit_code {
constexpr int kUpdated = 0;
constexpr int kBadOption = 1;
constexpr int kDescriptionRefused = 2;  // info.txt missing, unreadable or refused
constexpr int kNoProduct = 3;
constexpr int kVersionRefused = 4;
constexpr int kEditionUnknown = 5;
constexpr int kFileMissing = 6;  // a disk or a file of the update set
constexpr int kArchiveDamaged = 7;
constexpr int kWriteFailed = 8;    // the product was put back as it was
constexpr int kRestoreFailed = 9;  // putting the product back failed: it needs a person
// The update set's manifest (MENDOR.SET).
constexpr int kSetDamaged = 10;     // a file of the set is not the one its manifest lists
constexpr int kDiskOfOtherSet = 11;  // a disk of another set, or one without a manifest
constexpr int kFileInUse = 20;
constexpr int kNoSpace = 21;
constexpr int kBusy = 22;  // another unattended run holds the product folder
}  // namespace exit_code

int ExitCodeOf(RunOutcome outcome);
