// The host's XML parser ("@mozilla.org/xmlextras/domparser;1") on MSXML 3.
// Documents with a document type declaration are refused, so no DTD, entity
// or other external resource is ever loaded.
#pragma once

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/nsIDOMParser.h"
#include "win/ScopedComPtr.h"

class DomParser final : public HostObject<nsIDOMParser> {
 public:
  NS_IMETHOD ParseFromStream(nsIInputStream* aStream, const char* aCharset,
                             PRInt32 aContentLength, const char* aContentType,
                             nsIDOMDocument** aResult) override;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(ParseFromString(const PRUnichar*, const char*, nsIDOMDocument**))
  HOST_NOT_IMPLEMENTED(ParseFromBuffer(const PRUint8*, PRUint32, const char*, nsIDOMDocument**))
  HOST_NOT_IMPLEMENTED(GetBaseURI(nsIURI**))
  HOST_NOT_IMPLEMENTED(SetBaseURI(nsIURI*))

 private:
  win::ScopedComApartment mApartment;
};
