// C++ declaration of nsIFileUploader.idl.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "platform/nsISupports.h"

class nsIUploadHistorySink;

// Callers reach these methods through their vtable slots, so the order and signatures are a binary
// contract: adding, moving or changing one calls for a new IID.
class nsIFileUploader : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x1858f61c, 0x81b9, 0x4e7d, {0x9e, 0xf1, 0x14, 0xbb, 0x48, 0x63, 0xb4, 0x15}})

  NS_IMETHOD UploadFiles(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                         VARIANT aTags, VARIANT aRemoveSizeBar) = 0;
  NS_IMETHOD TransloadUrls(VARIANT aItems, VARIANT aResize,
                           VARIANT_BOOL aIsPublic, VARIANT aTags,
                           VARIANT aRemoveSizeBar) = 0;
  NS_IMETHOD CreateSlideshow(VARIANT aItems, VARIANT aResize,
                             VARIANT_BOOL aIsPublic, VARIANT aTags,
                             VARIANT aEffect, VARIANT aBackground) = 0;
  NS_IMETHOD PostToBlog(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                        VARIANT aTags, VARIANT aRemoveSizeBar) = 0;
  // Tags come second here and aIsPublic is a full VARIANT, unlike the VARIANT_BOOL in the calls
  // above, so arguments can't be carried over by position.
  NS_IMETHOD UploadTaggedFiles(VARIANT aItems, VARIANT aTags, VARIANT aIsPublic,
                               VARIANT aResize, VARIANT aRemoveSizeBar) = 0;
  NS_IMETHOD GetTarget(nsISupports** aTarget) = 0;
  NS_IMETHOD SetTarget(nsISupports* aTarget) = 0;
  NS_IMETHOD GetCallback(nsIUploadHistorySink** aCallback) = 0;
  // Accepts any nsISupports although the getter answers the sink type, so the signature alone
  // doesn't promise a usable sink.
  NS_IMETHOD SetCallback(nsISupports* aCallback) = 0;
};
