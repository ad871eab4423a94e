#include "uploader/TransloadStrategy.h"

#include <windows.h>

#include "base/ModuleResources.h"
#include "commands/CaptureName.h"
#include "commands/FileUrls.h"
#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "resources/resource.h"

CTransloadStrategy::CTransloadStrategy(CUploadOwner* aOwner) : CFileUploadStrategy(aOwner) {
  std::wstring url = LoadModuleStringW(IDS_TRANSLOAD_URL);
  // With an empty resource mTransloadUrl stays unset, and GetEndpointUrl returns an empty string
  // for web items.
  if (!url.empty()) mTransloadUrl = std::move(url);
}

CTransloadStrategy::~CTransloadStrategy() = default;

std::wstring CTransloadStrategy::GetEndpointUrl() {
  if (IsFileUrl(GetCurrentItem())) return CFileUploadStrategy::GetEndpointUrl();
  return mTransloadUrl ? *mTransloadUrl : std::wstring();
}

nsresult CTransloadStrategy::SetItems(const VARIANT& aItems) {
  return CUploadStrategy::SetItems(aItems);
}

nsresult CTransloadStrategy::FillForm(CMultipartForm& aForm) {
  try {
    if (NS_FAILED(CUploadStrategy::FillForm(aForm))) return NS_ERROR_FAILURE;
  } catch (...) {
    // An exception from the common fields becomes a failure code here, before any item field is
    // added.
    return NS_ERROR_FAILURE;
  }
  if (mRemoveSizeBar) aForm.AddField("rembar", "1");
  const std::string& item = GetCurrentItem();
  if (!IsFileUrl(item)) {
    aForm.AddField("url", item);
    return 0;
  }
  return AddFilePart(FileUrlToPath(item), aForm);
}

int CTransloadStrategy::ValidateItem(const std::string&) { return 0; }

void CTransloadStrategy::OnItemUploaded() {
  // The parent's step runs first, while the capture still exists on disk.
  CFileUploadStrategy::OnItemUploaded();
  DeleteTempCapture();
}

void CTransloadStrategy::OnItemSkipped() { DeleteTempCapture(); }

int CTransloadStrategy::AskRetry() {
  return ShowUploadError(IDS_CANNOT_TRANSLOAD_URL, GetCurrentItem(), MB_YESNOCANCEL | MB_ICONERROR,
                         IDS_TRANSLOAD_ERROR);
}

void CTransloadStrategy::DeleteTempCapture() {
  const std::string& item = GetCurrentItem();
  if (!IsFileUrl(item)) return;
  const std::string path = FileUrlToPath(item);
  if (IsCaptureFile(path)) DeleteFileA(path.c_str());  // a failure to delete is ignored
}

bool CTransloadStrategy::IsTempCapture(const std::string& aText) {
  return IsCaptureFile(IsFileUrl(aText) ? FileUrlToPath(aText) : aText);
}
