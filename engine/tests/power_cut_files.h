#pragma once
// File operations that remember which file data reached the disk, and a power cut at a chosen
// operation. The model of the disk, as a journaling file system keeps it: names (new files,
// renames, deletions, folders) reach the disk in the order they were made, and a flush of any
// file takes all of them with it; a file's data reaches the disk only when that file is flushed
// (its identity stays through renames). A cut keeps every name made before it and loses the
// data written since each file's last flush: it reads as zeros, or as the data last flushed.
// Files written around the seam (the archive library's, the settings functions') are seen too:
// their data counts as unflushed until flushed through the seam.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/tests/frozen_tree.h"
#include "engine/update_progress.h"

namespace engine_testing {

// What a file's data written since its last flush reads as after the cut. Nothing: the process
// was killed, the machine kept running, and the system's cache still reached the disk.
enum class LostData { Zeros, LastFlushed, Nothing };

class PowerCutFiles : public FileOperations {
  public:
    // Every file below the folder, as it is now, is on the disk.
    explicit PowerCutFiles(const std::string& folder);

    // The power fails now: the folder's state is taken, and the run ends (KillThisRun).
    [[noreturn]] void Cut();
    // The power fails now, inside code that cannot be left by an exception (the archive library
    // holds its file open without sharing; a dead process's handles are closed, a thrown
    // exception's are not): the state is taken and the run goes on, its later work undone by
    // Restart. Only the first cut counts.
    void CutAndGoOn();
    bool WasCut() const { return m_cut; }
    // After the run ended: the folder as the disk holds it when the machine starts again.
    void Restart(LostData lost);

    bool Flush(const CString& path) override;
    bool AppendFlushed(const CString& path, const std::string& bytes) override;

    int count = 0;
    int cutAt = 0;  // the operation the power fails before; 0: never
    std::vector<std::string> operations;

  protected:
    bool Allow(const char* operation, const CString& path) override;

  private:
    void Flushed(const CString& path);

    std::string m_folder;
    std::map<uint64_t, std::string> m_onDisk;  // the flushed data, by file identity
    bool m_cut = false;
    FrozenTree m_atCut;
    std::map<uint64_t, std::string> m_onDiskAtCut;
};

// Cuts the power (CutAndGoOn) at the n-th block the archive library reports written (from 1;
// 0: never), and counts the blocks.
class CutInsideExtraction : public UpdateProgress {
  public:
    CutInsideExtraction(PowerCutFiles& files, int cutAt) : m_files(files), m_cutAt(cutAt) {}
    void Entry(int, int, UpdateStep, const char*, int) override {}
    void Step(UpdateStep) override {}
    void Bytes(const char*, uint64_t, uint64_t) override {
        if (++reports == m_cutAt) m_files.CutAndGoOn();
    }
    int reports = 0;

  private:
    PowerCutFiles& m_files;
    int m_cutAt;
};

}  // namespace engine_testing
