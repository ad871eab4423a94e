// A dialog's layout checked against its template: each control's class,
// text and rectangle in dialog units, and the size of the client area, as a
// table of the template's controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Where a control sits in its dialog, in dialog units as the template says.
struct DialogUnitsRect {
  int x, y, cx, cy;
};
// The control's rectangle in its dialog's client area, and the one that
// aUnits gives through the dialog's own base units.
RECT ControlRect(HWND aControl);
RECT DialogUnitsToPixels(HWND aDialog, const DialogUnitsRect& aUnits);

// One control of a dialog template.
struct TemplateControl {
  int id;
  const wchar_t* className;
  const wchar_t* text;  // null: not compared
  DialogUnitsRect units;
};

// A dialog as it was laid out: the controls of a template table, in its
// order, and the client area.
struct DialogLayout {
  struct Control {
    bool found = false;
    std::wstring className;
    std::wstring text;
    RECT actual = {};
    RECT expected = {};  // the template's rectangle in this dialog's pixels
    LONG style = 0;
  };
  std::vector<Control> controls;
  RECT client = {};
  RECT expectedClient = {};
};

// Reads aDialog against aControls and a client area of aClientUnits (width
// and height). Makes no assertion, so a thread that answers a modal dialog
// can read it while the dialog is up.
DialogLayout ReadDialogLayout(HWND aDialog, const std::vector<TemplateControl>& aControls,
                              SIZE aClientUnits);

// Each control of aControls present, of its class, with its text and at its
// place, and the client area of the template's size. A missing control is
// a fatal failure: call it inside ASSERT_NO_FATAL_FAILURE.
void ExpectLayoutAsTemplate(const DialogLayout& aLayout,
                            const std::vector<TemplateControl>& aControls);
