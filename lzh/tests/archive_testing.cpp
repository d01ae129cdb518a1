/*
 * Test helpers that load a file into a string and decode every member of an in-memory archive into
 * header and data pairs.
 */
#include "lzh/tests/archive_testing.h"

#include <cstdio>

#include "lzh/core/archive_reader.h"

namespace lzh_testing {
namespace {

class StringSink : public lzh::ByteSink {
  public:
    explicit StringSink(std::string& out) : m_out(out) {}
    bool Write(const uint8_t* data, size_t size) override {
        m_out.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

  private:
    std::string& m_out;
};

}  // namespace

std::string ReadAll(const std::string& path, bool* ok) {
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    // ok reports only whether the file opened; the loop then appends 64 KiB reads until fread
    // returns 0.
    if (ok) *ok = f != nullptr;
    if (!f) return data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
    std::fclose(f);
    return data;
}

lzh::Status DecodeAll(const std::string& archive, std::vector<DecodedMember>& members) {
    lzh::MemorySource source(archive.data(), archive.size());
    lzh::ArchiveReader reader(source);
    for (;;) {
        DecodedMember m;
        lzh::Status s = reader.Next(m.header);
        if (s != lzh::Status::Ok) return s;
        StringSink sink(m.data);
        s = reader.Decode(sink);
        if (s != lzh::Status::Ok) return s;
        // A member is kept only after Decode returned Ok, so a member whose data fails is not in
        // members. Every status but Ok, End included, ends the loop.
        members.push_back(std::move(m));
    }
}

}  // namespace lzh_testing
