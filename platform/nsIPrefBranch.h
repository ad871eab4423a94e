// Typed preferences below one root name.
#pragma once

#include "platform/nsISupports.h"

class nsIPrefBranch : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x34a15035, 0x0af4, 0x4799, {0xb0, 0xca, 0xf3, 0x32, 0x16, 0xcc, 0xf0, 0x94}})

  enum { PREF_INVALID = 0, PREF_STRING = 32, PREF_INT = 64, PREF_BOOL = 128 };

  // aRoot is allocated with nsMemory.
  NS_IMETHOD GetRoot(char** aRoot) = 0;
  NS_IMETHOD GetPrefType(const char* aPrefName, PRInt32* aResult) = 0;
  NS_IMETHOD GetBoolPref(const char* aPrefName, PRBool* aResult) = 0;
  NS_IMETHOD SetBoolPref(const char* aPrefName, PRInt32 aValue) = 0;
  // aResult is allocated with nsMemory.
  NS_IMETHOD GetCharPref(const char* aPrefName, char** aResult) = 0;
  NS_IMETHOD SetCharPref(const char* aPrefName, const char* aValue) = 0;
  NS_IMETHOD GetIntPref(const char* aPrefName, PRInt32* aResult) = 0;
  NS_IMETHOD SetIntPref(const char* aPrefName, PRInt32 aValue) = 0;
  NS_IMETHOD ClearUserPref(const char* aPrefName) = 0;
  NS_IMETHOD PrefHasUserValue(const char* aPrefName, PRBool* aResult) = 0;
};
