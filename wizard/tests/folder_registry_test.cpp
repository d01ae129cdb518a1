// The folder proposed from the uninstall entries, written for each case under
// HKEY_LOCAL_MACHINE in Wine's registry and removed afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "wizard/folder_dlg.h"
#include "wizard/tests/dialog_driver.h"
#include "wizard/uninstall_proposal.h"

namespace {

// Each test key's name is appended to this prefix, so the trailing backslash is what makes the
// result a subkey path under HKEY_LOCAL_MACHINE.
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The log file's directory is the expected proposal: "D:\APP\SYS" without its last backslash, with
// " -cX" after the log showing that the next " -" ends the "-f" argument.
constexpr char kExample[] = "C:\\WINDOWS\\UNINST.EXE -fD:\\APP\\SYS\\DEL.LOG -cX";

// The process id and a per-process counter keep names apart between processes and between cases;
// the third call in process 1234 gives "MendorFolderTest-1234-3".
std::string UniqueKeyName() {
    static int serial = 0;
    return "MendorFolderTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(++serial);
}

// An uninstall key in one registry view, with or without "UninstallString"; deleted when done.
class ScopedUninstallKey {
public:
    // A null value creates the key with no "UninstallString", the kNoValue case. m_ok ends true
    // only if creation and the optional write both succeed, and the destructor tries the delete
    // either way.
    ScopedUninstallKey(const std::string& name, REGSAM view, const char* value)
        : m_path(kUninstall + name), m_view(view) {
        HKEY key;
        m_ok = ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0,
                                 KEY_ALL_ACCESS | view, nullptr, &key, nullptr) == ERROR_SUCCESS;
        if (!m_ok) return;
        // The length includes the terminating null, so a 5-character string writes 6 bytes.
        if (value)
            m_ok = ::RegSetValueExA(key, "UninstallString", 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(value),
                                    static_cast<DWORD>(strlen(value) + 1)) == ERROR_SUCCESS;
        ::RegCloseKey(key);
    }
    // The same view flag is passed so the key is deleted from the view it was created in.
    ~ScopedUninstallKey() { ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, m_path.c_str(), m_view, 0); }
    // Copying is deleted so one object alone deletes a given key.
    ScopedUninstallKey(const ScopedUninstallKey&) = delete;
    ScopedUninstallKey& operator=(const ScopedUninstallKey&) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_path;
    REGSAM m_view;
    bool m_ok = false;
};

// One uninstall key name of an update and what the registry holds for it.
struct KeySetup {
    // kAbsent and kEnd create no key; kEnd puts the name "NULL" in its slot, which the cases treat
    // as the end of the list, and kNoValue creates the key without the value.
    enum Kind { kAbsent, kNoValue, kValue, kEnd } kind;
    REGSAM view;
    std::string value;
};

struct ProposalCase {
    const char* what;
    std::vector<KeySetup> keys;
    // 1 when a folder was taken from a value, 0 when the search ended without one and folder kept
    // its starting text.
    int proposed;
    std::string folder;  // after the call; it starts as "C:\VEMORA\"
};

// The "only in the 64-bit view" case shows a key missing from the 32-bit view is still looked up
// in the 64-bit one.
const REGSAM k32 = KEY_WOW64_32KEY;
const REGSAM k64 = KEY_WOW64_64KEY;

TEST(ProposeUninstallFolder, FirstKeyThatOpensDecides) {
    // 3 + 200 + 1 + 100 = 304 characters, so the value holding it is longer than 256 bytes and the
    // folder must come back whole.
    const std::string longFolder = "D:\\" + std::string(200, 'A') + "\\" + std::string(100, 'B');
    // An absent key is skipped, but the first key that exists decides: without the value, or with
    // a value lacking the "-f" marker, the result is 0 and the folder stays; a value ending in the
    // marker still returns 1 with an empty folder.
    const ProposalCase cases[] = {
        {"key 1 absent, key 2 without the value: key 3 not tried",
         {{KeySetup::kAbsent, k32, ""}, {KeySetup::kNoValue, k32, ""}, {KeySetup::kValue, k32, kExample}},
         0, "C:\\VEMORA\\"},
        {"keys 1 and 2 absent: key 3",
         {{KeySetup::kAbsent, k32, ""}, {KeySetup::kAbsent, k32, ""}, {KeySetup::kValue, k32, kExample}},
         1, "D:\\APP\\SYS"},
        {"the first name NULL: nothing read",
         {{KeySetup::kEnd, k32, ""}, {KeySetup::kValue, k32, kExample}}, 0, "C:\\VEMORA\\"},
        {"NULL after an absent key",
         {{KeySetup::kAbsent, k32, ""}, {KeySetup::kEnd, k32, ""}, {KeySetup::kValue, k32, kExample}},
         0, "C:\\VEMORA\\"},
        {"a value without the marker ends the search",
         {{KeySetup::kValue, k32, "MsiExec.exe /X{1}"}, {KeySetup::kValue, k32, kExample}},
         0, "C:\\VEMORA\\"},
        {"only in the 32-bit view", {{KeySetup::kValue, k32, kExample}}, 1, "D:\\APP\\SYS"},
        {"only in the 64-bit view", {{KeySetup::kValue, k64, kExample}}, 1, "D:\\APP\\SYS"},
        {"a log in a root", {{KeySetup::kValue, k64, "C:\\UNINST.EXE -fD:\\DEL.LOG"}}, 1, "D:"},
        {"a value ending in the marker", {{KeySetup::kValue, k32, "C:\\UNINST.EXE -f"}}, 1, ""},
        {"a value longer than 256 bytes",
         {{KeySetup::kValue, k32, "C:\\WINDOWS\\UNINST.EXE -f" + longFolder + "\\DEL.LOG -cX"}},
         1, longFolder},
    };
    for (const ProposalCase& c : cases) {
        SCOPED_TRACE(c.what);
        CString names[kUninstallKeyCount];
        std::vector<std::unique_ptr<ScopedUninstallKey>> keys;
        // Every slot gets a new name, even past the case's list, so unused slots name keys that do
        // not exist.
        for (size_t i = 0; i < kUninstallKeyCount; ++i) {
            names[i] = UniqueKeyName().c_str();  // absent unless set up below
            if (i >= c.keys.size()) continue;
            const KeySetup& k = c.keys[i];
            if (k.kind == KeySetup::kEnd) names[i] = "NULL";
            // Only kNoValue and kValue create a key; the other kinds leave the name unregistered.
            if (k.kind != KeySetup::kNoValue && k.kind != KeySetup::kValue) continue;
            keys.push_back(std::make_unique<ScopedUninstallKey>(
                names[i].str(), k.view, k.kind == KeySetup::kValue ? k.value.c_str() : nullptr));
            // On failure the whole test stops; the keys made so far are deleted by their
            // unique_ptr destructors.
            ASSERT_TRUE(keys.back()->ok());
        }
        // This starting text lets each case tell a kept folder from a proposal.
        CString folder = "C:\\VEMORA\\";
        EXPECT_EQ(ProposeUninstallFolder(names, kUninstallKeyCount, folder), c.proposed);
        EXPECT_EQ(folder.str(), c.folder);
    }
}

TEST(ProposeUninstallFolder, ThirtyTwoBitViewFirstAndValuesReadWhole) {
    const std::string name = UniqueKeyName();
    // The same name exists in both views with different folders, so the expected "OLD" value shows
    // the 32-bit view is read first.
    ScopedUninstallKey in32(name, k32, "C:\\UNINST.EXE -fD:\\OLD\\DEL.LOG");
    ScopedUninstallKey in64(name, k64, "C:\\UNINST.EXE -fD:\\NEW\\DEL.LOG");
    ASSERT_TRUE(in32.ok() && in64.ok());
    // "NULL" in the second slot ends the list after the first name; the other slots keep CString's
    // default value.
    CString names[kUninstallKeyCount] = {name.c_str(), "NULL"};
    EXPECT_EQ(ReadUninstallString(names, kUninstallKeyCount), "C:\\UNINST.EXE -fD:\\OLD\\DEL.LOG");

    // A 5000-character tail checks that values are read whole, with no fixed-size buffer cutting
    // them.
    const std::string longValue = "C:\\UNINST.EXE -f" + std::string(5000, 'x');
    const std::string longName = UniqueKeyName();
    ScopedUninstallKey longKey(longName, k64, longValue.c_str());
    ASSERT_TRUE(longKey.ok());
    names[0] = longName.c_str();
    EXPECT_EQ(ReadUninstallString(names, kUninstallKeyCount).str(), longValue);
}

// The dialog's edit: the proposal replaces the update's folder, and "次へ" returns it.
TEST(FolderDialogProposal, EditShowsTheProposalOrElseTheUpdatesFolder) {
    const std::string name = UniqueKeyName();
    ScopedUninstallKey key(name, k32, kExample);
    ASSERT_TRUE(key.ok());
    const struct {
        const char* first;
        const char* edit;
    } cases[] = {{name.c_str(), "D:\\APP\\SYS"}, {"NULL", "C:\\VEMORA\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CFolderDlg dialog("C:\\");
        dialog.m_strUninstallKey[0] = c.first;
        dialog.m_strUninstallKey[1] = name.c_str();
        dialog.m_strUninstallKey[2] = "NULL";
        dialog.m_strFolder = "C:\\VEMORA\\";
        std::string shown;
        // The callback runs while the dialog is up: it reads the edit, then presses OK, after
        // which m_strFolder must hold what the edit showed.
        INT_PTR result = dialog_testing::RunModal(dialog, [&](HWND dlg) {
            shown = dialog_testing::WindowText(::GetDlgItem(dlg, IDC_FOLDER_EDIT));
            dialog_testing::Click(dlg, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(shown, c.edit);
        EXPECT_EQ(dialog.m_strFolder.str(), c.edit);
    }
}

}  // namespace
