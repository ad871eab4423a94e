// Resource identifiers of the tests' own popup template (PopupTestDialog.rc),
// kept clear of the module's.
#pragma once

#define IDD_TEST_POPUP 9100
#define IDC_TEST_POPUP_TEXT 9101

// The popup's line of text, by which the tests find it.
#define TEST_POPUP_TEXT "A layered popup: drag it by its background."
