// The preference store and its branches.
#pragma once

#include "platform/nsISupports.h"

class nsIFile;
class nsIPrefBranch;

class nsIPrefService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xd06f8d68, 0x70ba, 0x48a5, {0x89, 0x1b, 0x8b, 0xa5, 0xf4, 0x16, 0xf7, 0xcf}})

  // Reads a prefs file; null reads the profile's own file.
  NS_IMETHOD ReadUserPrefs(nsIFile* aFile) = 0;
  NS_IMETHOD ResetUserPrefs() = 0;
  // Writes the user values; null writes the profile's own file.
  NS_IMETHOD SavePrefFile(nsIFile* aFile) = 0;
  // aPrefRoot such as "extensions.x." (null or "" for the root).
  NS_IMETHOD GetBranch(const char* aPrefRoot, nsIPrefBranch** aResult) = 0;
};
