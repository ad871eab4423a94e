// The editing commands of a content viewer: selection, clipboard copies.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIContentViewerEdit : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x1691a02f, 0x53b2, 0x4cb8, {0x87, 0x69, 0x48, 0xe7, 0xef, 0xc9, 0x08, 0xb8}})

  enum {
    COPY_IMAGE_TEXT = 0x0001,
    COPY_IMAGE_HTML = 0x0002,
    COPY_IMAGE_DATA = 0x0004,
    COPY_IMAGE_ALL = -1,
  };

  NS_IMETHOD Search() = 0;
  NS_IMETHOD GetSearchable(PRBool* aSearchable) = 0;
  NS_IMETHOD ClearSelection() = 0;
  NS_IMETHOD SelectAll() = 0;
  NS_IMETHOD CopySelection() = 0;
  NS_IMETHOD GetCopyable(PRBool* aCopyable) = 0;
  NS_IMETHOD CopyLinkLocation() = 0;
  NS_IMETHOD GetInLink(PRBool* aInLink) = 0;
  // Puts the image the context menu opened on onto the clipboard, in the
  // forms aCopyFlags (COPY_IMAGE_*) name.
  NS_IMETHOD CopyImage(PRInt32 aCopyFlags) = 0;
  NS_IMETHOD GetInImage(PRBool* aInImage) = 0;
  NS_IMETHOD CutSelection() = 0;
  NS_IMETHOD GetCutable(PRBool* aCutable) = 0;
  NS_IMETHOD Paste() = 0;
  NS_IMETHOD GetPasteable(PRBool* aPasteable) = 0;
  NS_IMETHOD GetContents(const char* aMimeType, PRBool aSelectionOnly, nsAString& aResult) = 0;
  NS_IMETHOD GetCanGetContents(PRBool* aCanGetContents) = 0;
};
