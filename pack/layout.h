#pragma once
// The layout of an update set: a UTF-8 text file an update author writes instead of info.txt.
//
//   # comment
//   title = ベモラ5 アップデート        line 1: window title and first uninstall key
//   uninstall = ベモラ5                lines 2-15, in order (the rest "NULL")
//   folder = C:\VEMORA5                line 16: default install folder
//   master_adjust = 1                  line 18 (0 when absent)
//   settings = NULL                    line 19 (NULL when absent)
//   digitizer = 1                      line 20 (0 when absent)
//   view_picture = pictures/view.bmp   lines 21-24 (view, notice, folder, confirm): bitmap
//   ...                                files, copied onto every disk
//   notice_text = 一行目\n二行目       lines 25-26 (notice, folder); \n breaks the line
//   keyword = Pro                      lines 27-41, in order (the rest "NULL")
//   reserved = 0                       line 17 (0 when absent)
//   method = lh5                       lh5 (default), lh6 or lh7;  level = 2 (0, 1 or 2)
//   program = ../build/app/Mendor.exe  copied onto disk 1 (optional)
//   sequence = 3                       optional number written into the set's manifest
//   archive PROG prog                  an archive PROG.lzh of a file or of a folder's files
//   archive HELP help HELP\            ... extracted into a subfolder of the install folder
//   start 1 start1                     start archive of edition 1 (START1.lzh); all start
//   start 2 start2                     archives share one entry, where the first is listed
//   file README.TXT                    a plain file, copied as it is [subfolder]
//   newdisk                            the entries after it start a new disk
//
// Paths are relative to the layout file's folder. Values with spaces in entry lines are
// written in double quotes.
#include <cstdint>
#include <string>
#include <vector>

#include "lzh/encoder/archive_writer.h"

namespace pack {

enum class EntryKind { Archive, Start, File, NewDisk };

struct LayoutEntry {
    EntryKind kind;
    std::string name;       // archive name (code page 932); for Start the edition's number
    std::string source;     // local path
    std::string subfolder;  // code page 932, empty or ending with '\'
    int line;
};

struct Layout {
    std::string lines[41];    // info.txt's positional lines, code page 932
    std::string pictures[4];  // local paths of the files named on lines 21-24
    std::string program;      // local path of Mendor.exe, or empty
    bool hasSequence = false;  // sequence = N given
    uint64_t sequence = 0;
    lzh::WriteMethod method = lzh::WriteMethod::Lh5;
    int level = 2;
    std::vector<LayoutEntry> entries;
};

// Reads the layout; false with the messages (code page 932) of every line that is wrong.
bool ReadLayout(const std::string& path, Layout& layout, std::vector<std::string>& errors);

}  // namespace pack
