/*
 * Maps each manifest read error to a fixed Japanese message for display, with an empty string for
 * None.
 */
#include "manifest/read_error_text.h"

namespace manifest {

const char* ReadErrorText(ReadError error) {
    switch (error) {
        case ReadError::None: return "";
        case ReadError::NotManifest: return "MENDOR.SETの形式ではありません";
        case ReadError::UnknownVersion: return "知らない版のMENDOR.SETです";
        case ReadError::Truncated: return "行が途中で切れています";
        case ReadError::BadRecord: return "正しくない行です";
        case ReadError::BadNumber: return "数値が正しくないか大きすぎます";
        case ReadError::BadSetId: return "セットIDが32桁の16進数ではありません";
        case ReadError::BadHash: return "SHA-256が64桁の16進数ではありません";
        case ReadError::BadName: return "ファイル名が正しくありません(フォルダを含む名前など)";
        case ReadError::DuplicateName: return "同じディスクに同じファイル名が2回あります";
        case ReadError::BadDisk: return "ディスク番号がディスク数の範囲外です";
        case ReadError::TrailingData: return "endの後に行があります";
    }
    // A value outside the listed cases also gives an empty string; every result is a string
    // literal the caller must not free.
    return "";
}

}  // namespace manifest
