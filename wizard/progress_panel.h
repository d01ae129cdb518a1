#pragma once
// The panel the view shows over its picture while the update runs: the step, the file being
// written, the disk and file it comes from, and a progress bar over the whole update.
#include "framework/window.h"
#include "wizard/run_progress.h"

class CProgressPanel : public CWnd {
  public:
    CProgressPanel() = default;
    ~CProgressPanel() override;

    // Creates the panel hidden, as a child of the view.
    bool Create(HWND view);
    // Shows the panel, placed in the view's client area, with what it is to say.
    void Show(const ProgressView& progress);
    void Hide() const { ::ShowWindow(m_hWnd, SW_HIDE); }
    // Keeps the panel in place when the view changes size.
    void Place() const;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetItemText(int id, const CString& text) const;

    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
};
