#include "wizard/mendor_view.h"

#include "app/program_directory.h"
#include "res/resource.h"
#include "update/load_update_record.h"

bool CMendorView::Create(HWND parentFrame) {
    const char* cls = RegisterClass("MendorView", CS_HREDRAW | CS_VREDRAW,
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    RECT client;
    ::GetClientRect(parentFrame, &client);
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                    client.bottom, parentFrame, nullptr);
}

int CMendorView::OnCreate() {
    LoadUpdateRecord(m_record, (ProgramDirectory() + "info.txt").c_str());
    PostMessage(WM_COMMAND, ID_STEP_NOTICE);
    return 0;
}

LRESULT CMendorView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
    }
    return Default(message, wParam, lParam);
}
