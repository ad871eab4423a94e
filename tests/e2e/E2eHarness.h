// The end-to-end harness of the uploader's runs: the shared end-to-end
// fixture, with uploads started on an uploader directly and a signed-in
// user.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/dom/HtmlDocument.h"
#include "tests/support/EndToEndTest.h"

class E2eTest : public EndToEndTest {
 protected:
  // uploadFiles with no resize, public, no tags, no size bar option.
  nsresult UploadFiles(nsIFileUploader* aUploader, const std::vector<std::wstring>& aPaths);
  // Signs the user in: the service sets its cookie on a visit of the
  // image-list page with a login, kept by the host's cookie manager.
  void SignIn(const std::string& aUser);
};
