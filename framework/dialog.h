#pragma once
// Modal dialogs made from dialog resources, and the list box controls inside them.
#include <windows.h>

#include <functional>
#include <vector>

#include "framework/cstring.h"
#include "framework/window.h"

class CDialog : public CWnd {
public:
    // `parent` null: the dialog is owned by the application's main window, when there is one.
    explicit CDialog(UINT templateId, HWND parent = nullptr)
        : m_templateId(templateId), m_parent(parent) {}

    // Shows the dialog and runs it until EndDialog. Returns the result given to EndDialog, or
    // -1 when the dialog could not be created.
    INT_PTR DoModal();
    // Ends the modal loop; DoModal returns `result` (any value: IDOK, IDCANCEL, a control id).
    void EndDialog(INT_PTR result) const { ::EndDialog(m_hWnd, result); }

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) const { ::SetDlgItemTextA(m_hWnd, id, text); }
    CString GetDlgItemText(int id) const;

protected:
    // After the controls are made. TRUE lets the system give the focus to the first control.
    virtual BOOL OnInitDialog() { return TRUE; }
    // The default button and the Enter key; ends the dialog with IDOK.
    virtual void OnOK() { EndDialog(IDOK); }
    // The cancel button and the Escape key; ends the dialog with IDCANCEL.
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // WM_PAINT. Returns true when it painted (BeginPaint to EndPaint), false to leave the
    // painting to the system.
    virtual bool OnPaint() { return false; }

    // Calls `handler` when control `id` sends notification `code` (BN_CLICKED for a button,
    // LBN_SELCHANGE or LBN_DBLCLK for a list box, EN_CHANGE for an edit...). A handler for
    // IDOK or IDCANCEL replaces OnOK or OnCancel.
    void OnCommand(int id, int code, std::function<void()> handler);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool DispatchCommand(int id, int code);

    struct CommandHandler {
        int id;
        int code;
        std::function<void()> handler;
    };

    UINT m_templateId;
    HWND m_parent;
    std::vector<CommandHandler> m_handlers;
};

// A list box control of a dialog, by its handle; the dialog owns the control.
class CListBox {
public:
    explicit CListBox(HWND hwnd = nullptr) : m_hWnd(hwnd) {}

    // Index of the selected item, or -1 (LB_ERR) when none is selected.
    int GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(Send(LB_SETCURSEL, index)); }
    int GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }
    // The item's text; empty when there is no such item.
    CString GetText(int index) const;
    void ResetContent() const { Send(LB_RESETCONTENT); }
    // Index of the new item, or a negative value (LB_ERR, LB_ERRSPACE) when it was not added.
    int AddString(const char* text) const {
        return static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }

    HWND m_hWnd;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
};
