// The end-to-end harness: the real DLL in the reference host, the stand-in
// service as the proxy of every request, the scripts stand-in answering the
// module's windows, and real image files.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/ToolbarScripts.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"

// The progress window's caption (its registered sign is code page 1252's 0xAE).
extern const wchar_t kProgressCaption[];
extern const wchar_t kUploadErrorCaption[];

// A VT_ARRAY | VT_BSTR VARIANT of aItems; the caller clears it.
VARIANT BstrArray(const std::vector<std::wstring>& aItems);
VARIANT EmptyVariant();
VARIANT BoolVariant(bool aValue);

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh uploader, made by contract ID as the toolbar's scripts make it.
  ComPtr<nsIFileUploader> NewUploader();
  ComPtr<nsIToolbarService> Toolbar();
  // A small real PNG image of aSide pixels in the test folder.
  std::wstring MakeImage(const std::wstring& aName, int aSide = 8);
  // uploadFiles with no resize, public, no tags, no size bar option.
  nsresult UploadFiles(nsIFileUploader* aUploader, const std::vector<std::wstring>& aPaths);

  // Pumps the message loop until the run's quit registration is gone (the
  // run finished) or aTimeoutMs passes.
  bool WaitForRunEnd(DWORD aTimeoutMs = 15000);
  // Pumps the message loop for aMs.
  static void Pump(DWORD aMs);
  // Signs the user in: the service sets its cookie on a visit of the
  // image-list page with a login, kept by the host's cookie manager.
  void SignIn(const std::string& aUser);
  // The service's log lines of uploads (POST of the main host's "/").
  std::vector<std::string> UploadLog() const;

  size_t QuitObservers() const;

  StandInService mService;
  TestHost mHost;
  ToolbarScripts mScripts;
  TempFolder mFiles;
  size_t mBaseQuitObservers = 0;
};
