#include "commands/OpenFileDialog.h"

#include <commdlg.h>

#include <cstring>

#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "resources/commands_ids.h"

namespace {

// The size that includes the three trailing reserved fields.
static_assert(sizeof(OPENFILENAMEA) == 88, "OPENFILENAMEA of the Windows 2000 layout");

constexpr DWORD kOpenFlags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_FILEMUSTEXIST |
                             OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                             OFN_HIDEREADONLY;
static_assert(kOpenFlags == 0x00881264, "flags of the Open dialog");

const char kBuiltInFilter[] = "Images\0*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.tif;*.tiff;*.swf\0";
const char kDefaultTitle[] = "Upload files";

// The hook of the panel window: hands the panel's messages to the panel
// object kept in the window's user data. Always 0, so the dialog handles
// every message as well.
UINT_PTR CALLBACK PanelHook(HWND aPanel, UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  try {
    if (aMessage == WM_INITDIALOG) {
      const auto* request = reinterpret_cast<const OPENFILENAMEA*>(aLParam);
      auto* panel = request ? reinterpret_cast<CFileDialogPanel*>(request->lCustData) : nullptr;
      SetWindowLongPtrA(aPanel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(panel));
      if (panel) panel->OnPanelInit(aPanel);
      return 0;
    }
    // Messages before WM_INITDIALOG (and after WM_DESTROY) find no panel.
    auto* panel = reinterpret_cast<CFileDialogPanel*>(GetWindowLongPtrA(aPanel, GWLP_USERDATA));
    if (!panel) return 0;
    switch (aMessage) {
      case WM_SIZE:
        panel->OnPanelSize();
        break;
      case WM_DESTROY:
        SetWindowLongPtrA(aPanel, GWLP_USERDATA, 0);
        panel->OnPanelDestroy();
        break;
      case WM_COMMAND:
        panel->OnPanelCommand(HIWORD(aWParam), aWParam, aLParam);
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing may leave a dialog procedure; the dialog goes on.
  }
  return 0;
}

}  // namespace

std::string OpenDialogFilter(UINT aFilterId) {
  std::string filter = LoadModuleStringA(aFilterId);
  if (filter.empty()) return std::string(kBuiltInFilter, sizeof kBuiltInFilter);
  for (size_t at = MbFind(filter, '|'); at != std::string::npos; at = MbFind(filter, '|', at + 1))
    filter[at] = '\0';
  // Ended by two zero bytes even when the string lacks its closing "||".
  while (filter.size() < 2 || filter.compare(filter.size() - 2, 2, std::string(2, '\0')) != 0)
    filter.push_back('\0');
  return filter;
}

BOOL ShowOpenFileDialog(CFileDialogPanel& aPanel, UINT aTemplateId, UINT aTitleId, HWND aOwner) {
  const std::string filter = OpenDialogFilter(IDS_OPEN_FILTER);
  std::string title = LoadModuleStringA(aTitleId);
  if (title.empty()) title = kDefaultTitle;

  std::memset(aPanel.fileBuffer(), 0, kFileBufferSize);
  aPanel.setFileOffset(0);
  OPENFILENAMEA request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = aOwner;
  request.hInstance = ModuleInstance();
  request.lpstrFilter = filter.c_str();
  request.lpstrFile = aPanel.fileBuffer();
  request.nMaxFile = kFileBufferSize;
  request.lpstrTitle = title.c_str();
  request.Flags = kOpenFlags;
  request.lCustData = reinterpret_cast<LPARAM>(&aPanel);
  request.lpfnHook = PanelHook;
  request.lpTemplateName = MAKEINTRESOURCEA(aTemplateId);
  const BOOL chosen = GetOpenFileNameA(&request);
  aPanel.setFileOffset(request.nFileOffset);
  return chosen;
}

std::vector<std::string> ReadChosenFiles(const CFileDialogPanel& aPanel) {
  const char* buffer = aPanel.fileBuffer();
  const char* const end = buffer + kFileBufferSize;
  // The entries: each ended by a zero byte, the list by an empty entry.
  auto entryEnd = [end](const char* aAt) {
    const void* zero = std::memchr(aAt, '\0', static_cast<size_t>(end - aAt));
    return zero ? static_cast<const char*>(zero) : end;
  };
  std::vector<std::string> entries;
  for (const char* at = buffer; at < end && *at;) {
    const char* stop = entryEnd(at);
    entries.emplace_back(at, stop);
    at = stop + 1;
  }
  if (entries.size() <= 1) return entries;

  // A folder and names: the names begin at the dialog's offset (right after
  // the folder when the offset does not point past it).
  const std::string& folder = entries[0];
  size_t offset = aPanel.fileOffset();
  if (offset <= folder.size() || offset >= kFileBufferSize) offset = folder.size() + 1;
  // A root folder ("C:\") already ends with its separator.
  const bool hasSeparator =
      !folder.empty() && MbFindLast(folder, '\\') == folder.size() - 1;
  const std::string prefix = hasSeparator ? folder : folder + "\\";
  std::vector<std::string> paths;
  for (const char* at = buffer + offset; at < end && *at;) {
    const char* stop = entryEnd(at);
    paths.push_back(prefix + std::string(at, stop));
    at = stop + 1;
  }
  return paths;
}
