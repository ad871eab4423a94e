// Walks a list of objects once.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsISimpleEnumerator : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xb1364f6c, 0x54b7, 0x4c42, {0xa2, 0x6b, 0xf2, 0xfa, 0x83, 0x3d, 0x35, 0x83}})

  NS_IMETHOD HasMoreElements(PRBool* aResult) = 0;
  NS_IMETHOD GetNext(nsISupports** aResult) = 0;
};

// A narrow string wrapped as an object, as enumerators hand out names.
class nsISupportsCString : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x13f9bb43, 0x2a0e, 0x4681, {0x99, 0x2f, 0x90, 0xe5, 0xe5, 0x5c, 0x7f, 0xd5}})

  NS_IMETHOD GetData(nsACString& aData) = 0;
  NS_IMETHOD SetData(const nsACString& aData) = 0;
};
