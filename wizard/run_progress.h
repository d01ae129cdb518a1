#pragma once
// The update run's progress as the view shows it: the run's thread reports through
// UpdateProgress, the interface thread reads a consistent copy whenever it repaints the panel.
#include <windows.h>

#include "engine/update_progress.h"
#include "framework/cstring.h"

// What the progress panel shows.
struct ProgressView {
    CString step;      // 展開中, コピー中, ...
    CString file;      // the file being written
    CString source;    // where it comes from: the disk and the entry's file
    int permille = 0;  // of the whole update, 0 to 1000
    bool shown = true;    // false once the product was put back: the panel says nothing more
    bool canStop = true;  // キャンセル may be pressed
};

class RunProgress : public UpdateProgress {
  public:
    RunProgress();
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // Back to the start of a run, whose first words are step; canStop: the run may be asked
    // to stop (an update; not an undo, nor putting back a run cut short).
    void Reset(const char* step = "準備中", bool canStop = true);
    ProgressView Read();

    void Entry(int index, int count, UpdateStep step, const char* file, int disk) override;
    void Bytes(const char* file, uint64_t done, uint64_t total) override;
    void Step(UpdateStep step) override;
    void Placing(const char* file, uint64_t done, uint64_t total) override;
    void Restoring(int steps) override;
    bool StopRequested() override;

    // The user asked the run to stop; false when it cannot be stopped (any more).
    bool RequestStop();
    // A file operation of the run (a FileOperations name): while the product is put back, the
    // bar moves by each one that puts a file or folder back.
    void FileOperation(const char* operation);
    // The run asks the user something: once the product was put back, that is its outcome,
    // and the panel has nothing more to say.
    void Asking();

  private:
    CRITICAL_SECTION m_lock;
    ProgressView m_view;
    int m_index = 0;
    int m_count = 0;
    bool m_stop = false;
    bool m_restoring = false;
    int m_restoreSteps = 0;
    int m_restoreDone = 0;
};

// The step's name as the panel shows it.
const char* StepText(UpdateStep step);
