// The file upload strategy: construction, options, the check of the files
// before the run, the form of one file, and the end of the run.
#include "uploader/FileUploadStrategy.h"

#include "base/ModuleResources.h"
#include "commands/FileValidator.h"
#include "commands/InvalidFilesCheck.h"
#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "formats/MimeTypes.h"
#include "formats/MultipartForm.h"
#include "formats/UploadAnswer.h"
#include "resources/resource.h"
#include "resources/uploader_ids.h"
#include "shell/ToolbarSettings.h"
#include "ui/InvalidFilesDialog.h"
#include "uploader/UploadOwner.h"

namespace {

constexpr wchar_t kRemoveSizeBarOption[] = L"remove_size_bar";

// String table entry aId, or nothing when the table lacks it.
std::optional<std::wstring> LoadOptionalString(UINT aId) {
  // An empty string counts as missing, as the loader's result is only tested for being empty.
  std::wstring text = LoadModuleStringW(aId);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

// The saved preference is only the starting value of mRemoveSizeBar; SetOption can replace it.
CFileUploadStrategy::CFileUploadStrategy(CUploadOwner* aOwner)
    : CUploadStrategy(aOwner),
      mRemoveSizeBar(CToolbarSettings::PreferencesOnly().readSizeOnThumb()),
      mUploadUrl(LoadOptionalString(IDS_UPLOAD_URL)) {}

CFileUploadStrategy::~CFileUploadStrategy() = default;

int CFileUploadStrategy::IsItemRejected(const std::string& aItem) {
  return ValidateItem(aItem) != 0 ? 1 : 0;
}

std::wstring CFileUploadStrategy::GetEndpointUrl() {
  return mUploadUrl ? *mUploadUrl : std::wstring();
}

nsresult CFileUploadStrategy::OnAllItemsDone() {
  // With nothing uploaded, no results are handed over and no page opens.
  if (mUploadedCount == 0) return 0;
  mPostTask->SetResults(mResults);
  const bool loggedIn = mOwner && mOwner->IsLoggedIn();
  // Several results go to a page that receives their short links as a form when the user is not
  // logged in, and to the images page otherwise. A missing owner counts as not logged in. A single
  // result opens its own done page, if the answer gave one.
  if (mResults.size() > 1 && !loggedIn) {
    CIdFormSource form(*this);
    mPostTask->OpenPageWithForm(LoadModuleStringW(IDS_PICTURES_PAGE_URL).c_str(), form);
  } else if (mResults.size() > 1) {
    mPostTask->OpenPage(LoadModuleStringW(IDS_IMAGES_PAGE_URL).c_str());
  } else if (!mResults.empty() && mResults.front().donePage) {
    mPostTask->OpenPage(mResults.front().donePage->c_str());
  }
  return 0;
}

void CFileUploadStrategy::OnItemUploaded() { mPostTask->AddItem(mCurrentRecord); }

nsresult CFileUploadStrategy::SetOption(const wchar_t* aName, const VARIANT& aValue) {
  // A null or unknown name and an empty value are ignored and still report success.
  if (aName && std::wstring(aName) == kRemoveSizeBarOption && V_VT(&aValue) != VT_EMPTY) {
    if (V_VT(&aValue) != VT_BOOL) return NS_ERROR_FAILURE;
    // VARIANT_TRUE is -1, so a VT_BOOL holding 1 switches the option off.
    mRemoveSizeBar = V_BOOL(&aValue) == VARIANT_TRUE;
  }
  return 0;
}

nsresult CFileUploadStrategy::SetItems(const VARIANT& aItems) {
  const nsresult r = CUploadStrategy::SetItems(aItems);
  if (r != 0) return r;
  const int invalid = CountInvalidItems();
  if (invalid == 0) return 0;

  CInvalidFilesDialog dialog(RefusedFiles(mItems));
  // Anything but Continue (Cancel, or a dialog that could not be shown)
  // leaves the run unstarted.
  if (dialog.DoModal() != IDOK || invalid == GetItemCount()) return 1;
  // Runs from the end because erase shifts the later elements down: removing index 3 leaves 0 to
  // 2, still to be checked, in place. The condition decrements i before the body uses it, so the
  // unsigned index stops at 0 without wrapping.
  for (std::size_t i = mItems.size(); i-- > 0;) {
    if (ValidateItem(mItems[i]) != 0) mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return 0;
}

nsresult CFileUploadStrategy::PrepareCurrentItem() {
  // One record is reused for all items, so the previous item's links must not carry over into the
  // next answer.
  mCurrentRecord.ClearLinks();
  return 0;
}

nsresult CFileUploadStrategy::FillForm(CMultipartForm& aForm) {
  // Exceptions from building the common fields become a failure code, the same result as an
  // ordinary failure.
  try {
    if (NS_FAILED(CUploadStrategy::FillForm(aForm))) return NS_ERROR_FAILURE;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
  // The field is left out altogether when the switch is off; no "0" is sent.
  if (mRemoveSizeBar) aForm.AddField("rembar", "1");
  return AddFilePart(GetCurrentItem(), aForm);
}

int CFileUploadStrategy::ValidateItem(const std::string& aItem) {
  return CFileValidator().Validate(aItem);
}

int CFileUploadStrategy::ValidateCurrentItem() { return ValidateItem(GetCurrentItem()); }

// Counts through the validator directly, not through ValidateItem. SetItems uses both, so a
// subclass that changes the rule in one must keep the other in step.
int CFileUploadStrategy::CountInvalidItems() { return CFileValidator().CountInvalid(mItems); }

nsresult CFileUploadStrategy::AddFilePart(const std::string& aPath, CMultipartForm& aForm) {
  CDiskFile file;
  // Yes tries the same path again, for instance after the user has closed a program that locks the
  // file. No records a skip, and any other answer cancels through the owner; both then fail, so no
  // form goes out without its file.
  while (!file.OpenForReading(aPath)) {
    const int answer = ShowUploadError(IDS_CANNOT_OPEN_FILE, aPath, MB_YESNOCANCEL | MB_ICONERROR);
    if (answer == IDYES) continue;
    if (answer == IDNO) {
      OnItemSkipped();
    } else if (mOwner) {
      // Cancel, or no box at all: the whole run is cancelled.
      mOwner->CancelUpload();
    }
    return NS_ERROR_FAILURE;
  }
  aForm.AddFile("fileupload", file, GetMimeTypeForFile(aPath));
  file.Close();
  return 0;
}

int CFileUploadStrategy::AskRetry() {
  return ShowUploadError(IDS_CANNOT_UPLOAD_FILE, GetCurrentItem(), MB_YESNOCANCEL | MB_ICONERROR);
}

bool CFileUploadStrategy::ReadResponse(nsIInputStream* aStream) {
  // An answer that can be read but has no image link is also refused, and nothing is added to the
  // results.
  if (!ReadUploadAnswer(mCurrentRecord, aStream) || !mCurrentRecord.imageLink) return false;
  // The name is set before the record is copied into mResults, so the stored result carries it
  // too.
  mCurrentRecord.SetNameFromPath(AnsiToWide(GetCurrentItem()).c_str());
  mResults.push_back(mCurrentRecord);
  return true;
}

int CFileUploadStrategy::ShowUploadError(unsigned aFormatId, const std::string& aSubject,
                                         unsigned aType, unsigned aCaptionId) const {
  std::string text = LoadModuleStringA(aFormatId);
  const std::size_t slot = text.find("%s");
  // Only the first "%s" is replaced, as plain text and not by a format function, so percent signs
  // in a file name appear unchanged.
  if (slot != std::string::npos) text.replace(slot, 2, aSubject);
  const std::string caption = LoadModuleStringA(aCaptionId);
  // MessageBoxA returns 0 when no box could be shown; callers treat that like Cancel.
  return MessageBoxA(MessageBoxOwner(), text.c_str(), caption.c_str(), aType);
}

bool CFileUploadStrategy::CIdFormSource::AddFields(CMultipartForm& aForm) {
  for (const CImageInfo& record : mStrategy.results())
    aForm.AddField("id[]", record.shortLink ? WideToAnsi(*record.shortLink) : std::string());
  return true;
}
