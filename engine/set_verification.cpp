/*
 * Loads disk 1's manifest once and keeps it to judge later disks and files. Every check passes
 * when no manifest was read. Each result goes to the log when a log was given.
 */
#include "engine/set_verification.h"

#include "manifest/read_error_text.h"

namespace {

// The text put in the failure and the log for a hash that is absent: the file has no record, or
// the file cannot be read.
constexpr char kNone[] = "なし";

}  // namespace

SetVerification::SetVerification(const CString& disk1Folder, UpdateLog* log)
    : m_path(disk1Folder + manifest::kFileName), m_log(log) {
    // m_state decides everything after this: only Read makes HasManifest true. Absent and Refused
    // both let VerifyFiles and Belongs pass, and Refused is reported only through Refused().
    m_state = manifest::LoadManifestFile(disk1Folder.str(), m_manifest, m_result);
    if (!m_log) return;
    switch (m_state) {
        case manifest::ManifestFile::Read:
            m_log->Line(FormatString("更新ｾｯﾄ %s (%d 枚、MENDOR.SETで検証)", m_manifest.setId.c_str(),
                                     m_manifest.diskCount));
            break;
        case manifest::ManifestFile::Absent:
            m_log->Line("更新ｾｯﾄにMENDOR.SETがありません(検証なし)");
            break;
        case manifest::ManifestFile::Refused:
            m_log->Line(FormatString("MENDOR.SETを読めません %d行目 %s", m_result.line,
                                     manifest::ReadErrorText(m_result.error)));
            break;
    }
}

bool SetVerification::Refused(CString& message) const {
    if (m_state != manifest::ManifestFile::Refused) return false;
    message = m_path + " (" + manifest::ReadErrorText(m_result.error) + ")";
    return true;
}

DiskBelongs SetVerification::Belongs(const CString& folder, int disk) const {
    if (!HasManifest()) return DiskBelongs::Yes;
    manifest::SetManifest other;
    manifest::ReadResult result;
    const manifest::ManifestFile state = manifest::LoadManifestFile(folder.str(), other, result);
    // NoManifest stays when the disk's manifest is absent or refused. Yes needs the same set id
    // and at least one record for the disk asked for. A disk of the same set that lists only disks
    // 1 and 2, asked for as disk 3, is OtherSet.
    DiskBelongs belongs = DiskBelongs::NoManifest;
    if (state == manifest::ManifestFile::Read) {
        bool listsDisk = false;
        for (const manifest::FileRecord& file : other.files) listsDisk = listsDisk || file.disk == disk;
        belongs = other.setId == m_manifest.setId && listsDisk ? DiskBelongs::Yes
                                                               : DiskBelongs::OtherSet;
    }
    if (m_log) {
        if (belongs == DiskBelongs::Yes) {
            m_log->Line(FormatString("ﾃﾞｨｽｸ%d 更新ｾｯﾄ %s", disk, other.setId.c_str()));
        } else if (belongs == DiskBelongs::OtherSet) {
            m_log->Line(FormatString("ﾃﾞｨｽｸ%d 別の更新ｾｯﾄ %s (この更新 %s)", disk,
                                     other.setId.c_str(), m_manifest.setId.c_str()));
        } else {
            m_log->Line(FormatString("ﾃﾞｨｽｸ%d MENDOR.SETなし", disk));
        }
    }
    return belongs;
}

bool SetVerification::VerifyFiles(const CString& folder, const std::vector<SetFileRef>& files,
                                  SetFileFailure& failure) const {
    if (!HasManifest()) return true;
    bool all = true;
    // Every file is digested even after a failure, so the log lists each mismatch; failure keeps
    // only the first. A file passes only when it is listed, readable, and equal in size and hash.
    for (const SetFileRef& file : files) {
        const CString path = folder + file.name;
        const manifest::FileRecord* record = m_manifest.Find(file.disk, file.name.str());
        const manifest::FileDigest digest = manifest::DigestFile(path.str());
        CString expected = record ? CString(record->sha256) : CString(kNone);
        CString actual = digest.read ? CString(digest.sha256) : CString(kNone);
        if (record && digest.read && digest.size == record->size && digest.sha256 == record->sha256)
            continue;
        if (m_log)
            m_log->Line(FormatString("検証失敗 %s 期待 %s (%I64u ﾊﾞｲﾄ) 実際 %s (%I64u ﾊﾞｲﾄ)", path.c_str(),
                                     expected.c_str(), record ? record->size : 0ull,
                                     actual.c_str(), digest.size));
        if (all) failure = {path, expected, actual};
        all = false;
    }
    // The success line takes the disk of the first file as the disk of all the files.
    if (all && m_log && !files.empty())
        m_log->Line(FormatString("ﾃﾞｨｽｸ%d 検証済み (%d ﾌｧｲﾙ)", files.front().disk,
                                 static_cast<int>(files.size())));
    return all;
}
