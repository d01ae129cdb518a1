#include <windows.h>

#include "app/mendor_app.h"
#include "framework/app.h"

CMendorApp theApp;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return AfxWinMain(); }
