/*
 * Parses the command text in two steps: the command letter is taken up to the first space, then
 * the rest is split by SplitWords into switches and names, quote-aware and CP932-aware so that a
 * double-byte character's second byte never ends a word. WithArchiveExtension applies the same
 * byte rule when finding the last path component.
 */
#include "lzh/command/command_text.h"

#include <vector>

namespace lzh_command {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// CP932 lead-byte ranges; the byte after one is always taken as its second byte.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Splits at spaces; a quoted part may hold spaces and ends at the next quote. Double-byte
// characters are copied whole (their second byte may be any value).
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) break;
        std::string word;
        bool quoted = false;
        while (i < text.size() && (quoted || !IsSpace(text[i]))) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            // A lead byte at the very end of the text has no second byte and is copied alone.
            if (IsLeadByte(c) && i + 1 < text.size()) {
                word += text.substr(i, 2);
                i += 2;
            } else if (c == '"') {
                quoted = !quoted;
                ++i;
            } else {
                word += text[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

bool IsKnownSwitch(const std::string& s) {
    // -mcw<folder>: the caller's work folder. Extraction keeps its temporary files beside the
    // files they replace (so that moving them into place cannot cross volumes), so it is unused.
    return s.compare(0, 4, "-mcw") == 0;
}

}  // namespace

CommandTextError ParseCommandText(const std::string& text, CommandText& out, std::string& word) {
    out = CommandText();
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t commandEnd = i;
    while (commandEnd < text.size() && !IsSpace(text[commandEnd])) ++commandEnd;
    word = text.substr(i, commandEnd - i);
    if (word.empty()) return CommandTextError::Empty;
    if (word != "e" && word != "l" && word != "t" && word != "E" && word != "L" && word != "T")
        return CommandTextError::UnknownCommand;
    // Setting bit 0x20 lowercases the ASCII letter, e.g. 'E' (0x45) becomes 'e' (0x65).
    out.command = static_cast<char>(word[0] | 0x20);

    std::string rest = text.substr(commandEnd);
    size_t quote = rest.find('"');
    std::vector<std::string> names;
    if (quote != std::string::npos) {
        // Switches up to the first quote, taken whole: -mcw's folder may contain spaces.
        std::string switches = rest.substr(0, quote);
        std::vector<std::string> parts = SplitWords(switches);
        // Any word before the first quote must be switch text: in e A:\DATA "C:\X" the unquoted
        // archive is rejected as an unknown switch.
        if (!parts.empty() && !IsKnownSwitch(parts[0])) {
            word = parts[0];
            return CommandTextError::UnknownSwitch;
        }
        // Words without a dash are accepted and ignored, so -mcwC:\Program Files splits into two
        // parts and both pass.
        for (const std::string& p : parts) {
            if (p[0] == '-' && !IsKnownSwitch(p)) {
                word = p;
                return CommandTextError::UnknownSwitch;
            }
        }
        names = SplitWords(rest.substr(quote));
    } else {
        for (const std::string& w : SplitWords(rest)) {
            // Without quotes, dashed words count as switches only before the first name; later
            // ones are names.
            if (names.empty() && !w.empty() && w[0] == '-') {
                if (!IsKnownSwitch(w)) {
                    word = w;
                    return CommandTextError::UnknownSwitch;
                }
                continue;
            }
            names.push_back(w);
        }
    }
    word.clear();
    // A quoted empty name ("") also counts as missing.
    if (names.empty() || names[0].empty()) return CommandTextError::MissingArchive;
    out.archive = names[0];
    if (names.size() > 1) out.destination = names[1];
    if (out.command == 'e' && out.destination.empty()) return CommandTextError::MissingDestination;
    // e takes an archive and a destination, l and t only an archive; e.g. l "A" "B" fails naming
    // "B".
    if (names.size() > (out.command == 'e' ? 2u : 1u)) {
        word = names.back();
        return CommandTextError::ExtraArgument;
    }
    return CommandTextError::None;
}

std::string WithArchiveExtension(const std::string& name) {
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // The second byte is skipped, so a trail byte 0x5C, a backslash in ASCII, does not start a
        // new component.
        if (IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
            ++i;
        } else if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
            start = i + 1;
        }
    }
    if (name.find('.', start) != std::string::npos) return name;
    return name + ".lzh";
}

}  // namespace lzh_command
