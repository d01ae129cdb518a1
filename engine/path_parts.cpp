/*
 * Splits a path into folder, base name and extension, and finds its drive or share root, scanning
 * bytes and skipping every Shift-JIS trail byte.
 */
#include "engine/path_parts.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

PathParts SplitPath(const CString& path) {
    // One pass at character boundaries: remember where the name starts and its last dot.
    int nameStart = 0;
    int lastDot = -1;
    const int length = path.GetLength();
    for (int i = 0; i < length;) {
        const char c = path[i];
        // The trail byte is skipped unread, so a backslash there never ends a folder; a lead byte
        // that ends the path is scanned alone.
        if (IsShiftJisLeadByte(static_cast<unsigned char>(c)) && i + 1 < length) {
            i += 2;
            continue;
        }
        // A colon counts only at index 1: "A:x.txt" gives folder "A:", base "x", extension ".txt".
        if (IsSeparator(c) || (c == ':' && i == 1)) {
            nameStart = i + 1;
            lastDot = -1;
        } else if (c == '.') {
            lastDot = i;
        }
        ++i;
    }
    PathParts parts;
    parts.folder = path.Left(nameStart);
    if (lastDot < 0) {
        parts.baseName = path.Mid(nameStart);
    } else {
        parts.baseName = path.Mid(nameStart).Left(lastDot - nameStart);
        parts.extension = path.Mid(lastDot);
    }
    return parts;
}

CString DriveRootOf(const CString& path) {
    if (path.GetLength() >= 2 && path[1] == ':') return path.Left(2) + "\\";
    if (path.GetLength() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // \\server\share\ : the root ends after the separator that follows the share name.
        int separators = 0;
        // The first separator ends the server name and the second the share name: "\\s\sh\x" gives
        // "\\s\sh\".
        for (int i = 2; i < path.GetLength(); ++i) {
            if (IsShiftJisLeadByte(static_cast<unsigned char>(path[i]))) {
                ++i;
            } else if (IsSeparator(path[i]) && ++separators == 2) {
                return path.Left(i + 1);
            }
        }
        return path + "\\";
    }
    return CString();
}
