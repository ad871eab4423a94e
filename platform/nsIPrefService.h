// The preference store and its branches.
#pragma once

#include "platform/nsISupports.h"

class nsIFile;
class nsIPrefBranch;

class nsIPrefService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xdecb9cc7, 0xc08f, 0x4ea5, {0xbe, 0x91, 0xa8, 0xfc, 0x63, 0x7c, 0xe2, 0xd2}})

  // Reads a prefs file; null reads the profile's own file.
  NS_IMETHOD ReadUserPrefs(nsIFile* aFile) = 0;
  NS_IMETHOD ResetPrefs() = 0;
  NS_IMETHOD ResetUserPrefs() = 0;
  // Writes the user values; null writes the profile's own file.
  NS_IMETHOD SavePrefFile(nsIFile* aFile) = 0;
  // aPrefRoot such as "extensions.x." (null or "" for the root).
  NS_IMETHOD GetBranch(const char* aPrefRoot, nsIPrefBranch** aResult) = 0;
  NS_IMETHOD GetDefaultBranch(const char* aPrefRoot, nsIPrefBranch** aResult) = 0;
};
