#include "tests/commands_open/OpenDialogFixture.h"

#include <commdlg.h>

#include <sstream>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "platform/Services.h"

const wchar_t kUploadDialogCaption[] = L"Tavlora\u00AE - Image Hosting";

namespace {

// An 8 x 8 RGB PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b,
    0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x6a, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x15, 0x8c,
    0x41, 0x11, 0x00, 0x41, 0x0c, 0xc2, 0xaa, 0xa4, 0x4a, 0x50, 0x12, 0x25, 0x55, 0x82, 0x12,
    0x94, 0xa0, 0xe8, 0xf6, 0x78, 0x92, 0x4c, 0x66, 0x98, 0x65, 0xc4, 0xc0, 0x1c, 0x63, 0x26,
    0x4c, 0x99, 0x19, 0x76, 0x59, 0xb1, 0xb0, 0xc7, 0x9a, 0x0d, 0x5b, 0xf6, 0x01, 0x2d, 0x12,
    0x02, 0x1d, 0x32, 0x0a, 0x2a, 0x7a, 0xe0, 0x97, 0xdf, 0xfd, 0x76, 0x60, 0x08, 0xf4, 0x75,
    0x87, 0x5b, 0x4e, 0xff, 0x79, 0xc7, 0x99, 0x0b, 0x57, 0xee, 0x01, 0x2f, 0xd6, 0xaf, 0xfa,
    0xb0, 0x71, 0x70, 0xf1, 0x03, 0x59, 0xa2, 0x3f, 0x90, 0x23, 0x26, 0x21, 0x25, 0x0f, 0x74,
    0xa9, 0xfe, 0x6c, 0x8f, 0x9a, 0x86, 0x96, 0x7e, 0xff, 0xb0, 0x4b, 0x01, 0xa0, 0x70, 0x94,
    0xeb, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

BOOL CALLBACK FindPanelChild(HWND aChild, LPARAM aFound) {
  char name[16] = {};
  GetClassNameA(aChild, name, sizeof name);
  if (lstrcmpA(name, "#32770") == 0 && GetDlgItem(aChild, kSizeListId)) {
    *reinterpret_cast<HWND*>(aFound) = aChild;
    return FALSE;
  }
  return TRUE;
}

std::string ComboItemText(HWND aCombo, int aIndex) {
  const LRESULT length = SendMessageA(aCombo, CB_GETLBTEXTLEN, aIndex, 0);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(aCombo, CB_GETLBTEXT, aIndex, reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool Checked(HWND aPanel, int aId) {
  return SendDlgItemMessageA(aPanel, aId, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The dialog was made by GetOpenFileNameA: its folder comes back as ANSI text.
std::wstring FolderOf(HWND aDialog) {
  char path[MAX_PATH] = {};
  SendMessageA(aDialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  return wide;
}

void SetFileName(HWND aDialog, const std::wstring& aText) {
  SendDlgItemMessageW(aDialog, kFileNameId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(aText.c_str()));
}

void PostOpen(HWND aDialog) {
  PostMessageW(aDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(aDialog, IDOK)));
}

}  // namespace

HWND FindPanel(HWND aDialog) {
  HWND panel = nullptr;
  EnumChildWindows(aDialog, FindPanelChild, reinterpret_cast<LPARAM>(&panel));
  return panel;
}

PanelState ReadPanel(HWND aDialog) {
  PanelState state;
  HWND panel = FindPanel(aDialog);
  if (!panel) return state;
  state.found = true;
  state.resizeChecked = Checked(panel, kResizeBoxId);
  state.sizeBarChecked = Checked(panel, kSizeBarBoxId);
  HWND sizes = GetDlgItem(panel, kSizeListId);
  state.sizeListEnabled = IsWindowEnabled(sizes) != FALSE;
  state.itemCount = static_cast<int>(SendMessageA(sizes, CB_GETCOUNT, 0, 0));
  state.selected = static_cast<int>(SendMessageA(sizes, CB_GETCURSEL, 0, 0));
  if (state.selected >= 0) state.selectedText = ComboItemText(sizes, state.selected);
  HWND types = GetDlgItem(aDialog, kFileTypeComboId);
  const int typeCount = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < typeCount; ++i) state.fileTypes.push_back(ComboItemText(types, i));
  return state;
}

void ClickPanelControl(HWND aDialog, int aId) {
  if (HWND panel = FindPanel(aDialog)) SendDlgItemMessageA(panel, aId, BM_CLICK, 0, 0);
}

void SelectSize(HWND aDialog, int aIndex) {
  HWND panel = FindPanel(aDialog);
  if (!panel) return;
  HWND sizes = GetDlgItem(panel, kSizeListId);
  SendMessageA(sizes, CB_SETCURSEL, aIndex, 0);
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kSizeListId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(sizes));
}

bool ChooseFiles(HWND aDialog, const std::wstring& aFolder, const std::vector<std::wstring>& aNames) {
  if (lstrcmpiW(FolderOf(aDialog).c_str(), aFolder.c_str()) != 0) {
    SetFileName(aDialog, aFolder);
    PostOpen(aDialog);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (lstrcmpiW(FolderOf(aDialog).c_str(), aFolder.c_str()) != 0) {
      if (GetTickCount64() > deadline) return false;
      Sleep(20);
    }
  }
  std::wstring names;
  if (aNames.size() == 1) {
    names = aNames[0];
  } else {
    for (const std::wstring& name : aNames) names += (names.empty() ? L"\"" : L" \"") + name + L"\"";
  }
  SetFileName(aDialog, names);
  PostOpen(aDialog);
  return true;
}

void OpenCommandTest::SetUp() {
  ClearToolbarRegistry();
  ASSERT_TRUE(mService.Start()) << mService.error();
  ASSERT_EQ(NS_OK, mHost.Start());
  mService.UseAsProxy();
  ASSERT_EQ(NS_OK, mScripts.Install());
  mBaseQuitObservers = Host::observers()->CountObservers("quit-application-granted");
}

void OpenCommandTest::TearDown() {
  mScripts.Uninstall();
  mHost.Quit();
  ClearToolbarRegistry();
}

ComPtr<nsIToolbarService> OpenCommandTest::Toolbar() {
  ComPtr<nsIToolbarService> toolbar;
  EXPECT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", toolbar));
  return toolbar;
}

std::wstring OpenCommandTest::MakeImage(const std::wstring& aName) {
  const std::wstring path = mFiles.File(aName);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, file) << Narrow(path);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, kPng, sizeof kPng, &written, nullptr)) << Narrow(path);
  CloseHandle(file);
  return path;
}

size_t OpenCommandTest::RunningUploaders() const {
  return Host::observers()->CountObservers("quit-application-granted") - mBaseQuitObservers;
}

bool OpenCommandTest::WaitForRunsToEnd(DWORD aTimeoutMs) {
  return MessageLoop::RunUntil([this] { return RunningUploaders() == 0; }, aTimeoutMs);
}

void OpenCommandTest::Pump(DWORD aMs) {
  MessageLoop::RunUntil([] { return false; }, aMs);
}

std::vector<std::string> OpenCommandTest::UploadLog() const {
  std::vector<std::string> uploads;
  for (const std::string& line : mService.LogLines())
    if (line.rfind("POST http://tavlora.test/ ", 0) == 0 ||
        line.rfind("POST http://tavlora.test:80/ ", 0) == 0)
      uploads.push_back(line);
  return uploads;
}

std::optional<std::string> OpenCommandTest::LogField(const std::string& aLine,
                                                     const std::string& aName) {
  std::istringstream parts(aLine);
  const std::string prefix = "field:" + aName + "=";
  for (std::string part; parts >> part;)
    if (part.rfind(prefix, 0) == 0) return part.substr(prefix.size());
  return std::nullopt;
}

std::string OpenCommandTest::LogFileName(const std::string& aLine) {
  std::istringstream parts(aLine);
  const std::string prefix = "file:fileupload=";
  for (std::string part; parts >> part;)
    if (part.rfind(prefix, 0) == 0)
      return part.substr(prefix.size(), part.find(';') - prefix.size());
  return std::string();
}

std::string Narrow(const std::wstring& aText) {
  std::string text;
  for (wchar_t c : aText) text += c < 0x80 ? static_cast<char>(c) : '?';
  return text;
}

size_t Count(const std::string& aText, const std::string& aPart) {
  size_t count = 0;
  for (size_t at = 0; (at = aText.find(aPart, at)) != std::string::npos; at += aPart.size())
    ++count;
  return count;
}
