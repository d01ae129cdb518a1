#pragma once
// What an extraction reports while it writes, for a caller that shows progress: the member being
// written and its bytes so far, and how far through the archive file that is. Without a
// reporter the extraction runs exactly as it does with none: nothing is counted.
#include <cstdint>
#include <string>

namespace lzh_command {

struct ExtractPosition {
    std::string member;        // display name, code page 932
    uint64_t memberDone = 0;   // bytes of the member written so far
    uint64_t memberSize = 0;   // the member's size from its header
    uint64_t archiveDone = 0;  // archive bytes read up to the member's data, plus its share so far
    uint64_t archiveSize = 0;  // the archive file's size
    // Once every member is decoded, the members are moved from their temporary names into
    // place: placed of placeTotal members so far (placeTotal 0 while members are decoded).
    uint64_t placed = 0;
    uint64_t placeTotal = 0;
};

class ExtractProgress {
  public:
    virtual ~ExtractProgress() = default;
    // Called before each member's data (memberDone 0) and after each block written; then before
    // each member is moved into place and once all are.
    virtual void Report(const ExtractPosition& position) = 0;
};

}  // namespace lzh_command
