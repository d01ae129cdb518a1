#pragma once
// What the update run tells whoever shows its progress: the step it is at, the install entry
// with its file and disk, and the bytes written within that entry. Reported from the thread that
// runs the update; a run with no progress object (the headless uses) reports nothing. The same
// object carries the user's request to stop, which the run looks at between files.
#include <cstdint>

enum class UpdateStep {
    Extracting,         // an archive entry
    Copying,            // a plain file entry
    UpdatingSettings,   // the digitizer option and its voice files
    ConvertingMasters,  // the material masters
};

class UpdateProgress {
  public:
    virtual ~UpdateProgress() = default;
    // Install entry index (from 0) of count begins: file as info.txt names it, from disk.
    virtual void Entry(int index, int count, UpdateStep step, const char* file, int disk) = 0;
    // Within the current entry or step: the file being written, and how far through its
    // source the work is (done of total bytes).
    virtual void Bytes(const char* file, uint64_t done, uint64_t total) = 0;
    // A step after the install entries begins.
    virtual void Step(UpdateStep step) = 0;
    // The archive's members are all written under temporary names and are now moved into
    // place: file is the one being moved, done of total members moved so far.
    virtual void Placing(const char* /*file*/, uint64_t /*done*/, uint64_t /*total*/) {}
    // The run puts the product back now, in about `steps` file operations.
    virtual void Restoring(int /*steps*/) {}
    // True once the user asked the run to stop; looked at between files.
    virtual bool StopRequested() { return false; }
};
