/*
 * Sends each item by the route its address calls for: a file URL goes to the parent's endpoint as
 * a file part, any other address to the transload endpoint as a "url" field. GetEndpointUrl and
 * FillForm both test the current item with IsFileUrl and must agree, or a form would reach the
 * wrong endpoint. After an upload or a skip, DeleteTempCapture removes the item's file if
 * TempFolderPath places it inside the temporary folder.
 */
#include "uploader/TransloadStrategy.h"

#include <windows.h>

#include "base/ModuleResources.h"
#include "commands/FileUrls.h"
#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "resources/resource.h"

namespace {

constexpr char kFileUrlPrefix[] = "file:///";

// The absolute form of aPath with "." and ".." resolved; empty when Windows
// cannot make one.
std::string FullPath(const std::string& aPath) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(aPath.c_str(), MAX_PATH, full, nullptr);
  // On success the length excludes the terminating null; when the buffer is too small it is the
  // size required, so a value of MAX_PATH or more means that full holds no usable path.
  if (length == 0 || length >= MAX_PATH) return std::string();
  return std::string(full, length);
}

// Whether a segment of a backslash-separated path is "..".
bool HasParentSegment(const std::string& aPath) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = MbFind(aPath, '\\', start);
    // With no further backslash the length is npos and substr takes the rest, so the last segment
    // is tested too.
    const std::string segment = aPath.substr(start, end == std::string::npos ? end : end - start);
    if (segment == "..") return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// The normalised path of aText when it lies inside the temporary folder,
// else nothing.
std::optional<std::string> TempFolderPath(const std::string& aText) {
  char temp[MAX_PATH + 1];
  const DWORD tempLength = GetTempPathA(MAX_PATH + 1, temp);
  if (tempLength == 0 || tempLength > MAX_PATH) return std::nullopt;
  std::string folder = FullPath(std::string(temp, tempLength));
  if (folder.empty()) return std::nullopt;
  // The closing backslash keeps a sibling from matching: "C:\Temp\" is no prefix of
  // "C:\Temporary\a.png".
  if (folder.back() != '\\') folder += '\\';

  std::string path = aText;
  if (StartsWithNoCase(path, kFileUrlPrefix)) path.erase(0, sizeof(kFileUrlPrefix) - 1);
  // Made absolute before the comparison, so "C:\Temp\..\a.png" is compared as "C:\a.png" and falls
  // outside "C:\Temp\".
  path = FullPath(path);
  // The size test turns away the folder itself and the empty result of a failed FullPath.
  if (path.size() <= folder.size() || HasParentSegment(path)) return std::nullopt;
  if (!StartsWithNoCase(path, folder.c_str())) return std::nullopt;
  return path;
}

}  // namespace

CTransloadStrategy::CTransloadStrategy(CUploadOwner* aOwner) : CFileUploadStrategy(aOwner) {
  std::wstring url = LoadModuleStringW(IDS_TRANSLOAD_URL);
  // With an empty resource mTransloadUrl stays unset, and GetEndpointUrl returns an empty string
  // for web items.
  if (!url.empty()) mTransloadUrl = std::move(url);
}

CTransloadStrategy::~CTransloadStrategy() = default;

std::wstring CTransloadStrategy::GetEndpointUrl() {
  if (IsFileUrl(GetCurrentItem())) return CFileUploadStrategy::GetEndpointUrl();
  return mTransloadUrl ? *mTransloadUrl : std::wstring();
}

nsresult CTransloadStrategy::SetItems(const VARIANT& aItems) {
  return CUploadStrategy::SetItems(aItems);
}

nsresult CTransloadStrategy::FillForm(CMultipartForm& aForm) {
  try {
    if (NS_FAILED(CUploadStrategy::FillForm(aForm))) return NS_ERROR_FAILURE;
  } catch (...) {
    // An exception from the common fields becomes a failure code here, before any item field is
    // added.
    return NS_ERROR_FAILURE;
  }
  if (mRemoveSizeBar) aForm.AddField("rembar", "1");
  const std::string& item = GetCurrentItem();
  if (!IsFileUrl(item)) {
    aForm.AddField("url", item);
    return 0;
  }
  return AddFilePart(FileUrlToPath(item), aForm);
}

int CTransloadStrategy::ValidateItem(const std::string&) { return 0; }

void CTransloadStrategy::OnItemUploaded() {
  // The parent's step runs first, while the capture still exists on disk.
  CFileUploadStrategy::OnItemUploaded();
  DeleteTempCapture();
}

void CTransloadStrategy::OnItemSkipped() { DeleteTempCapture(); }

int CTransloadStrategy::AskRetry() {
  return ShowUploadError(IDS_CANNOT_TRANSLOAD_URL, GetCurrentItem(), MB_YESNOCANCEL | MB_ICONERROR,
                         IDS_TRANSLOAD_ERROR);
}

void CTransloadStrategy::DeleteTempCapture() {
  const std::string& item = GetCurrentItem();
  if (!IsFileUrl(item)) return;
  const std::optional<std::string> path = TempFolderPath(FileUrlToPath(item));
  if (!path) return;
  // Only a plain file: never a folder, nor a link to somewhere else.
  const DWORD attributes = GetFileAttributesA(path->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return;
  // Deletes the normalised path that was checked, not the item's own text.
  DeleteFileA(path->c_str());
}

bool CTransloadStrategy::IsInTempFolder(const std::string& aText) {
  return TempFolderPath(aText).has_value();
}
