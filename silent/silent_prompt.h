#pragma once
// The answers of an unattended run: no window, no message box, no wait. The engine's log
// already holds every message and answer.
#include "engine/payload_install.h"
#include "engine/update_log.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// OK to every message and disk prompt; キャンセル to 再試行/キャンセル, since nobody will close the
// program that holds a file (the run then ends with the file-in-use code).
class SilentPrompt : public UserPrompt {
  public:
    int Ask(const char* text, const char* caption, unsigned buttons) override;
};

// Each disk of a set copied to one medium, looked for in the source folder (disk 1's) and in
// its subfolder DISK<N> (any case). For disk 1 the source folder comes first; for a later disk
// its own DISK<N> does, so that a file of the same name on disk 1 is never taken for it.
class SourceDiskFolders : public DiskFolders {
  public:
    // source: ready to take a file name.
    SourceDiskFolders(const CString& source, UpdateLog& log) : m_source(source), m_log(log) {}
    bool Find(int disk, const CString& fileName, CString& folder) override;

  private:
    CString m_source;
    UpdateLog& m_log;
};
