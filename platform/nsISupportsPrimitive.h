// A value wrapped as an object; its type says which kind.
#pragma once

#include "platform/nsISupports.h"

// Adds one question to the root interface: GetType answers with one of the TYPE_ values, telling a
// holder which kind of value is wrapped. An nsISupportsCString is reached through this base, so
// code can inspect the kind before it queries for the narrower interface.
class nsISupportsPrimitive : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xd0d4b136, 0x1dd1, 0x11b2, {0x93, 0x71, 0xf0, 0x72, 0x7e, 0xf8, 0x27, 0xc0}})

  enum {
    TYPE_ID = 1,
    TYPE_CSTRING = 2,
    TYPE_STRING = 3,
    TYPE_PRBOOL = 4,
    TYPE_PRUINT8 = 5,
    TYPE_PRUINT16 = 6,
    TYPE_PRUINT32 = 7,
    TYPE_PRUINT64 = 8,
    TYPE_PRTIME = 9,
    TYPE_CHAR = 10,
    TYPE_PRINT16 = 11,
    TYPE_PRINT32 = 12,
    TYPE_PRINT64 = 13,
    TYPE_FLOAT = 14,
    TYPE_DOUBLE = 15,
    TYPE_VOID = 16,
    TYPE_INTERFACE_POINTER = 17,
  };

  NS_IMETHOD GetType(PRUint16* aType) = 0;
};
