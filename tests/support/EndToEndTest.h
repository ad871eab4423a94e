// The base of the end-to-end tests: the real DLL in the reference host, the
// stand-in service as the proxy of every request, the scripts stand-in
// answering the module's windows, and real image files in a folder of the
// test's own. Beside it, the small pieces those tests share: text helpers;
// with it, the toolbar's history in the registry, the toolbar's preferences
// and the VARIANTs of the uploader's calls.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/cli/ToolbarScripts.h"
#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"
#include "tests/support/RegistryHistory.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestVariants.h"
#include "tests/support/ToolbarPrefs.h"

// The progress window's caption (its registered sign is code page 1252's 0xAE).
extern const wchar_t kProgressCaption[];
extern const wchar_t kUploadErrorCaption[];

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs after the registry has been cleared, before the host starts.
  virtual void BeforeStart() {}

  // The toolbar service and a fresh uploader, got by contract ID as the
  // toolbar's scripts get them.
  ComPtr<nsIToolbarService> Toolbar();
  ComPtr<nsIFileUploader> NewUploader();
  // A small real PNG image in the test folder.
  std::wstring MakeImage(const std::wstring& aName);

  // Uploaders running now (each holds a quit registration during its run).
  size_t RunningUploaders() const;
  // Pumps the message loop until no uploader of this test runs any more;
  // when some still run after aTimeoutMs, a failure that says how many and
  // which dialogs were shown.
  ::testing::AssertionResult WaitForRunsToEnd(DWORD aTimeoutMs = 15000);
  // Pumps the message loop for aMs.
  static void Pump(DWORD aMs);

  // The service's log lines of uploads (POST of the main host's "/").
  std::vector<std::string> UploadLog() const;
  // The value of field aName in a log line, or nothing.
  static std::optional<std::string> LogField(const std::string& aLine, const std::string& aName);
  // The sent file name of a log line (its "file:fileupload=" part).
  static std::string LogFileName(const std::string& aLine);

  // Tells the toolbar service that the user preferences are being read.
  static void AnnounceUserPrefs();

  StandInService mService;
  TestHost mHost;
  ToolbarScripts mScripts;
  TempFolder mFiles;
  // Quit registrations of the host and the toolbar before any run.
  size_t mBaseQuitObservers = 0;
};

// Writes aSize bytes to aPath, replacing what is there; false on failure.
bool WriteFileBytes(const std::wstring& aPath, const void* aData, DWORD aSize);
// Writes an 8 x 8 RGB PNG to aPath.
bool WritePngImage(const std::wstring& aPath);

// Narrow copy of ASCII-only text, for assertion messages.
std::string Narrow(const std::wstring& aText);
// Occurrences of aPart in aText.
size_t Count(const std::string& aText, const std::string& aPart);
