// The fixture of the Upload command tests: the real DLL in the reference
// host, the toolbar service got by contract ID as the toolbar's scripts get
// it, the stand-in service as the proxy of every request, the scripts
// stand-in answering the module's windows, real image files, and a driver
// that works the Open dialog from a thread of its own while the command's
// modal loop runs.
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

// The Open dialog's caption: string 118 of the module.
extern const wchar_t kUploadDialogCaption[];

// Ids of the resize panel's controls and of the Open dialog's.
constexpr int kResizeBoxId = 201;
constexpr int kSizeListId = 202;
constexpr int kSizeBarBoxId = 249;
constexpr int kFormatLabelId = 209;
constexpr int kFileNameId = 0x047c;  // cmb13
constexpr int kFileTypeComboId = 0x0470;  // cmb1
constexpr int kFileTypeLabelId = 0x0441;  // stc2

// What the panel shows, read from the driver thread.
struct PanelState {
  bool found = false;
  bool resizeChecked = false;
  bool sizeListEnabled = false;
  int selected = -2;
  std::string selectedText;
  int itemCount = 0;
  bool sizeBarChecked = false;
  // The Open dialog's file-type combo: its items.
  std::vector<std::string> fileTypes;
};

// The panel window of an Open dialog (the child dialog holding the size
// list); null when there is none.
HWND FindPanel(HWND aDialog);
PanelState ReadPanel(HWND aDialog);
// A click on a panel control as a user's click sends it (BM_CLICK).
void ClickPanelControl(HWND aDialog, int aId);
// Selects entry aIndex of the size list, with the notification a user's
// choice sends.
void SelectSize(HWND aDialog, int aIndex);
// Browses the dialog into aFolder, then chooses aNames there as a user
// types them into the name box ("a" "b" ... for several) and presses Open.
// False when the dialog did not reach the folder.
bool ChooseFiles(HWND aDialog, const std::wstring& aFolder, const std::vector<std::wstring>& aNames);

class OpenCommandTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ComPtr<nsIToolbarService> Toolbar();
  // A small real PNG image in the test folder.
  std::wstring MakeImage(const std::wstring& aName);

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

  StandInService mService;
  TestHost mHost;
  ToolbarScripts mScripts;
  TempFolder mFiles;
  size_t mBaseQuitObservers = 0;
};

// Narrow copy of ASCII-only text, for assertion messages.
std::string Narrow(const std::wstring& aText);
// Occurrences of aPart in aText.
size_t Count(const std::string& aText, const std::string& aPart);
