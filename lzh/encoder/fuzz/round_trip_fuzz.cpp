// Encode then decode must give the input back, for every method, header level and encoding
// mode. The first byte picks the method, the level, the mode and how many times the rest is
// repeated (up to 1 MiB) to make the member's content: repeats reach far matches and the
// smallest mode's segment boundaries (every 256 KiB) from small inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lzh/core/archive_reader.h"
#include "lzh/encoder/archive_writer.h"

namespace {

class StringSink : public lzh::ByteSink {
  public:
    bool Write(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const lzh::WriteMethod methods[] = {lzh::WriteMethod::Lh5, lzh::WriteMethod::Lh6,
                                        lzh::WriteMethod::Lh7};
    lzh::WriteMethod method = methods[data[0] % 3];
    int level = (data[0] / 3) % 3;
    lzh::EncodeMode mode = (data[0] / 9) % 2 ? lzh::EncodeMode::Fast : lzh::EncodeMode::Smallest;
    size_t copies = 1 + data[0] / 18;
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string content;
    for (size_t k = 0; k < copies && content.size() + payload.size() <= (size_t{1} << 20); ++k)
        content += payload;

    lzh::StringArchiveSink archive;
    lzh::ArchiveWriter writer(archive, method, level, mode);
    lzh::StringMemberSource source(content);
    if (writer.Add("FOLDER\\MEMBER.DAT", 1000000000, source) != lzh::WriteStatus::Ok) abort();
    if (writer.Finish() != lzh::WriteStatus::Ok) abort();

    lzh::MemorySource input(archive.bytes().data(), archive.bytes().size());
    lzh::ArchiveReader reader(input);
    lzh::MemberHeader header;
    if (reader.Next(header) != lzh::Status::Ok) abort();
    StringSink decoded;
    if (reader.Decode(decoded) != lzh::Status::Ok || decoded.bytes != content) abort();
    if (header.path != "FOLDER\\MEMBER.DAT") abort();
    if (reader.Next(header) != lzh::Status::End) abort();
    return 0;
}
