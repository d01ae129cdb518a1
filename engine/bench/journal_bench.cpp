// Times the update run over a large product with its journal and with the journal's own file
// operations skipped (the product's files then overwritten in place), in the same process,
// alternating the two; prints the median of each and their ratio.
//   journal_bench PRODUCT-FOLDER UPDATE-FOLDER [ROUNDS]
// PRODUCT-FOLDER holds vemora1.ini (TITLE=BENCH), ve1menu.ini and DATA\; UPDATE-FOLDER the
// archives (*.lzh) whose members replace files of DATA\. Both are Windows paths ending in "\".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bench/bench_support.h"
#include "engine/update_journal.h"

namespace {

// The system's file operations, except those on the journal folder: they do nothing and
// succeed, so the run records nothing and writes over the product's files in place.
class WithoutJournal : public FileOperations {
  public:
    explicit WithoutJournal(const CString& targetFolder)
        : m_root(Upper(JournalRoot(targetFolder))) {}

    bool Move(const CString& from, const CString& to) override {
        return InJournal(to) || FileOperations::Move(from, to);
    }
    bool MoveFolder(const CString& from, const CString& to) override {
        return InJournal(from) || FileOperations::MoveFolder(from, to);
    }
    bool Copy(const CString& from, const CString& to) override {
        return InJournal(to) || FileOperations::Copy(from, to);
    }
    bool Delete(const CString& path) override {
        return InJournal(path) || FileOperations::Delete(path);
    }
    bool MakeFolder(const CString& path) override {
        return InJournal(path + "\\") || FileOperations::MakeFolder(path);
    }
    bool RemoveFolder(const CString& path) override {
        return InJournal(path + "\\") || FileOperations::RemoveFolder(path);
    }
    bool SetAttributes(const CString& path, unsigned long attributes) override {
        return InJournal(path + "\\") || FileOperations::SetAttributes(path, attributes);
    }
    bool AppendFlushed(const CString& path, const std::string& bytes) override {
        return InJournal(path) || FileOperations::AppendFlushed(path, bytes);
    }
    // Putting the written files on the disk before the commit record is the journal's: a run
    // without it leaves them to the system's cache.
    bool Flush(const CString&) override { return true; }
    // So is the record of each written file's size and content hash, for an undo.
    bool Digest(const CString&, unsigned long long& size, std::string& hash) override {
        size = 0;
        hash.assign(16, '0');
        return true;
    }

  private:
    static std::string Upper(const CString& path) {
        CString upper = path;
        upper.MakeUpper();
        return upper.str();
    }
    bool InJournal(const CString& path) const { return Upper(path).rfind(m_root, 0) == 0; }

    std::string m_root;
};

FILETIME LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: journal_bench PRODUCT-FOLDER UPDATE-FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string product = argv[1];
    const std::string update = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::vector<std::string> archives = ArchiveNames(update);
    if (archives.empty()) {
        std::fprintf(stderr, "no archives in %s\n", update.c_str());
        return 2;
    }
    FileOperations journaled;
    WithoutJournal plain(product.c_str());
    // Warm-up: the archives and the product in the page cache, and a last update in place as
    // after any earlier update (each journaled run then also removes the one before).
    TimedRun(product, update, archives, journaled);
    const std::string lastJournal = LastJournalFolder(product.c_str()).str() + "journal.txt";
    const FILETIME recorded = LastWrite(lastJournal);
    TimedRun(product, update, archives, plain);
    const FILETIME after = LastWrite(lastJournal);
    if (CompareFileTime(&recorded, &after) != 0 || recorded.dwLowDateTime == 0) {
        std::fprintf(stderr, "the run without journal wrote a journal\n");
        return 1;
    }

    std::vector<double> with, without;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            with.push_back(TimedRun(product, update, archives, journaled));
            without.push_back(TimedRun(product, update, archives, plain));
        } else {
            without.push_back(TimedRun(product, update, archives, plain));
            with.push_back(TimedRun(product, update, archives, journaled));
        }
    }
    const double a = Median(with), b = Median(without);
    std::printf(
        "%zu archives, %d rounds (medians): without journal %.3f s, with journal %.3f s, "
        "ratio %.2f\n",
        archives.size(), rounds, b, a, a / b);
    return 0;
}
