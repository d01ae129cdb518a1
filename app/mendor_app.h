/*
 * The application object, which owns the main frame for the whole run.
 */
#pragma once
#include "app/main_frame.h"
#include "framework/app.h"

class CMendorApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    CMainFrame m_frame;
};
