// mendor-pack: checks an update set before it ships, and builds one from a layout.
//   mendor-pack check [--capacity BYTES] [--program-later] DISK1 [DISK2 ...]
//   mendor-pack build [--capacity BYTES] [--images] [--fast] LAYOUT OUT
//   mendor-pack archive [-lh5|-lh6|-lh7] [-0|-1|-2] [--fast] ARCHIVE FILE...
// Exit status 0 only when everything is right; 1 when the set has errors or the build failed;
// 2 for a command line that cannot be used.
#include <cstdlib>
#include <string>
#include <vector>

#include "pack/local_text.h"
#include "pack/set_build.h"
#include "pack/set_check.h"
#include "pack/set_summary.h"

namespace {

// Printed by Usage on standard error for every command line that cannot be used, and also when no
// command is given.
const char kHelp[] =
    "使い方:\n"
    "  mendor-pack check [--capacity バイト数] [--program-later] ディスク1 [ディスク2 ...]\n"
    "      更新セットを調べます。ディスクはフォルダか 1.44MB のフロッピーイメージ (mtools)。\n"
    "  mendor-pack build [--capacity バイト数] [--images] [--fast] レイアウト 出力フォルダ\n"
    "      レイアウトから書庫と info.txt を作り、出力フォルダ/disk1, disk2, ... に並べ、\n"
    "      各ディスクに目録 MENDOR.SET (セットID、全ファイルの大きさと SHA-256) を書き、\n"
    "      最後に check で調べます。--images で disk1.img, ... も作ります (mtools)。\n"
    "  mendor-pack archive [-lh5|-lh6|-lh7] [-0|-1|-2] [--fast] 書庫 ファイル...\n"
    "      ファイルを LZH 書庫にします (既定は -lh5-、ヘッダーレベル 2)。\n"
    "  書庫は既定でいちばん小さくなるように圧縮します。--fast は速く圧縮します\n"
    "  (書庫は数 % 大きくなります)。\n"
    "\n"
    "check が調べること (エラーがあれば終了コード 1、警告だけなら 0):\n"
    "  - info.txt: 41 行あるか、1 行目のタイトル、項目が 100 件以内か、項目でない行、\n"
    "    数字でないディスク番号・種類、余分な項目、25・26 行目のタブが 100 組以内か\n"
    "  - 各項目のファイルが指定のディスクにあるか (書庫は .lzh)\n"
    "  - 書庫を丸ごと展開して CRC、Mendor が読める圧縮方式、使えないメンバー名を調べる\n"
    "  - START の開始書庫: システム名 (27-41 行目) と piroset1.ini の MAKER 規則で\n"
    "    ありうるエディションごとに START<n>.lzh が同じディスクにあるか\n"
    "  - ファイル項目のサブフォルダが「\\」で終わっているか\n"
    "  - 21-24 行目の画像を Mendor と同じ読み込み処理で読めるか (各ディスク)\n"
    "  - 項目がディスク順か (ディスク 1 が先、先へ進んだあとで前のディスクに戻らない)\n"
    "  - 各ディスクの使用量が容量以内か (既定 1457664 バイト = 1.44MB)\n"
    "  - ディスク 1 に Mendor.exe があるか (--program-later なら警告)\n"
    "  - info.txt がシフトJIS か (UTF-8 で保存されていないか)、27-41 行目に\n"
    "    インストール項目の形の行がないか (先頭の 41 行から 1 行欠けていないか)\n"
    "  - 項目のファイル名とサブフォルダが Windows で作れる名前か (CON, A*B などでないか)、\n"
    "    ディスク上のファイル名がシフトJIS で表せるか\n"
    "  - 各ディスクのルートフォルダのディレクトリエントリが 224 個以内か\n"
    "    (8.3 形式でない名前は長い名前の分も使う)\n"
    "  - MENDOR.SET (build が全ディスクに書く目録) があれば: 全ディスクで同じセットID・\n"
    "    同じ内容か (別のセットのディスクは両方のセットIDを示すエラー)、載っている\n"
    "    ファイルがそろい大きさと SHA-256 が合うか、載っていないファイル (警告)\n"
    "\n"
    "レイアウトの書き方と、作れないもの (とその理由) は README の\n"
    "「Making and checking an update set」を見てください。\n";

// Status 2 marks a command line that cannot be used, as opposed to 1 for a set with errors or a
// failed build.
int Usage() {
    pack::PrintError(kHelp);
    return 2;
}

// Accepts only 1 to 12 decimal digits, so strtoull cannot overflow (the most is 999999999999), and
// signs, blanks and unit suffixes are refused. A value of 0 is parsed but the function still
// returns false for it.
bool ParseCapacity(const std::string& text, uint64_t& capacity) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 12)
        return false;
    capacity = std::strtoull(text.c_str(), nullptr, 10);
    return capacity > 0;
}

// A set that cannot be read counts as one error with status 1. Otherwise every finding is printed
// on standard output, prefixed with its severity and, when known, its place. Only errors give
// status 1; warnings alone give 0.
int Check(const std::vector<std::string>& disks, const pack::CheckOptions& options) {
    pack::DiskSet set;
    std::string error;
    if (!set.Read(disks, error)) {
        pack::PrintError("エラー: " + error + "\n");
        return 1;
    }
    int errors = 0, warnings = 0;
    for (const pack::Finding& f : pack::CheckUpdateSet(set, options)) {
        bool isError = f.severity == pack::Severity::Error;
        (isError ? errors : warnings)++;
        pack::Print(std::string(isError ? "エラー" : "警告") + ": " +
                    (f.where.empty() ? "" : f.where + ": ") + f.text + "\n");
    }
    pack::Print(errors == 0 && warnings == 0 ? std::string("問題はありません。\n")
                                             : "エラー " + std::to_string(errors) + " 件、警告 " +
                                                   std::to_string(warnings) + " 件。\n");
    return errors == 0 ? 0 : 1;
}

// Build errors go to standard error with status 1. After a success it prints the warnings and the
// created folders and images, then a summary of the disk folders; a failed read of them only skips
// the summary. The result of check decides the exit status.
int Build(const std::string& layout, const std::string& out, const pack::BuildOptions& options) {
    pack::BuildResult result;
    std::vector<std::string> errors;
    if (!pack::BuildUpdateSet(layout, out, options, result, errors)) {
        for (const std::string& e : errors) pack::PrintError("エラー: " + e + "\n");
        return 1;
    }
    for (const std::string& w : result.warnings) pack::Print("警告: " + w + "\n");
    for (const std::string& folder : result.diskFolders)
        pack::Print("作成: " + pack::Shown(folder) + "\n");
    for (const std::string& image : result.images) pack::Print("作成: " + pack::Shown(image) + "\n");
    pack::DiskSet made;
    std::string error;
    if (made.Read(result.diskFolders, error))
        pack::Print(pack::DiskSummary(made.disks(), options.capacity) + "\n");
    pack::CheckOptions check;
    check.capacity = options.capacity;
    // A layout without a program makes the check report a missing Mendor.exe as a warning, not an
    // error.
    check.programLater = !result.hasProgram;
    pack::Print("check:\n");
    // When images were made, they are what gets checked; otherwise the disk folders are checked.
    return Check(result.images.empty() ? result.diskFolders : result.images, check);
}

// Options end at the first argument that does not start with '-', or at a lone "-". "--fast" is
// tested first, because it would otherwise reach ParseWriteMethod as "-fast". "-0" to "-2" set the
// header level, and anything else loses its dash, so "-lh6" is parsed as "lh6". An unknown option
// gives the usage text.
int Archive(const std::vector<std::string>& args) {
    lzh::WriteMethod method = lzh::WriteMethod::Lh5;
    int level = 2;
    lzh::EncodeMode mode = lzh::EncodeMode::Smallest;
    size_t i = 0;
    for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
        const std::string& a = args[i];
        if (a == "--fast") {
            mode = lzh::EncodeMode::Fast;
        } else if (a.size() == 2 && a[1] >= '0' && a[1] <= '2') {
            level = a[1] - '0';
        } else if (!lzh::ParseWriteMethod(a.substr(1), method)) {
            return Usage();
        }
    }
    // i never exceeds args.size(), so the subtraction cannot wrap. The archive name and at least
    // one file must remain.
    if (args.size() - i < 2) return Usage();
    // Everything after the archive name is a file to add.
    std::vector<std::string> files(args.begin() + static_cast<long>(i) + 1, args.end());
    std::string error;
    std::vector<std::string> warnings;
    if (!pack::MakeArchiveOf(files, args[i], method, level, error, &warnings, mode)) {
        pack::PrintError("エラー: " + error + "\n");
        return 1;
    }
    for (const std::string& w : warnings) pack::Print("警告: " + w + "\n");
    return 0;
}

}  // namespace

// "archive" has its own option parsing. check and build share one loop, where each option is
// accepted only for the command it belongs to, and --capacity sets the capacity of both. Any other
// argument starting with "--" gives the usage text; single-dash arguments land in rest as disks or
// paths.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "archive") return Archive(args);
    pack::CheckOptions checkOptions;
    pack::BuildOptions buildOptions;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--capacity" as the last argument has no value and falls through to the "--" branch,
        // which gives the usage text.
        if (args[i] == "--capacity" && i + 1 < args.size()) {
            if (!ParseCapacity(args[++i], checkOptions.capacity)) return Usage();
            buildOptions.capacity = checkOptions.capacity;
        } else if (args[i] == "--program-later" && command == "check") {
            checkOptions.programLater = true;
        } else if (args[i] == "--images" && command == "build") {
            buildOptions.images = true;
        } else if (args[i] == "--fast" && command == "build") {
            buildOptions.mode = lzh::EncodeMode::Fast;
        } else if (args[i].size() > 1 && args[i].compare(0, 2, "--") == 0) {
            return Usage();
        } else {
            rest.push_back(args[i]);
        }
    }
    // check needs at least one disk, and build exactly a layout and an output folder; anything
    // else gives the usage text.
    if (command == "check" && !rest.empty()) return Check(rest, checkOptions);
    if (command == "build" && rest.size() == 2) return Build(rest[0], rest[1], buildOptions);
    return Usage();
}
