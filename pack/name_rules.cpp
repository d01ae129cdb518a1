/*
 * Turns the name checks of the lzh and update libraries into code page 932 messages for build and
 * check to report. Each function returns an empty string when the name or place is acceptable and
 * the message otherwise. Callers test for emptiness and can quote the text directly.
 */
#include "pack/name_rules.h"

#include "framework/cstring.h"
#include "lzh/command/messages.h"
#include "lzh/core/names.h"
#include "update/entry_place.h"

namespace pack {

std::string NameRefusal(const std::string& name) {
    const lzh::NameProblem problem = lzh::CheckPlainFileName(name);
    if (problem == lzh::NameProblem::Ok) return std::string();
    return "「" + name + "」は Windows やフロッピーのファイル名にできません (" +
           lzh_command::NameProblemText(problem) + ")。";
}

// Checks each folder between '\' or '/' on its own. Empty parts from doubled or trailing
// separators, "." and "..", and a drive's colon are passed over here, because PlaceRefusal judges
// where the path leads. The first refused folder ends the loop; "MASTER\21\" passes, giving an
// empty string.
std::string SubfolderRefusal(const std::string& subfolder) {
    std::string rest = subfolder;
    while (!rest.empty()) {
        const size_t separator = FindCharacterOf(rest, "\\/");
        const std::string folder = rest.substr(0, separator);
        rest = separator == std::string::npos ? std::string() : rest.substr(separator + 1);
        if (folder.empty() || folder == "." || folder == "..") continue;
        const lzh::NameProblem problem = lzh::CheckPlainFileName(folder);
        if (problem == lzh::NameProblem::DriveOrColon || problem == lzh::NameProblem::Ok)
            continue;
        return "サブフォルダ「" + subfolder + "」の「" + folder +
               "」は Windows のフォルダ名にできません (" + lzh_command::NameProblemText(problem) +
               ")。";
    }
    return std::string();
}

// An empty writtenName means an archive entry, so only the subfolder is placed. A plain file is
// placed together with its name.
std::string PlaceRefusal(const std::string& subfolder, const std::string& writtenName) {
    const EntryPlace place =
        writtenName.empty() ? SubfolderPlace(subfolder) : FilePlace(subfolder, writtenName);
    const std::string target = subfolder + writtenName;
    if (place == EntryPlace::Outside)
        return "「" + target +
               "」はインストール先フォルダの外を指します (「..」、先頭の「\\」、ドライブ名、"
               "ネットワークのパス)。Mendor はこの更新全体を受け付けません。";
    if (place == EntryPlace::MendorsOwn)
        return "「" + target +
               "」は Mendor 自身のファイル (更新の記録 mendor-journal、Mendor.lock、Mendor.log) "
               "に当たります。Mendor はこの更新全体を受け付けません。";
    return std::string();
}

// Keeps cutting after the next separator. A path that ends in a separator therefore gives an empty
// string.
std::string LastPathComponent(const std::string& path) {
    std::string rest = path;
    for (size_t separator; (separator = FindCharacterOf(rest, "\\/")) != std::string::npos;)
        rest = rest.substr(separator + 1);
    return rest;
}

}  // namespace pack
