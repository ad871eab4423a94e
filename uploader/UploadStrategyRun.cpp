// The driving loop of a run: the common form fields, posting the current
// item, moving to the next one, and the base forms of the answer handlers.
#include "uploader/UploadStrategy.h"

#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "ui/ProgressDialog.h"
#include "uploader/HttpPoster.h"
#include "uploader/UploadOwner.h"
#include "win/ScopedVariant.h"

nsresult CUploadStrategy::FillForm(CMultipartForm& aForm) {
  aForm.AddField("toolbar", kToolbarClientId);
  aForm.AddField("public", mIsPublic ? "yes" : "no");
  aForm.AddField("xml", "yes");
  const std::string tags = GetCurrentTags();
  if (!tags.empty()) aForm.AddField("tags", tags);
  if (IsResizeOn()) {
    aForm.AddField("optimage", "1");
    aForm.AddField("optsize", mResizeSpec);
  }
  return 0;
}

nsresult CUploadStrategy::PostCurrentItem() {
  try {
    const std::string item = GetCurrentItem();
    if (NS_FAILED(PrepareCurrentItem())) return NS_ERROR_FAILURE;

    if (CProgressDialog* progress = mOwner ? mOwner->GetProgressWindow() : nullptr) {
      if (mCurrentIndex == 0 && GetItemCount() == 1)
        progress->SetFileName(item.c_str());
      else
        progress->SetItem(mCurrentIndex, GetItemCount());
    }

    win::ScopedVariant body;
    std::string headerText;
    {
      CMultipartForm form;
      if (NS_FAILED(FillForm(form))) return NS_ERROR_FAILURE;
      if (FAILED(form.GetBodyArray(body.Receive()))) return NS_ERROR_FAILURE;
      headerText = form.GetHeaderText();
    }
    // The form's own body is gone before the poster copies the array: two
    // copies of the body at a time, never three.

    mPoster = mOwner ? mOwner->GetPoster() : nullptr;
    if (!mPoster) return NS_ERROR_FAILURE;
    const std::wstring url = GetEndpointUrl();
    const win::ScopedVariant header = win::ScopedVariant::FromText(AnsiToWide(headerText));
    if (NS_FAILED(mPoster->PostAsync(url.c_str(), body.Get(), header.Get())))
      return NS_ERROR_FAILURE;
    return NS_OK;
  } catch (...) {
    // A form that cannot be built is an item that cannot be posted.
    return NS_ERROR_FAILURE;
  }
}

nsresult CUploadStrategy::AdvanceToNextItem() {
  while (!(mOwner && mOwner->IsAborted())) {
    ++mCurrentIndex;
    if (mCurrentIndex >= GetItemCount()) {
      if (LoadMoreItems()) continue;
      break;
    }
    if (IsCurrentItemRejected()) {
      OnItemSkipped();
      continue;
    }
    if (NS_SUCCEEDED(PostCurrentItem())) return 0;
    // An item that cannot be posted is dropped without a word.
  }
  if (mOwner) mOwner->OnRunFinished();
  return NS_ERROR_FAILURE;
}

bool CUploadStrategy::LoadMoreItems() { return false; }

nsresult CUploadStrategy::OnAllItemsDone() { return 0; }

int CUploadStrategy::QueryCancel() { return 0; }

nsresult CUploadStrategy::OnResponse(nsIInputStream*) {
  // The item's body is sent: it goes before the next item's is built.
  if (mPoster) mPoster->ReleaseBody();
  try {
    OnItemUploaded();
    return OnAllItemsDone();
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

void CUploadStrategy::OnItemUploaded() {}

void CUploadStrategy::OnItemSkipped() {}

int CUploadStrategy::OnRequestFailed() { return 1; }

nsresult CUploadStrategy::SetOption(const wchar_t*, const VARIANT&) { return 0; }

nsresult CUploadStrategy::PrepareCurrentItem() { return 0; }

void CUploadStrategy::StopRun() {
  if (!mOwner) return;
  // Hidden first: telling the owner may be what lets it go.
  if (HWND window = MessageBoxOwner()) ShowWindow(window, SW_HIDE);
  mOwner->OnRunFinished();
}

HWND CUploadStrategy::MessageBoxOwner() const {
  CProgressDialog* progress = mOwner ? mOwner->GetProgressWindow() : nullptr;
  return progress ? progress->GetHwnd() : nullptr;
}
