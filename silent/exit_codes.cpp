#include "silent/exit_codes.h"

int ExitCodeOf(RunOutcome outcome) {
    using namespace exit_code;
    switch (outcome) {
        // What the run was to do is done: the product holds this update already.
        case RunOutcome::Updated:
        case RunOutcome::AlreadyApplied:
            return kUpdated;
        case RunOutcome::DescriptionRefused:
            return kDescriptionRefused;
        case RunOutcome::NoProduct:
            return kNoProduct;
        case RunOutcome::VersionRefused:
            return kVersionRefused;
        case RunOutcome::EditionUnknown:
            return kEditionUnknown;
        // An unattended run answers every disk prompt; it ends only when the disk is not there.
        case RunOutcome::Cancelled:
        case RunOutcome::FileMissing:
            return kFileMissing;
        case RunOutcome::ArchiveDamaged:
            return kArchiveDamaged;
        case RunOutcome::WriteFailed:
            return kWriteFailed;
        case RunOutcome::NoSpace:
            return kNoSpace;
        case RunOutcome::FileInUse:
            return kFileInUse;
        case RunOutcome::RestoreFailed:
            return kRestoreFailed;
        // Another run, unattended or not, holds the product.
        case RunOutcome::Busy:
            return kBusy;
        case RunOutcome::SetDamaged:
            return kSetDamaged;
        case RunOutcome::DiskOfOtherSet:
            return kDiskOfOtherSet;
    }
    return kWriteFailed;
}
