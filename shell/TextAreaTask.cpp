/*
 * Asks the target for its text area interface anew on each call; a target without one makes both
 * methods do nothing.
 */
#include "shell/TextAreaTask.h"

#include "platform/nsIDOMHTMLTextAreaElement.h"
#include "shell/TextAreaPaste.h"

CTextAreaTask::CTextAreaTask(nsISupports* aElement) : mTarget(aElement) {}

void CTextAreaTask::AddItem(const CImageInfo& aItem) {
  ComPtr<nsIDOMHTMLTextAreaElement> textArea;
  if (NS_FAILED(textArea.QueryFrom(mTarget.Get())) || !textArea) return;
  AppendLinkToTextArea(textArea.Get(), FormatLink(aItem, mFlags));
}

// The results go unused here, since AddItem is what pastes the links.
void CTextAreaTask::SetResults(const std::vector<CImageInfo>&) {
  ComPtr<nsIDOMHTMLTextAreaElement> textArea;
  if (NS_SUCCEEDED(textArea.QueryFrom(mTarget.Get())) && textArea) textArea->Focus();
}
