#pragma once
// How an update run ended, for callers that act on it (an unattended run's exit code). The
// messages the user sees stay as they are; this only names their cause.
enum class RunOutcome {
    Updated,
    DescriptionRefused,  // info.txt could not be read whole, or its entries are refused
    NoProduct,           // no product in the folder
    VersionRefused,
    EditionUnknown,      // no edition for the start archive
    Cancelled,           // the user cancelled (at a disk prompt, or a file in use)
    FileMissing,         // a disk or a file of the update is not there
    ArchiveDamaged,
    WriteFailed,
    NoSpace,
    FileInUse,
    RestoreFailed,       // putting the product back failed; the journal is kept
    AlreadyApplied,      // the product holds this update already; nothing was written
    Busy,                // another run holds the product; nothing was looked at or written
    SetDamaged,          // a file of the set differs from its manifest (or that is unreadable)
    DiskOfOtherSet,      // a disk of another set, or without a manifest, could not be replaced
};
