// C++ declaration of nsIUploadHistorySink.idl.
#pragma once

#include "platform/nsISupports.h"

class CImageInfo;

// The record is a plain C++ pointer, not an interface, so both sides must be built with the same
// CImageInfo.
class nsIUploadHistorySink : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x259ad247, 0x7374, 0x40e0, {0x9e, 0xd8, 0x93, 0x33, 0x05, 0x59, 0x3d, 0x7c}})

  NS_IMETHOD AddHistoryEntry(CImageInfo* aRecord) = 0;
};
