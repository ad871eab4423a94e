// Local files named by Windows paths; the size is read anew on each request.
#pragma once

#include <string>

#include "host/runtime/HostObject.h"
#include "platform/nsIFile.h"

class LocalFile final : public HostObject<nsILocalFile> {
 public:
  NS_IMETHOD GetLeafName(nsAString& aLeafName) override;
  NS_IMETHOD GetPath(nsAString& aPath) override { return aPath.Assign(mPath); }
  NS_IMETHOD GetNativePath(nsACString& aPath) override;
  NS_IMETHOD Exists(PRBool* aExists) override;
  NS_IMETHOD IsDirectory(PRBool* aIsDirectory) override;
  NS_IMETHOD GetFileSize(PRInt64* aFileSize) override;
  NS_IMETHOD InitWithPath(const nsAString& aPath) override;
  NS_IMETHOD InitWithNativePath(const nsACString& aPath) override;
  NS_IMETHOD InitWithFile(nsILocalFile* aFile) override;

  const std::wstring& path() const { return mPath; }

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  std::wstring mPath;
};
