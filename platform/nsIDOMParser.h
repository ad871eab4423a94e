// Parses XML into a document ("@mozilla.org/xmlextras/domparser;1").
#pragma once

#include "platform/nsIDOMDocument.h"
#include "platform/nsIInputStream.h"

class nsIURI;

class nsIDOMParser : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x4f45513e, 0x55e5, 0x411c, {0xa8, 0x44, 0xe8, 0x99, 0x05, 0x70, 0x26, 0xc1}})

  NS_IMETHOD ParseFromString(const PRUnichar* aStr, const char* aContentType,
                             nsIDOMDocument** aResult) = 0;
  NS_IMETHOD ParseFromBuffer(const PRUint8* aBuf, PRUint32 aBufLen, const char* aContentType,
                             nsIDOMDocument** aResult) = 0;
  // Reads aContentLength bytes of aStream and parses them as aContentType
  // ("text/xml", "application/xml"). aCharset null: the document's own
  // encoding. Fails for a document that is not well-formed.
  NS_IMETHOD ParseFromStream(nsIInputStream* aStream, const char* aCharset,
                             PRInt32 aContentLength, const char* aContentType,
                             nsIDOMDocument** aResult) = 0;
  NS_IMETHOD GetBaseURI(nsIURI** aBaseURI) = 0;
  NS_IMETHOD SetBaseURI(nsIURI* aBaseURI) = 0;
};
