#pragma once
// Resource, control and command identifiers of Mendor. Used from C++ and from the .rc files.

#define IDR_MAINFRAME 128

// Dialogs
#define IDD_FOLDER 130
#define IDD_NOTICE 132
#define IDD_CONFIRM 133

// Controls
#define IDC_DRIVE_LIST 1002
#define IDC_FOLDER_LIST 1003
#define IDC_RESTORE_CHECK 1004
#define IDC_FOLDER_EDIT 1005
#define IDC_MESSAGE 1006
#define IDC_PICTURE 1007
#define IDC_BACK 1008

// The progress panel over the view during the update run, and its parts
#define IDC_PROGRESS_PANEL 1101
#define IDC_PROGRESS_STEP 1102
#define IDC_PROGRESS_FILE 1103
#define IDC_PROGRESS_SOURCE 1104
#define IDC_PROGRESS_BAR 1105
#define IDC_PROGRESS_CANCEL 1106

// Commands the view and the frame post to themselves
#define ID_STEP_NOTICE 101
#define ID_STEP_FOLDER 102
#define ID_STEP_CONFIRM 103
#define ID_SET_TITLE 104
