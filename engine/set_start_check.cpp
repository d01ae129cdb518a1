/*
 * Checks disk 1 before the wizard reads it. A refused manifest, a damaged info.txt or a damaged
 * picture yields the message to show; anything else yields an empty string.
 */
#include "engine/set_start_check.h"

#include "engine/engine_messages.h"
#include "engine/win32_files.h"
#include "update/load_update_record.h"

CString CheckStartFiles(const SetVerification& set, const CString& folder) {
    CString reason;
    if (set.Refused(reason)) return FormatString(kMsgSetManifestRefused, reason.c_str());
    if (!set.HasManifest()) return CString();
    SetFileFailure failure;
    // info.txt first: the picture names are read from it.
    if (!set.VerifyFiles(folder, {{1, "info.txt"}}, failure))
        return FormatString(kMsgSetFileDamaged, failure.path.c_str());
    UpdateRecord record;
    LoadUpdateRecord(record, folder + "info.txt");
    // A picture the wizard will read: listed in the manifest, or there on the disk.
    std::vector<SetFileRef> pictures;
    // Each named picture is checked once. One listed in the manifest or present on disk is
    // verified, so a present but unlisted picture fails with no expected hash. One neither listed
    // nor present is skipped.
    for (const CString* name : {&record.m_strViewPicture, &record.m_strNoticePicture,
                                &record.m_strFolderPicture, &record.m_strConfirmPicture}) {
        if (name->IsEmpty()) continue;
        bool listed = false;
        for (const SetFileRef& picture : pictures) listed = listed || picture.name == *name;
        if (listed) continue;
        if (set.Lists(1, *name) || PathExists(folder + *name)) pictures.push_back({1, *name});
    }
    if (!set.VerifyFiles(folder, pictures, failure))
        return FormatString(kMsgSetFileDamaged, failure.path.c_str());
    return CString();
}
