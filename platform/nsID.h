// Interface and class identifiers: the same 16-byte layout as a Windows GUID.
#pragma once

#include <cstring>

#include "platform/nscore.h"

struct nsID {
  PRUint32 m0;
  PRUint16 m1;
  PRUint16 m2;
  PRUint8 m3[8];

  bool Equals(const nsID& aOther) const {
    return std::memcmp(this, &aOther, sizeof(nsID)) == 0;
  }
  bool operator==(const nsID& aOther) const { return Equals(aOther); }
  bool operator!=(const nsID& aOther) const { return !Equals(aOther); }

  // Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (braces optional).
  bool Parse(const char* aText);
  // Writes the braced, lower-case form; aBuffer holds at least 39 chars.
  void ToProvidedString(char (&aBuffer)[39]) const;
};

typedef nsID nsIID;
typedef nsID nsCID;

// Declares a static IID accessor on an interface.
#define NS_DECLARE_STATIC_IID_ACCESSOR(...)                    \
  static const nsIID& GetIID() {                              \
    static const nsIID kIID = __VA_ARGS__;                    \
    return kIID;                                              \
  }

#define NS_GET_IID(T) T::GetIID()
