/*
 * Tracks the bytes last flushed for each file identity: the map is seeded from the folder at
 * construction and updated after each successful flush through the seam. Every operation passes
 * Allow, which counts it and cuts the power when the count reaches cutAt. A cut freezes the folder
 * and copies the flushed map. Restart then thaws that frozen tree, choosing each file's frozen
 * bytes, flushed bytes or zeros.
 */
#include "engine/tests/power_cut_files.h"

#include "engine/product_lock.h"
#include "engine/tests/sample_update.h"
#include "tests/support/test_support.h"

namespace engine_testing {

PowerCutFiles::PowerCutFiles(const std::string& folder) : m_folder(folder) {
    for (const auto& entry : Freeze(folder))
        if (!entry.second.folder) m_onDisk[entry.second.identity] = entry.second.bytes;
}

void PowerCutFiles::Cut() {
    CutAndGoOn();
    // The process ends with the power: its lock file stays on the disk (frozen above), but
    // nothing holds it any more.
    CloseAllProductLocks();
    KillThisRun();
}

void PowerCutFiles::CutAndGoOn() {
    if (m_cut) return;
    m_cut = true;
    m_atCut = Freeze(m_folder);
    m_onDiskAtCut = m_onDisk;
}

void PowerCutFiles::Restart(LostData lost) {
    Thaw(m_folder, m_atCut, [this, lost](const FrozenFile& file) {
        if (lost == LostData::Nothing) return AsFrozen(file);
        const auto flushed = m_onDiskAtCut.find(file.identity);
        // Data equal to what was last flushed survives either loss; under LastFlushed, a file
        // never flushed comes back empty.
        if (flushed != m_onDiskAtCut.end() && file.readable && flushed->second == file.bytes)
            return file.bytes;
        if (lost == LostData::Zeros) return std::string(file.size, '\0');
        return flushed == m_onDiskAtCut.end() ? std::string() : flushed->second;
    });
}

bool PowerCutFiles::Allow(const char* operation, const CString& path) {
    operations.push_back(operation);
    // With cutAt 0 this never matches, since count is at least 1 after the increment.
    if (++count == cutAt && !m_cut) Cut();
    // A file deleted gives up its identity, which a new file may get.
    if (operations.back() == "delete") m_onDisk.erase(FileIdentity(path.str()));
    return true;
}

void PowerCutFiles::Flushed(const CString& path) {
    bool ok = false;
    const std::string bytes = testing_support::ReadFileBytes(path.str(), &ok);
    // A failed read keeps the earlier flushed bytes for this identity.
    if (ok) m_onDisk[FileIdentity(path.str())] = bytes;
}

bool PowerCutFiles::Flush(const CString& path) {
    if (!FileOperations::Flush(path)) return false;
    Flushed(path);
    return true;
}

bool PowerCutFiles::AppendFlushed(const CString& path, const std::string& bytes) {
    if (!FileOperations::AppendFlushed(path, bytes)) return false;
    Flushed(path);
    return true;
}

}  // namespace engine_testing
