#pragma once
// Converts a master file's bytes chunk by chunk, by the platform's text-mode rules: a record
// ends at LF, a CR right before the LF belongs to the line end, a lone CR stays in the record,
// a Ctrl-Z ends the input, and a last line without line end is still a record. Every record
// goes out through the rule followed by CR LF. Memory: the caller's output plus one record
// that spans chunks. Pure code, also built natively.
#include <cstddef>
#include <string>

#include "masters/record_rules.h"

class RecordConverter {
public:
    explicit RecordConverter(RecordRule rule) : m_rule(rule) {}

    // Appends every record that `data` completes to `out`. False once a Ctrl-Z has ended the
    // input: nothing from it on is input, so the caller stops reading.
    bool Feed(const char* data, size_t size, std::string& out);
    // At the end of the input: appends the last record if it had no line end.
    void Finish(std::string& out);

private:
    void EmitLine(const char* record, size_t length, std::string& out);

    RecordRule m_rule;
    std::string m_partial;  // the start of a record whose end is in a later chunk
    bool m_ended = false;
};

// The first LF or Ctrl-Z in [p, end), or end. Scans a word at a time: on some C runtimes
// memchr goes byte by byte, which dominates the time of a conversion.
const char* FindLineEndOrCtrlZ(const char* p, const char* end);
