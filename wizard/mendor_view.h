#pragma once
// The view: fills the main frame, owns the update record for the life of the program, paints
// the update's picture and runs the wizard's steps as commands it posts to itself.
#include "framework/window.h"
#include "update/update_record.h"

class CMendorView : public CWnd {
public:
    CMendorView() = default;
    bool Create(HWND parentFrame);

    UpdateRecord m_record;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreate();
};
