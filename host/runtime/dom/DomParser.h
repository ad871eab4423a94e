// The host's XML parser ("@mozilla.org/xmlextras/domparser;1") on MSXML 3.
// Documents with a document type declaration are refused, so no DTD, entity
// or other external resource is ever loaded.
#pragma once

#include "host/runtime/HostObject.h"
#include "platform/nsIDOMParser.h"
#include "win/ScopedComPtr.h"

class DomParser final : public HostObject<nsIDOMParser> {
 public:
  NS_IMETHOD ParseFromStream(nsIInputStream* aStream, const char* aCharset,
                             PRInt32 aContentLength, const char* aContentType,
                             nsIDOMDocument** aResult) override;

 private:
  win::ScopedComApartment mApartment;
};
