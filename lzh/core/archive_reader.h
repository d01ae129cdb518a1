#pragma once
// Walks the members of an archive: each header in turn, the member's data decoded into a sink
// (or skipped). An archive inside a self-extracting program is found after the program.
#include <cstdint>
#include <memory>
#include <vector>

#include "lzh/core/byte_source.h"
#include "lzh/core/member_header.h"
#include "lzh/core/status.h"

namespace lzh {

enum class MethodKind { Unknown, Stored, Directory, Lh1, StaticHuffman, Lzs, Lz5 };
struct MethodInfo {
    MethodKind kind;
    int dictionaryBits;  // the window: matches reach up to 2^dictionaryBits bytes back (0: none)
};
MethodInfo FindMethod(const char* method);

class ArchiveReader {
  public:
    explicit ArchiveReader(ByteSource& source) : m_source(source), m_prefixed(*this) {}
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The next member's header (skipping the data of the current one if it was not decoded).
    // Status::End after the last member. Any error ends the walk.
    Status Next(MemberHeader& header);
    // Decodes the current member into sink and checks its size and CRC.
    Status Decode(ByteSink& sink);

  private:
    // The source with bytes read ahead (while looking for the archive) served first.
    class PrefixedSource : public ByteSource {
      public:
        explicit PrefixedSource(ArchiveReader& owner) : m_owner(owner) {}
        long Read(uint8_t* buffer, size_t size) override;

      private:
        ArchiveReader& m_owner;
    };
    Status FindArchiveStart();
    Status Skip();

    ByteSource& m_source;
    PrefixedSource m_prefixed;
    std::vector<uint8_t> m_ahead;
    size_t m_aheadPos = 0;
    bool m_started = false;
    bool m_pending = false;  // the current member's data has not been read
    bool m_failed = false;
    MemberHeader m_current;
    std::unique_ptr<uint8_t[]> m_window;  // the decoders' output buffer, for every member
};

}  // namespace lzh
