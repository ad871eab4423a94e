// Parses XML into a document ("@mozilla.org/xmlextras/domparser;1").
#pragma once

#include "platform/nsIDOMDocument.h"
#include "platform/nsIInputStream.h"

class nsIDOMParser : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x9165619e, 0xd2db, 0x453b, {0xb2, 0xd7, 0xa4, 0xc5, 0x1c, 0xbe, 0x14, 0xc6}})

  // Reads aContentLength bytes of aStream and parses them as aContentType
  // ("text/xml", "application/xml"). aCharset null: the document's own
  // encoding. Fails for a document that is not well-formed.
  NS_IMETHOD ParseFromStream(nsIInputStream* aStream, const char* aCharset,
                             PRInt32 aContentLength, const char* aContentType,
                             nsIDOMDocument** aResult) = 0;
};
