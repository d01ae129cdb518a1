#pragma once
// What the update run tells whoever shows its progress: the step it is at, the install entry
// with its file and disk, and the bytes written within that entry. Reported from the thread that
// runs the update; a run with no progress object (the headless uses) reports nothing.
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
};
