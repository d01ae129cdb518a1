/*
 * Turns journal records into tab-separated text lines and back, one per line: S with a number and
 * a path, A or D with a path, and a bare C for completion. ParseJournal accepts damage only on the
 * last line. ParseWrittenList reads a separate list of files written, each with its size, content
 * hash and path, and drops any malformed line.
 */
#include "engine/journal_format.h"

#include <cstdlib>

std::string JournalLine(const JournalRecord& record) {
    switch (record.kind) {
    case JournalRecord::SavedFile:
        return "S\t" + std::to_string(record.saved) + "\t" + record.path + "\n";
    case JournalRecord::AbsentFile:
        return "A\t" + record.path + "\n";
    case JournalRecord::CreatedFolder:
        return "D\t" + record.path + "\n";
    case JournalRecord::Complete:
        // Complete breaks to the shared return below, which also serves any value outside the
        // listed kinds.
        break;
    }
    return "C\n";
}

namespace {

// No path holds a control character: one in a line is the mark of a line torn by a crash
// (zeros where its bytes never reached the disk).
bool IsPlainText(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20) return false;
    return true;
}

bool ParseFields(const std::string& line, JournalRecord& record) {
    if (line == "C") {
        record = {JournalRecord::Complete, 0, std::string()};
        return true;
    }
    // Every other record is a letter, a tab and at least one more character; e.g. "A\tX" passes,
    // "A\t" fails.
    if (line.size() < 3 || line[1] != '\t') return false;
    const std::string rest = line.substr(2);
    switch (line[0]) {
    case 'A':
        record = {JournalRecord::AbsentFile, 0, rest};
        return !rest.empty();
    case 'D':
        record = {JournalRecord::CreatedFolder, 0, rest};
        return !rest.empty();
    case 'S': {
        const size_t tab = rest.find('\t');
        // One to six digits and then a non-empty path; e.g. "S\t12\tC:\F" gives saved 12 and path
        // C:\F, while a seventh digit rejects the line.
        if (tab == 0 || tab == std::string::npos || tab > 6 || tab + 1 == rest.size())
            return false;
        for (size_t i = 0; i < tab; ++i)
            if (rest[i] < '0' || rest[i] > '9') return false;
        record = {JournalRecord::SavedFile, std::atoi(rest.substr(0, tab).c_str()),
                  rest.substr(tab + 1)};
        return true;
    }
    default:
        return false;
    }
}

bool ParseLine(const std::string& line, JournalRecord& record) {
    // A C record has an empty path, which passes this check.
    return ParseFields(line, record) && IsPlainText(record.path);
}

}  // namespace

bool ParseJournal(const std::string& bytes, std::vector<JournalRecord>& records) {
    records.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find('\n', start);
        // Bytes after the last line end are ignored; input without any line end yields no records
        // and true.
        if (end == std::string::npos) return true;  // a cut last line protects nothing
        JournalRecord record;
        // The last line is the one a crash can tear, its line end included; it describes a
        // change never made, since every record reaches the disk before its change.
        if (!ParseLine(bytes.substr(start, end - start), record))
            return bytes.find('\n', end + 1) == std::string::npos;
        records.push_back(record);
        start = end + 1;
    }
}

bool IsComplete(const std::vector<JournalRecord>& records) {
    // A C anywhere counts, not only as the last record.
    for (const JournalRecord& r : records)
        if (r.kind == JournalRecord::Complete) return true;
    return false;
}

std::string WrittenLine(const WrittenFile& file) {
    // Size, hash and path in the one form that ParseWrittenList reads back.
    return std::to_string(file.size) + "\t" + file.hash + "\t" + file.path + "\n";
}

std::vector<WrittenFile> ParseWrittenList(const std::string& bytes) {
    std::vector<WrittenFile> files;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = bytes.substr(start, end - start);
        const size_t first = line.find('\t');
        // The size takes one to nineteen characters before the first tab.
        if (first == 0 || first == std::string::npos || first > 19) continue;
        const size_t second = line.find('\t', first + 1);
        // The hash must be exactly kContentHashDigits long, and a non-empty path must follow it.
        if (second != first + 1 + kContentHashDigits || second + 1 >= line.size()) continue;
        WrittenFile file;
        bool digits = true;
        // Checks and sums the digits in one pass; a bad character clears digits, and the loop runs
        // on.
        for (size_t i = 0; i < first; ++i) {
            if (line[i] < '0' || line[i] > '9') digits = false;
            else file.size = file.size * 10 + static_cast<unsigned>(line[i] - '0');
        }
        file.hash = line.substr(first + 1, kContentHashDigits);
        // Only lower-case hexadecimal passes, the form Digest writes.
        for (char c : file.hash)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) digits = false;
        file.path = line.substr(second + 1);
        // A line that fails any check is dropped, so one damaged line loses only that file.
        if (digits && IsPlainText(file.path)) files.push_back(file);
    }
    return files;
}
