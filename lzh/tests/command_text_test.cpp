// The command text the update program passes, and the archive name's extension.
#include "lzh/command/command_text.h"

#include <gtest/gtest.h>

namespace {

using lzh_command::CommandText;
using lzh_command::CommandTextError;

// Each case gives the text, the expected error and, only when the error is None, the command and
// both paths. Unquoted words split at runs of spaces. Quoted ones keep their spaces and a
// backslash just before the closing quote. The -mcw switch's value is not taken as the archive
// even when it holds a space.
TEST(CommandText, ParsesWhatTheUpdateProgramAndTheToolPass) {
    struct Case {
        const char* text;
        CommandTextError error;
        char command;
        const char* archive;
        const char* destination;
    };
    const Case cases[] = {
        {"e -mcwC:\\WINDOWS \"A:\\DATA\" \"C:\\PRODUCT\\\"", CommandTextError::None, 'e',
         "A:\\DATA", "C:\\PRODUCT\\"},
        {"e -mcwC:\\Program Files\\Win \"A:\\x y\" \"C:\\a b\\\"", CommandTextError::None, 'e',
         "A:\\x y", "C:\\a b\\"},
        {"e \"C:\\製品\\音声\\wave\" \"D:\\表\"", CommandTextError::None, 'e',
         "C:\\製品\\音声\\wave", "D:\\表"},
        {"  l   A:\\DATA.LZH  ", CommandTextError::None, 'l', "A:\\DATA.LZH", ""},
        {"t -mcwX data", CommandTextError::None, 't', "data", ""},
        {"", CommandTextError::Empty, 0, "", ""},
        {"x \"a\" \"b\"", CommandTextError::UnknownCommand, 0, "", ""},
        {"e -r \"a\" \"b\"", CommandTextError::UnknownSwitch, 0, "", ""},
        {"e -mcwX", CommandTextError::MissingArchive, 0, "", ""},
        {"e -mcwX \"a\"", CommandTextError::MissingDestination, 0, "", ""},
        {"e \"a\" \"b\" \"c\"", CommandTextError::ExtraArgument, 0, "", ""},
        {"l a b", CommandTextError::ExtraArgument, 0, "", ""},
    };
    for (const Case& c : cases) {
        CommandText parsed;
        std::string word;
        EXPECT_EQ(lzh_command::ParseCommandText(c.text, parsed, word), c.error) << c.text;
        // On an error only the returned code is compared.
        if (c.error != CommandTextError::None) continue;
        EXPECT_EQ(parsed.command, c.command) << c.text;
        EXPECT_EQ(parsed.archive, c.archive) << c.text;
        EXPECT_EQ(parsed.destination, c.destination) << c.text;
    }
}

// ".lzh" is added only when the last path component has no dot. An extension of any case is kept,
// and a dot in a directory name does not count. Drive-relative, multibyte and slash-separated
// names get it too.
TEST(CommandText, ArchiveNameGetsLzhOnlyWithoutExtension) {
    struct Case {
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        {"A:\\DATA", "A:\\DATA.lzh"},
        {"A:DATA", "A:DATA.lzh"},
        {"A:\\DATA.LZH", "A:\\DATA.LZH"},
        {"A:\\VOICE.LZS", "A:\\VOICE.LZS"},
        {"C:\\OLD.DIR\\DATA", "C:\\OLD.DIR\\DATA.lzh"},
        {"C:\\製品\\音声\\wave", "C:\\製品\\音声\\wave.lzh"},
        {"C:\\ソ", "C:\\ソ.lzh"},
        {"/tmp/disk/START3", "/tmp/disk/START3.lzh"},
    };
    for (const Case& c : cases) EXPECT_EQ(lzh_command::WithArchiveExtension(c.name), c.result);
}

}  // namespace
