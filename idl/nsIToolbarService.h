// C++ declaration of nsIToolbarService.idl.
#pragma once

#include "platform/nsISupports.h"

// The slot order is the contract with compiled callers, so new methods can't be slipped in between
// without a new IID.
class nsIToolbarService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x052cb7ac, 0x8896, 0x416c, {0x91, 0x0b, 0x5a, 0x21, 0xa3, 0x0a, 0xee, 0x91}})

  NS_IMETHOD ChooseAndUploadFiles() = 0;
  NS_IMETHOD ChooseFilesForSlideshow() = 0;
  NS_IMETHOD PasteHistoryItem(nsISupports* aDocument, PRUint32 aIndex) = 0;
  // The only image call that also takes a screen position; aUrl is a narrow string, whereas file
  // names and messages in this interface are wide.
  NS_IMETHOD TagImage(const char* aUrl, PRInt32 aScreenX, PRInt32 aScreenY,
                      nsISupports* aContentViewer, nsISupports* aXulDocument,
                      nsISupports* aImageNode) = 0;
  NS_IMETHOD TransloadImage(const char* aUrl, nsISupports* aContentViewer,
                            nsISupports* aXulDocument,
                            nsISupports* aImageNode) = 0;
  NS_IMETHOD PostImageToBlog(const char* aUrl, nsISupports* aContentViewer,
                             nsISupports* aXulDocument,
                             nsISupports* aImageNode) = 0;
  NS_IMETHOD UploadPageImages(nsISupports* aDocument,
                              nsISupports* aContentViewer,
                              nsISupports* aXulDocument) = 0;
  // The array carries no terminator of its own as far as the signature goes; aCount says how many
  // names may be read.
  NS_IMETHOD UploadDroppedFiles(const PRUnichar** aFiles, PRUint32 aCount) = 0;
  NS_IMETHOD UploadDroppedFilesToTextArea(const PRUnichar** aFiles,
                                          PRUint32 aCount,
                                          nsISupports* aTextArea) = 0;
  NS_IMETHOD CreateSlideshowFromFiles(const PRUnichar** aFiles,
                                      PRUint32 aCount) = 0;
  NS_IMETHOD TraceMessage(const PRUnichar* aMessage) = 0;
  NS_IMETHOD GetImageOptions(PRInt32* aValue) = 0;
  NS_IMETHOD SetImageOptions(PRInt32 aValue) = 0;
  NS_IMETHOD GetLinkStyle(PRInt32* aValue) = 0;
  NS_IMETHOD SetLinkStyle(PRInt32 aValue) = 0;
  // PRBool uses 1 for true while the VARIANT_BOOL of nsIFileUploader uses -1, so a value going
  // from one to the other has to be converted, not cast.
  NS_IMETHOD GetPublicStatus(PRBool* aValue) = 0;
  NS_IMETHOD SetPublicStatus(PRBool aValue) = 0;
  // A number rather than a flag, unlike the PRBool settings around it.
  NS_IMETHOD GetResize(PRInt32* aValue) = 0;
  NS_IMETHOD SetResize(PRInt32 aValue) = 0;
  NS_IMETHOD GetSizeOnThumb(PRBool* aValue) = 0;
  NS_IMETHOD SetSizeOnThumb(PRBool aValue) = 0;
  NS_IMETHOD GetSessionFlag(PRBool* aValue) = 0;
  NS_IMETHOD SetSessionFlag(PRBool aValue) = 0;
  // Read-only: there is no matching setter.
  NS_IMETHOD GetHasHistory(PRBool* aValue) = 0;
};
