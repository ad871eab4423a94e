// Resource identifiers of the tests' own popup template (PopupTestDialog.rc),
// kept clear of the module's.
#pragma once

#define IDD_TEST_POPUP 9100
#define IDC_TEST_POPUP_TEXT 9101
