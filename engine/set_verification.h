#pragma once
// The update set's manifest (MENDOR.SET on every disk) as a run uses it: read from disk 1 when
// the run begins, every later disk accepted only when it carries a manifest of the same set,
// and every file a disk's entries use checked (size and SHA-256) before anything from that
// disk is written. A set without a manifest is installed as it always was.
#include <vector>

#include "engine/update_log.h"
#include "framework/cstring.h"
#include "manifest/file_digest.h"
#include "manifest/set_manifest.h"

// Whether a disk in the drive belongs to the set being installed.
enum class DiskBelongs {
    Yes,
    OtherSet,    // its manifest is that of another set
    NoManifest,  // it has none (or none this program can read), while disk 1 had one
};

// A file a disk's entries use: the disk the entry names, and its name on that disk.
struct SetFileRef {
    int disk;
    CString name;
};

// The first file of a disk that is not the one the manifest lists, and why.
struct SetFileFailure {
    CString path;
    CString expected;  // SHA-256, or "なし" when the manifest does not list the file
    CString actual;    // SHA-256, or "なし" when the file cannot be read
};

class SetVerification {
  public:
    // Reads disk 1's manifest from its folder (ready to take a file name) and logs what it
    // found: the set id, or that the set carries no manifest.
    SetVerification(const CString& disk1Folder, UpdateLog* log);

    bool HasManifest() const { return m_state == manifest::ManifestFile::Read; }
    // Disk 1 carries a manifest this program cannot take (another version, damaged): the set
    // is refused as a whole. message names the file and the reason.
    bool Refused(CString& message) const;
    const std::string& SetId() const { return m_manifest.setId; }
    // The manifest lists a file of that name for that disk.
    bool Lists(int disk, const CString& name) const {
        return HasManifest() && m_manifest.Find(disk, name.str()) != nullptr;
    }

    // The disk in folder, asked for as disk number: its manifest names the same set and lists
    // files of that disk. Always Yes for a set without a manifest.
    DiskBelongs Belongs(const CString& folder, int disk) const;

    // Each file, in folder, checked against the manifest's record of its disk: listed, the
    // size and the SHA-256 it lists; each is read once. True for a set without a manifest.
    // Each failure is logged with its expected and actual hash; the first is given back.
    bool VerifyFiles(const CString& folder, const std::vector<SetFileRef>& files,
                     SetFileFailure& failure) const;

  private:
    manifest::ManifestFile m_state;
    manifest::SetManifest m_manifest;
    manifest::ReadResult m_result;
    CString m_path;
    UpdateLog* m_log;
};
