#include "wizard/run_progress.h"

#include <cstring>

namespace {

// Holds the lock while it lives.
class Locked {
  public:
    explicit Locked(CRITICAL_SECTION& lock) : m_lock(lock) { ::EnterCriticalSection(&m_lock); }
    ~Locked() { ::LeaveCriticalSection(&m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    CRITICAL_SECTION& m_lock;
};

constexpr int kWhole = 1000;
// The share of an archive's part of the bar that moving its members into place takes, after
// they are all decoded.
constexpr double kPlacingShare = 0.25;

}  // namespace

const char* StepText(UpdateStep step) {
    switch (step) {
        case UpdateStep::Extracting:
            return "展開中";
        case UpdateStep::Copying:
            return "コピー中";
        case UpdateStep::UpdatingSettings:
            return "設定の更新中";
        case UpdateStep::ConvertingMasters:
            return "マスタ変換中";
    }
    return "";
}

RunProgress::RunProgress() { ::InitializeCriticalSection(&m_lock); }
RunProgress::~RunProgress() { ::DeleteCriticalSection(&m_lock); }

void RunProgress::Reset(const char* step, bool canStop) {
    Locked locked(m_lock);
    m_view = ProgressView();
    m_view.step = step;
    m_view.canStop = canStop;
    m_index = m_count = 0;
    m_stop = m_restoring = false;
    m_restoreSteps = m_restoreDone = 0;
}

ProgressView RunProgress::Read() {
    Locked locked(m_lock);
    return m_view;
}

void RunProgress::Entry(int index, int count, UpdateStep step, const char* file, int disk) {
    Locked locked(m_lock);
    if (m_restoring) return;
    m_index = index;
    m_count = count;
    m_view.step = StepText(step);
    m_view.file = step == UpdateStep::Copying ? file : "";
    m_view.source = FormatString("%d 枚目のディスクの %s%s", disk, file,
                                 step == UpdateStep::Extracting ? ".lzh" : "");
    m_view.permille =
        count > 0 ? static_cast<int>(static_cast<long long>(index) * kWhole / count) : 0;
}

namespace {

// The bar over the whole update, at `within` (0 to 1) of entry index of count.
int EntryPermille(int index, int count, double within) {
    if (within > 1.0) within = 1.0;
    return static_cast<int>((index + within) / count * kWhole);
}

// done of total, at most the whole.
double Share(uint64_t done, uint64_t total) {
    if (total == 0) return 0.0;
    return done < total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
}

}  // namespace

void RunProgress::Bytes(const char* file, uint64_t done, uint64_t total) {
    Locked locked(m_lock);
    if (m_restoring) return;
    m_view.file = file;
    if (m_count <= 0 || m_index >= m_count) return;  // a step after the entries
    m_view.permille = EntryPermille(m_index, m_count, Share(done, total) * (1.0 - kPlacingShare));
}

void RunProgress::Placing(const char* file, uint64_t done, uint64_t total) {
    Locked locked(m_lock);
    if (m_restoring) return;
    m_view.step = "ファイルの配置中";
    m_view.file = file;
    if (m_count <= 0 || m_index >= m_count) return;
    m_view.permille =
        EntryPermille(m_index, m_count, 1.0 - kPlacingShare + Share(done, total) * kPlacingShare);
}

void RunProgress::Restoring(int steps) {
    Locked locked(m_lock);
    m_restoring = true;
    m_restoreSteps = steps;
    m_restoreDone = 0;
    m_view.step = "更新前に戻しています";
    m_view.file = "";
    m_view.source = "";
    m_view.permille = 0;
    m_view.canStop = false;
}

bool RunProgress::StopRequested() {
    Locked locked(m_lock);
    return m_stop;
}

bool RunProgress::RequestStop() {
    Locked locked(m_lock);
    if (!m_view.canStop) return false;
    m_stop = true;
    m_view.canStop = false;
    return true;
}

void RunProgress::FileOperation(const char* operation) {
    Locked locked(m_lock);
    if (!m_restoring) return;
    // One of these puts back each record of the journal; flushes and the journal's own writes
    // are not counted.
    bool counted = false;
    for (const char* name : {"move", "copy", "delete", "rmdir", "move folder"})
        counted = counted || std::strcmp(operation, name) == 0;
    if (!counted) return;
    ++m_restoreDone;
    if (m_restoreSteps > 0) {
        const long long permille = static_cast<long long>(m_restoreDone) * kWhole / m_restoreSteps;
        m_view.permille = static_cast<int>(permille < kWhole - 1 ? permille : kWhole - 1);
    }
}

void RunProgress::Asking() {
    Locked locked(m_lock);
    // An undo asks first and puts back afterwards: its question comes before any step.
    if (m_restoring && (m_restoreDone > 0 || m_restoreSteps == 0)) m_view.shown = false;
}

void RunProgress::Step(UpdateStep step) {
    Locked locked(m_lock);
    if (m_restoring) return;
    m_index = m_count;  // every entry is done
    m_view.step = StepText(step);
    m_view.file = "";
    m_view.source = "";
    m_view.permille = kWhole;
}
