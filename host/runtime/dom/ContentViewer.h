// A page's content viewer, as far as its editing face goes: its image copy
// puts the picture of the chrome document's popup node on the clipboard.
#pragma once

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/XulDocument.h"
#include "platform/ComPtr.h"
#include "platform/nsIContentViewerEdit.h"

class ContentViewer final : public HostObject<nsIContentViewerEdit> {
 public:
  // aChrome: the document whose popup node the image commands act on.
  explicit ContentViewer(ComPtr<XulDocument> aChrome) : mChrome(std::move(aChrome)) {}

  // With COPY_IMAGE_DATA in aCopyFlags: the popup node's picture as a
  // CF_BITMAP, in place of what the clipboard held. NS_ERROR_FAILURE when
  // the popup node is no image with a source, or the clipboard cannot be
  // had; NS_ERROR_NOT_IMPLEMENTED for the text and HTML forms alone.
  NS_IMETHOD CopyImage(PRInt32 aCopyFlags) override;
  // Whether the popup node is an image.
  NS_IMETHOD GetInImage(PRBool* aInImage) override;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(Search())
  HOST_NOT_IMPLEMENTED(GetSearchable(PRBool*))
  HOST_NOT_IMPLEMENTED(ClearSelection())
  HOST_NOT_IMPLEMENTED(SelectAll())
  HOST_NOT_IMPLEMENTED(CopySelection())
  HOST_NOT_IMPLEMENTED(GetCopyable(PRBool*))
  HOST_NOT_IMPLEMENTED(CopyLinkLocation())
  HOST_NOT_IMPLEMENTED(GetInLink(PRBool*))
  HOST_NOT_IMPLEMENTED(CutSelection())
  HOST_NOT_IMPLEMENTED(GetCutable(PRBool*))
  HOST_NOT_IMPLEMENTED(Paste())
  HOST_NOT_IMPLEMENTED(GetPasteable(PRBool*))
  HOST_NOT_IMPLEMENTED(GetContents(const char*, PRBool, nsAString&))
  HOST_NOT_IMPLEMENTED(GetCanGetContents(PRBool*))

 private:
  ComPtr<XulDocument> mChrome;
};
