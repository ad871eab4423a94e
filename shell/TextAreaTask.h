// Pastes each uploaded image's link into a text area of the page, and gives
// it the focus at the end of the run.
#pragma once

#include "platform/ComPtr.h"
#include "shell/PageTaskBase.h"

class CTextAreaTask final : public CPageTaskBase {
 public:
  // Keeps an owned reference to the page element.
  explicit CTextAreaTask(nsISupports* aElement);

  void AddItem(const CImageInfo& aItem) override;
  void SetResults(const std::vector<CImageInfo>& aResults) override;
  void OpenPage(const wchar_t*) override {}
  void OpenPageWithForm(const wchar_t*, CFormSource&) override {}

 private:
  ComPtr<nsISupports> mTarget;
};
