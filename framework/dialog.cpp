/*
 * Runs modal dialogs built from dialog resources. DoModal passes the CDialog object to
 * DialogBoxParamA, DialogProc stores it in the window's DWLP_USER slot at WM_INITDIALOG and routes
 * later messages to it, and a WM_COMMAND goes first to the handlers registered with OnCommand,
 * then to OnOK or OnCancel. It also reads the text of dialog controls and of list box items.
 */
#include "framework/dialog.h"

#include <string>

#include "framework/app.h"

INT_PTR CDialog::DoModal() {
    HWND owner = m_parent;
    CWinApp* app = AfxGetApp();
    // With no parent given, the main window owns the dialog, so it stays above that window and the
    // window is disabled while the dialog runs.
    if (!owner && app && app->m_pMainWnd) owner = app->m_pMainWnd->GetSafeHwnd();
    INT_PTR result =
        ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId), owner,
                          DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is destroyed once DialogBoxParamA returns; clearing the handle keeps later calls
    // off a stale HWND.
    m_hWnd = nullptr;
    return result;
}

CString CDialog::GetDlgItemText(int id) const {
    HWND item = GetDlgItem(id);
    if (!item) return CString();
    int length = ::GetWindowTextLengthA(item);
    // One byte more for the terminating zero that GetWindowTextA writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = ::GetWindowTextA(item, &text[0], length + 1);
    // Only the copied characters are kept; a failed read (0) gives an empty string.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return CString(std::move(text));
}

void CDialog::OnCommand(int id, int code, std::function<void()> handler) {
    m_handlers.push_back(CommandHandler{id, code, std::move(handler)});
}

bool CDialog::DispatchCommand(int id, int code) {
    // The first handler matching both id and code is the one called; any later one registered for
    // the same pair never runs.
    for (const CommandHandler& h : m_handlers) {
        if (h.id == id && h.code == code) {
            // A copy: the handler may register further handlers.
            std::function<void()> handler = h.handler;
            handler();
            return true;
        }
    }
    // Enter and Escape also arrive as clicks of IDOK and IDCANCEL, so only a click code falls back
    // to OnOK or OnCancel.
    if (code != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        dialog->m_hWnd = hwnd;
        // The object pointer is stored before OnInitDialog runs, so messages sent from inside it
        // already reach the object.
        return dialog->OnInitDialog();
    }
    // Messages before WM_INITDIALOG (the font, the frame) find no object yet.
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!dialog) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // TRUE only when a handler, OnOK or OnCancel took the command; FALSE leaves it to the
        // system.
        return dialog->DispatchCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_PAINT:
        return dialog->OnPaint();
    // The last message a window gets: the slot and the handle are cleared so that nothing reaches
    // the object afterwards.
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

CString CListBox::GetText(int index) const {
    LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // LB_ERR (-1) for an index with no item gives an empty string.
    if (length < 0) return CString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return CString(std::move(text));
}
