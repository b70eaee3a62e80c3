// The numbers of the debug window's dialog and its controls. Macros, because the resource compiler reads them too.
#pragma once

#define IDD_DEBUG_LOG 103
#define IDC_LOG_TEXT 1001
#define IDC_KEY_HINT 1003
#define IDC_SAVE_LOG 1005
