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
};

class RunProgress : public UpdateProgress {
  public:
    RunProgress();
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // Back to the start of a run, whose first words are step.
    void Reset(const char* step = "準備中");
    ProgressView Read();

    void Entry(int index, int count, UpdateStep step, const char* file, int disk) override;
    void Bytes(const char* file, uint64_t done, uint64_t total) override;
    void Step(UpdateStep step) override;

  private:
    CRITICAL_SECTION m_lock;
    ProgressView m_view;
    int m_index = 0;
    int m_count = 0;
};

// The step's name as the panel shows it.
const char* StepText(UpdateStep step);
