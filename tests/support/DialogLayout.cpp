/*
 * Checks that a dialog's controls lie where its template puts them. ReadDialogLayout copies the
 * actual and the expected rectangles while the dialog exists, and ExpectLayoutAsTemplate compares
 * the copies without touching a window. Both need the same control list, as entries are matched by
 * index.
 */
#include "tests/support/DialogLayout.h"

#include <gtest/gtest.h>

#include "tests/support/WindowReaders.h"

RECT ControlRect(HWND aControl) {
  RECT rect = {};
  GetWindowRect(aControl, &rect);
  // The two corners are mapped as two points, from the screen to the parent's client area.
  MapWindowPoints(nullptr, GetParent(aControl), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT DialogUnitsToPixels(HWND aDialog, const DialogUnitsRect& aUnits) {
  // A template's origin and size are converted one by one, as the dialog
  // manager does.
  RECT units = {aUnits.x, aUnits.y, aUnits.cx, aUnits.cy};
  MapDialogRect(aDialog, &units);
  // Rounding makes this differ from converting the far edge: at a base width of 7 pixels, x 3 and
  // width 3 give 5 + 5 = 10, but 6 units give 11.
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

DialogLayout ReadDialogLayout(HWND aDialog, const std::vector<TemplateControl>& aControls,
                              SIZE aClientUnits) {
  DialogLayout layout;
  for (const TemplateControl& control : aControls) {
    DialogLayout::Control placed;
    if (HWND item = GetDlgItem(aDialog, control.id)) {
      placed.found = true;
      placed.className = ClassNameW(item);
      placed.text = WindowTextW(item);
      placed.actual = ControlRect(item);
      placed.style = GetWindowLongW(item, GWL_STYLE);
    }
    placed.expected = DialogUnitsToPixels(aDialog, control.units);
    // A missing control is added too, which keeps the indexes aligned.
    layout.controls.push_back(placed);
  }
  GetClientRect(aDialog, &layout.client);
  layout.expectedClient = DialogUnitsToPixels(aDialog, {0, 0, aClientUnits.cx, aClientUnits.cy});
  return layout;
}

void ExpectLayoutAsTemplate(const DialogLayout& aLayout,
                            const std::vector<TemplateControl>& aControls) {
  ASSERT_EQ(aLayout.controls.size(), aControls.size()) << "the dialog was not read";
  for (size_t i = 0; i < aControls.size(); ++i) {
    const TemplateControl& control = aControls[i];
    const DialogLayout::Control& placed = aLayout.controls[i];
    SCOPED_TRACE(control.id);
    ASSERT_TRUE(placed.found);
    EXPECT_EQ(placed.className, control.className);
    // A null text in the template leaves the control's text unchecked.
    if (control.text) {
      EXPECT_EQ(placed.text, control.text);
    }
    EXPECT_EQ(placed.actual.left, placed.expected.left);
    EXPECT_EQ(placed.actual.top, placed.expected.top);
    EXPECT_EQ(placed.actual.right, placed.expected.right);
    EXPECT_EQ(placed.actual.bottom, placed.expected.bottom);
  }
  EXPECT_EQ(aLayout.client.right, aLayout.expectedClient.right);
  EXPECT_EQ(aLayout.client.bottom, aLayout.expectedClient.bottom);
}
