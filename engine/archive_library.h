#pragma once
// The LZH archive library as the engine uses it: set up once, then one extraction command per
// archive. The update run uses the real library; tests may stand in their own.
#include <cstdint>
#include <vector>

#include "engine/update_progress.h"
#include "framework/cstring.h"

// A file an archive's extraction writes.
struct ArchiveFileInfo {
    CString name;  // in the destination folder
    uint64_t size = 0;
};

class ArchiveLibrary {
  public:
    virtual ~ArchiveLibrary() = default;
    // Extraction in the foreground, with the library's own cursor handling.
    virtual void Prepare() = 0;
    // Runs one command text. 0 = success; otherwise the library's message for the user.
    virtual int Run(const CString& commandLine, CString& message) = 0;
    // The files extracting archivePath (".lzh" included) would write, from its headers. False
    // with the library's message when the archive cannot be read.
    virtual bool ListFiles(const CString& archivePath, std::vector<ArchiveFileInfo>& files,
                           CString& message) = 0;
    // True when every member of the archive decodes with its CRC, writing nothing.
    virtual bool Test(const CString& archivePath) = 0;
};

// The archive library linked into the program; its messages are owned by ownerWindow. With a
// progress object, every member written is reported to it.
class LzhArchiveLibrary : public ArchiveLibrary {
  public:
    explicit LzhArchiveLibrary(void* ownerWindow, UpdateProgress* progress = nullptr)
        : m_ownerWindow(ownerWindow), m_progress(progress) {}
    void Prepare() override;
    int Run(const CString& commandLine, CString& message) override;
    bool ListFiles(const CString& archivePath, std::vector<ArchiveFileInfo>& files,
                   CString& message) override;
    bool Test(const CString& archivePath) override;

  private:
    void* m_ownerWindow;
    UpdateProgress* m_progress;
};

// The command that extracts every member of archiveFolder + archiveName (".lzh" supplied by
// the library) into destinationFolder.
CString ExtractCommand(const CString& windowsDirectory, const CString& archiveFolder,
                       const CString& archiveName, const CString& destinationFolder);
