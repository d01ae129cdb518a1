// The encoder as a command for the benchmark: archives the files named, in the current folder,
// with one method at a header level (2 unless given), and prints the archive's size. --fast
// uses the lazy encoder.
//   lzh_encode_bench [--fast] lh5|lh6|lh7[:LEVEL] ARCHIVE FILE...
#include <cstdio>
#include <string>

#include "lzh/encoder/file_io.h"

int main(int argc, char** argv) {
    lzh::EncodeMode mode = lzh::EncodeMode::Smallest;
    if (argc > 1 && std::string(argv[1]) == "--fast") {
        mode = lzh::EncodeMode::Fast;
        --argc;
        ++argv;
    }
    lzh::WriteMethod method;
    std::string methodText = argc > 1 ? argv[1] : "";
    int level = 2;
    if (methodText.size() == 5 && methodText[3] == ':') {
        level = methodText[4] - '0';
        methodText.resize(3);
    }
    if (argc < 3 || !lzh::ParseWriteMethod(methodText, method) || level < 0 || level > 2) {
        std::fprintf(stderr, "usage: lzh_encode_bench [--fast] lh5|lh6|lh7[:LEVEL] ARCHIVE FILE...\n");
        return 2;
    }
    lzh::FileArchiveSink sink;
    if (!sink.Create(argv[2])) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    lzh::ArchiveWriter writer(sink, method, level, mode);
    for (int i = 3; i < argc; ++i) {
        lzh::FileMemberSource source;
        if (!source.Open(argv[i]) ||
            writer.Add(argv[i], 987156000, source) != lzh::WriteStatus::Ok) {
            std::fprintf(stderr, "cannot archive %s\n", argv[i]);
            return 1;
        }
    }
    uint64_t size = sink.Position() + 1;
    if (writer.Finish() != lzh::WriteStatus::Ok || !sink.Close()) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(size));
    return 0;
}
