// Feeds each uploaded image to the upload history, and tells the toolbar's
// scripts with "Tavlora_AddPaste" once the run's images are in.
#pragma once

#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "shell/PageTaskBase.h"

class CHistoryTask final : public CPageTaskBase {
 public:
  // Keeps aObject's nsIUploadHistorySink face (none when it has none).
  explicit CHistoryTask(nsISupports* aObject);

  void AddItem(const CImageInfo& aItem) override;
  void SetResults(const std::vector<CImageInfo>& aResults) override;
  void OpenPage(const wchar_t*) override {}
  void OpenPageWithForm(const wchar_t*, CFormSource&) override {}

 private:
  ComPtr<nsIUploadHistorySink> mHistorySink;
};
