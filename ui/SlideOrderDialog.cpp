/*
 * Shows a modal list whose rows stand for the caller's paths and writes their final order back on
 * IDOK. Opening attaches the list view helper and then fills the rows; both ways out detach it
 * before the dialog ends.
 */
#include "ui/SlideOrderDialog.h"

#include <utility>

#include "resources/ui_ids.h"
#include "ui/ThumbnailRows.h"

CSlideOrderDialog::CSlideOrderDialog(std::vector<std::string>& aPaths, PicturePathOf aPathOf)
    : CDialogWindow(IDD_SLIDE_ORDER), mPaths(aPaths), mPathOf(std::move(aPathOf)) {}

INT_PTR CSlideOrderDialog::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  switch (aMessage) {
    case WM_INITDIALOG:
      mListView.Attach(GetItem(IDC_SLIDE_LIST));
      FillSlideOrderList(GetItem(IDC_SLIDE_LIST), mPaths, mPathOf, IDS_SLIDE_ORDER_COLUMN, true);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(aWParam)) {
        case IDOK:
          ApplyListOrder(GetItem(IDC_SLIDE_LIST), mPaths);
          mListView.Detach();
          EndModal(IDOK);
          return TRUE;
        case IDCANCEL:
          mListView.Detach();
          EndModal(IDCANCEL);
          return TRUE;
      }
      break;
  }
  // Commands other than OK and Cancel leave the inner switch and end up here too.
  return mListView.OnDialogMessage(aMessage, aWParam, aLParam);
}
