#include "host/cli/BoxAnswerer.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// Captions of the boxes that ask whether to retry.
const wchar_t* const kRetryCaptions[] = {L"Upload error", L"Create SlideShow Error"};
// The refused-files list (dialog 208) and the progress window (dialog 107)
// share the module's caption; the list has a list view, the window a bar.
const wchar_t kModuleCaption[] = L"Tavlora\u00AE - Image Hosting";

struct Search {
  std::wstring caption;
  bool wantList;  // the refused-files list rather than the progress window
  HWND found = nullptr;
};

bool HasChildOfClass(HWND aWindow, const wchar_t* aClass) {
  return FindWindowExW(aWindow, nullptr, aClass, nullptr) != nullptr;
}

BOOL CALLBACK FindOwnDialog(HWND aWindow, LPARAM aSearch) {
  Search& search = *reinterpret_cast<Search*>(aSearch);
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(aWindow)) return TRUE;
  wchar_t className[32], caption[128];
  GetClassNameW(aWindow, className, 32);
  GetWindowTextW(aWindow, caption, 128);
  if (std::wstring(className) != L"#32770" || search.caption != caption) return TRUE;
  if (search.caption == kModuleCaption &&
      HasChildOfClass(aWindow, L"SysListView32") != search.wantList)
    return TRUE;
  search.found = aWindow;
  return FALSE;
}

HWND FindOwnDialogByCaption(const std::wstring& aCaption, bool aWantList = false) {
  Search search{aCaption, aWantList};
  EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ListText(HWND aList, int aItem, int aColumn) {
  char text[MAX_PATH * 2] = "";
  LVITEMA item = {};
  item.iSubItem = aColumn;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  SendMessageA(aList, LVM_GETITEMTEXTA, aItem, reinterpret_cast<LPARAM>(&item));
  return text;
}

// One line per refused file: its name and the list's reason.
void ReportRefusedFiles(HWND aDialog) {
  HWND list = FindWindowExW(aDialog, nullptr, L"SysListView32", nullptr);
  int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    std::fprintf(stderr, "tavlora: refused %s: %s\n", ListText(list, i, 0).c_str(),
                 ListText(list, i, 1).c_str());
}

void Press(HWND aDialog, int aId) {
  PostMessageW(aDialog, WM_COMMAND, MAKEWPARAM(aId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(aDialog, aId)));
}

}  // namespace

HWND FindProgressWindow() { return FindOwnDialogByCaption(kModuleCaption, false); }

std::string ProgressText(HWND aWindow) {
  // The status text is the dialog's first static control.
  HWND text = FindWindowExA(aWindow, nullptr, "Static", nullptr);
  char buffer[256] = "";
  if (text) GetWindowTextA(text, buffer, sizeof(buffer));
  return buffer;
}

BoxAnswerer::BoxAnswerer(int aRetryButton)
    : mRetryButton(aRetryButton), mThread([this] { Run(); }) {}

BoxAnswerer::~BoxAnswerer() {
  mStop = true;
  mThread.join();
}

void BoxAnswerer::Run() {
  while (!mStop) {
    for (const wchar_t* caption : kRetryCaptions) {
      if (HWND box = FindOwnDialogByCaption(caption)) {
        // Create SlideShow Error has only Yes and No.
        int button = mRetryButton;
        if (!GetDlgItem(box, button)) button = IDNO;
        Press(box, button);
        ++mAnswered;
        Sleep(300);  // the box needs a moment to close
      }
    }
    if (HWND list = FindOwnDialogByCaption(kModuleCaption, true)) {
      ReportRefusedFiles(list);
      Press(list, IDOK);  // Continue with the files that can be uploaded
      ++mAnswered;
      Sleep(300);
    }
    Sleep(100);
  }
}
