#include "wizard/run_progress.h"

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

void RunProgress::Reset(const char* step) {
    Locked locked(m_lock);
    m_view = ProgressView();
    m_view.step = step;
    m_index = m_count = 0;
}

ProgressView RunProgress::Read() {
    Locked locked(m_lock);
    return m_view;
}

void RunProgress::Entry(int index, int count, UpdateStep step, const char* file, int disk) {
    Locked locked(m_lock);
    m_index = index;
    m_count = count;
    m_view.step = StepText(step);
    m_view.file = step == UpdateStep::Copying ? file : "";
    m_view.source = FormatString("%d 枚目のディスクの %s%s", disk, file,
                                 step == UpdateStep::Extracting ? ".lzh" : "");
    m_view.permille =
        count > 0 ? static_cast<int>(static_cast<long long>(index) * kWhole / count) : 0;
}

void RunProgress::Bytes(const char* file, uint64_t done, uint64_t total) {
    Locked locked(m_lock);
    m_view.file = file;
    if (m_count <= 0 || m_index >= m_count) return;  // a step after the entries
    const double within = total ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    const double whole = (m_index + (within < 1.0 ? within : 1.0)) / m_count;
    m_view.permille = static_cast<int>(whole * kWhole);
}

void RunProgress::Step(UpdateStep step) {
    Locked locked(m_lock);
    m_index = m_count;  // every entry is done
    m_view.step = StepText(step);
    m_view.file = "";
    m_view.source = "";
    m_view.permille = kWhole;
}
