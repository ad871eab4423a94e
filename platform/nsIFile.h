// Files of the local file system, named by absolute Windows paths.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIFile : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xc4a8e0a3, 0xd064, 0x4284, {0x86, 0x0e, 0xb7, 0xdc, 0x97, 0xc1, 0xf7, 0x73}})

  NS_IMETHOD GetLeafName(nsAString& aLeafName) = 0;
  NS_IMETHOD GetPath(nsAString& aPath) = 0;
  NS_IMETHOD GetNativePath(nsACString& aPath) = 0;
  NS_IMETHOD Exists(PRBool* aExists) = 0;
  NS_IMETHOD IsDirectory(PRBool* aIsDirectory) = 0;
  // The size in bytes as the file system reports it now.
  NS_IMETHOD GetFileSize(PRInt64* aFileSize) = 0;
};

class nsILocalFile : public nsIFile {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xf7c99dc0, 0xc7de, 0x4ec3, {0x9c, 0xb8, 0x8a, 0x3c, 0xd4, 0x1a, 0x0d, 0xca}})

  NS_IMETHOD InitWithPath(const nsAString& aPath) = 0;
  NS_IMETHOD InitWithNativePath(const nsACString& aPath) = 0;
  // Makes this object name the same file as aFile (re-reading nothing cached).
  NS_IMETHOD InitWithFile(nsILocalFile* aFile) = 0;
};
