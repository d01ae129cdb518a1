/*
 * Splits the command line into blank-separated arguments, skips the first as the program's name,
 * keeps the next as given, and matches every argument as an option: /silent or /s alone, /dir=,
 * /source= or /log= with a value. Names are compared ignoring ASCII case. Refusals do not stop the
 * scan; only the first refused argument and its reason are kept, and options taken before and
 * after it stay set.
 */
#include "silent/command_line.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next argument from text, quotes dropped; false at the end. Neither blanks nor quotes are
// ever the second byte of a double-byte character, so bytes can be looked at one by one.
bool NextArgument(const char*& text, CString& argument) {
    while (IsBlank(*text)) ++text;
    // Trailing blanks leave nothing, so no empty argument is made at the end.
    if (!*text) return false;
    argument.Empty();
    bool quoted = false;
    // A quote toggles grouping and is dropped wherever it stands: a"b c"d gives one argument, ab
    // cd.
    for (; *text && (quoted || !IsBlank(*text)); ++text) {
        if (*text == '"') {
            quoted = !quoted;
        } else {
            argument += *text;
        }
    }
    return true;
}

// Only given is folded, so name must be lower case: "SILENT" matches "silent".
bool SameAsciiName(const char* given, size_t length, const char* name) {
    if (strlen(name) != length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = given[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

void Refuse(CommandLineOptions& options, OptionError error, const CString& argument) {
    // Later refusals leave the first one in place.
    if (options.error != OptionError::None) return;
    options.error = error;
    options.refused = argument;
}

void TakeArgument(CommandLineOptions& options, const CString& argument) {
    const char* text = argument.c_str();
    if (text[0] != '/') return Refuse(options, OptionError::Unknown, argument);
    const char* name = text + 1;
    const char* equals = strchr(name, '=');
    const size_t nameLength = equals ? static_cast<size_t>(equals - name) : strlen(name);
    // A flag with "=" falls through: /silent=1 matches none of dir, source or log and is refused
    // as unknown.
    if (!equals &&
        (SameAsciiName(name, nameLength, "silent") || SameAsciiName(name, nameLength, "s"))) {
        if (options.silent) return Refuse(options, OptionError::Repeated, argument);
        options.silent = true;
        return;
    }
    CString* value = SameAsciiName(name, nameLength, "dir")      ? &options.dir
                     : SameAsciiName(name, nameLength, "source") ? &options.source
                     : SameAsciiName(name, nameLength, "log")    ? &options.log
                                                                 : nullptr;
    if (!value) return Refuse(options, OptionError::Unknown, argument);
    // Both "/dir" and "/dir=" lack a value; this also keeps stored values non-empty, which the
    // repeat check below relies on.
    if (!equals || !equals[1]) return Refuse(options, OptionError::MissingValue, argument);
    if (!value->IsEmpty()) return Refuse(options, OptionError::Repeated, argument);
    *value = CString(equals + 1);
}

}  // namespace

CommandLineOptions ParseCommandLine(const char* commandLine) {
    CommandLineOptions options;
    const char* text = commandLine ? commandLine : "";
    CString argument;
    // An empty or blank line gives the defaults.
    if (!NextArgument(text, argument)) return options;  // the program's name
    for (bool first = true; NextArgument(text, argument); first = false) {
        // An argument made only of quotes is empty once they are dropped, so it is kept as "" to
        // show one was given; TakeArgument then refuses it as unknown, since it does not start
        // with '/'.
        if (first) options.firstArgument = argument.IsEmpty() ? CString("\"\"") : argument;
        TakeArgument(options, argument);
    }
    return options;
}
