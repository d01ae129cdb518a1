#pragma once
// Identifiers of the dialog that exercises the framework's dialog support in tests.
#define IDD_PROBE 9001
#define IDC_PROBE_LIST 9002
#define IDC_PROBE_EDIT 9003
