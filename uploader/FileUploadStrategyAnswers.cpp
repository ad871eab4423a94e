// The answer and failure handling that all strategies built on the file
// upload strategy share: record and go on, or ask to retry, skip or stop.
#include "uploader/FileUploadStrategy.h"

#include "ui/ProgressDialog.h"
#include "uploader/HttpPoster.h"
#include "uploader/UploadOwner.h"

nsresult CFileUploadStrategy::OnResponse(nsIInputStream* aStream) {
  // The item's body is sent: it goes before the next item's is built.
  if (mPoster) mPoster->ReleaseBody();
  try {
    if (ReadResponse(aStream)) {
      if (CProgressDialog* progress = mOwner ? mOwner->GetProgressWindow() : nullptr)
        progress->ItemDone();
      OnItemUploaded();
      ++mUploadedCount;
      if (AdvanceToNextItem() == 0) return 0;
      return OnAllItemsDone();
    }

    // Unreadable, or no image link: stop the request before asking.
    if (CHttpPoster* poster = mPoster ? mPoster : (mOwner ? mOwner->GetPoster() : nullptr))
      poster->Cancel();
    const int answer = AskRetry();
    if (answer != IDYES && answer != IDNO) {  // Cancel, or no box at all
      StopRun();
      return 0;
    }
    if (answer == IDYES && NS_SUCCEEDED(PostCurrentItem())) return 0;
    // No skips the item, as it does after a transport failure.
    if (answer == IDNO) OnItemSkipped();
    if (AdvanceToNextItem() == 0) return 0;
    return OnAllItemsDone();
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

int CFileUploadStrategy::OnRequestFailed() {
  try {
    for (;;) {
      const int answer = AskRetry();
      if (answer != IDYES && answer != IDNO) {
        // Cancel (or no box at all) ends the run as after an unreadable answer.
        StopRun();
        return 1;
      }
      if (answer == IDNO) {
        OnItemSkipped();
        // The items that follow pass the same check as in the run's loop: an
        // item the strategy rejects (an image the service holds already) is
        // skipped, never posted.
        while (mCurrentIndex + 1 < GetItemCount() && IsItemRejected(GetItem(mCurrentIndex + 1))) {
          ++mCurrentIndex;
          OnItemSkipped();
        }
        if (mCurrentIndex + 1 >= GetItemCount()) {
          // The last item: the loop finds further items, or ends the run and
          // tells the owner before the results go.
          if (AdvanceToNextItem() == 0) return 0;
          OnAllItemsDone();
          return 1;
        }
        ++mCurrentIndex;
      }
      if (NS_SUCCEEDED(PostCurrentItem())) return 0;
      if (mOwner && mOwner->IsAborted()) {
        // The user cancelled the run while the item was being prepared.
        mOwner->OnRunFinished();
        return 1;
      }
    }
  } catch (...) {
    return static_cast<int>(NS_ERROR_FAILURE);
  }
}
