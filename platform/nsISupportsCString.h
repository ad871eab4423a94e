// A narrow string wrapped as an object, as enumerators hand out names.
#pragma once

#include "platform/nsISupportsPrimitive.h"
#include "platform/nsStringAPI.h"

class nsISupportsCString : public nsISupportsPrimitive {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xd65ff270, 0x4a1c, 0x11d3, {0x98, 0x90, 0x00, 0x60, 0x08, 0x96, 0x24, 0x22}})

  NS_IMETHOD GetData(nsACString& aData) = 0;
  NS_IMETHOD SetData(const nsACString& aData) = 0;
  NS_IMETHOD ToString(char** aResult) = 0;
};
