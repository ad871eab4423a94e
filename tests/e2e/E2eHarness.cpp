/*
 * Starts uploads with every option at its plain setting, and signs a user in by loading a page in
 * a window of its own.
 */
#include "tests/e2e/E2eHarness.h"

#include "host/runtime/dom/WebNavigation.h"

nsresult E2eTest::UploadFiles(nsIFileUploader* aUploader,
                              const std::vector<std::wstring>& aPaths) {
  return aUploader->UploadFiles(TextList(aPaths).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get(),
                                Empty().Get());
}

void E2eTest::SignIn(const std::string& aUser) {
  ComPtr<WebNavigation> window(new WebNavigation());
  // aUser is widened byte by byte and not escaped, so it has to be plain ASCII.
  std::wstring url = L"http://reg.tavlora.test/v_images.php?login=" +
                     std::wstring(aUser.begin(), aUser.end());
  window->LoadURI(url.c_str(), 0, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window->WaitForLoads(5000));
}
