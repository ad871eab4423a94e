// Typed preferences below one root name.
#pragma once

#include "platform/nsISupports.h"

// Reads and writes preferences by names relative to the branch's root: on a branch rooted at
// "extensions.x.", the name "size" reaches "extensions.x.size". GetPrefType tells which typed
// getter fits a name, and strings handed out must be freed by the caller.
class nsIPrefBranch : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x56c35506, 0xf14b, 0x11d3, {0x99, 0xd3, 0xdd, 0xbf, 0xac, 0x2c, 0xcf, 0x65}})

  enum { PREF_INVALID = 0, PREF_STRING = 32, PREF_INT = 64, PREF_BOOL = 128 };

  // aRoot is allocated with nsMemory.
  NS_IMETHOD GetRoot(char** aRoot) = 0;
  NS_IMETHOD GetPrefType(const char* aPrefName, PRInt32* aResult) = 0;
  NS_IMETHOD GetBoolPref(const char* aPrefName, PRBool* aResult) = 0;
  // The value is a PRInt32 here, though the getter fills a PRBool.
  NS_IMETHOD SetBoolPref(const char* aPrefName, PRInt32 aValue) = 0;
  // aResult is allocated with nsMemory.
  NS_IMETHOD GetCharPref(const char* aPrefName, char** aResult) = 0;
  NS_IMETHOD SetCharPref(const char* aPrefName, const char* aValue) = 0;
  NS_IMETHOD GetIntPref(const char* aPrefName, PRInt32* aResult) = 0;
  NS_IMETHOD SetIntPref(const char* aPrefName, PRInt32 aValue) = 0;
  // aType decides what kind of pointer is stored in aValue, so the two must agree.
  NS_IMETHOD GetComplexValue(const char* aPrefName, const nsIID& aType, void** aValue) = 0;
  NS_IMETHOD SetComplexValue(const char* aPrefName, const nsIID& aType,
                             nsISupports* aValue) = 0;
  NS_IMETHOD ClearUserPref(const char* aPrefName) = 0;
  NS_IMETHOD LockPref(const char* aPrefName) = 0;
  NS_IMETHOD PrefHasUserValue(const char* aPrefName, PRBool* aResult) = 0;
  NS_IMETHOD PrefIsLocked(const char* aPrefName, PRBool* aResult) = 0;
  NS_IMETHOD UnlockPref(const char* aPrefName) = 0;
  NS_IMETHOD DeleteBranch(const char* aStartingAt) = 0;
  // The caller frees each of the aCount strings and then the array itself, all with nsMemory.
  NS_IMETHOD GetChildList(const char* aStartingAt, PRUint32* aCount, char*** aChildArray) = 0;
  NS_IMETHOD ResetBranch(const char* aStartingAt) = 0;
};
