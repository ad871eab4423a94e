// The fixture of the page insertion command tests: the real DLL in the
// reference host, the toolbar service got by contract ID as the toolbar's
// scripts get it, the stand-in service as the proxy of every request, the
// scripts stand-in answering the module's windows, and real image files.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/runtime/ToolbarScripts.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"

class PageCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs after the registry has been cleared, before the host starts.
  virtual void BeforeStart() {}

  ComPtr<nsIToolbarService> Toolbar();
  // A small real PNG image in the test folder.
  std::wstring MakeImage(const std::wstring& aName);
  // A file of no bytes in the test folder (a drop whose writer is not done).
  std::wstring MakeEmptyFile(const std::wstring& aName);
  // Writes the PNG into an existing file.
  static void FillWithImage(const std::wstring& aPath);

  // Uploaders running now (each holds a quit registration during its run).
  size_t RunningUploaders() const;
  // Pumps the message loop until no uploader of this test runs any more.
  bool WaitForRunsToEnd(DWORD aTimeoutMs = 15000);
  // Pumps the message loop for aMs.
  static void Pump(DWORD aMs);

  // The service's log lines of uploads (POST of the main host's "/").
  std::vector<std::string> UploadLog() const;
  // The value of field aName in a log line, or nothing.
  static std::optional<std::string> LogField(const std::string& aLine, const std::string& aName);
  // The sent file name of a log line (its "file:fileupload=" part).
  static std::string LogFileName(const std::string& aLine);

  // Sets a preference of "extensions.tavloratoolbar.".
  static void SetIntPref(const char* aName, PRInt32 aValue);
  static void SetCharPref(const char* aName, const char* aValue);
  // Tells the toolbar service that the user preferences are being read.
  static void AnnounceUserPrefs();

  StandInService mService;
  TestHost mHost;
  ToolbarScripts mScripts;
  TempFolder mFiles;
  size_t mBaseQuitObservers = 0;
};

// Entries of the history in the registry (values "history(n).image_link").
size_t RegistryHistoryEntries();
// Writes the four values of history entry aIndex.
void WriteRegistryHistoryEntry(unsigned aIndex, const std::wstring& aName,
                               const std::wstring& aImageLink, const std::wstring& aThumbLink,
                               const std::wstring& aAdLink);
// Narrow copy of ASCII-only text, for assertion messages.
std::string Narrow(const std::wstring& aText);
