#include "ui/InvalidFilesDialog.h"

#include <utility>

#include "base/ModuleResources.h"
#include "resources/ui_ids.h"
#include "ui/ListViewControl.h"

namespace {

// A column header from the string table, or its built-in text.
std::string ColumnHeader(UINT aId, const char* aFallback) {
  std::string text = LoadModuleStringA(aId);
  return text.empty() ? aFallback : text;
}

}  // namespace

CInvalidFilesDialog::CInvalidFilesDialog(std::vector<CRefusedFile> aFiles)
    : CDialogWindow(IDD_INVALID_FILES), mFiles(std::move(aFiles)) {}

INT_PTR CInvalidFilesDialog::OnInitDialog() {
  mList = GetItem(IDC_INVALID_FILES_LIST);
  CListViewControl list(mList);
  list.InsertColumn(0, ColumnHeader(IDS_COLUMN_FILE, "File").c_str(), kFileColumnWidth);
  list.InsertColumn(1, ColumnHeader(IDS_COLUMN_DESCRIPTION, "Description").c_str(),
                    kDescriptionColumnWidth);

  for (const CRefusedFile& file : mFiles) {
    const int row = list.InsertItem(list.GetItemCount(), file.path.c_str());
    if (row < 0) continue;
    list.SetItemText(row, 1, file.reason.c_str());
  }
  return TRUE;
}

INT_PTR CInvalidFilesDialog::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM /*aLParam*/) {
  switch (aMessage) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND:
      switch (LOWORD(aWParam)) {
        case IDOK:
        case IDCANCEL:
          EndModal(LOWORD(aWParam));
          return TRUE;
      }
      return FALSE;
    case WM_NCDESTROY:
      mList = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
