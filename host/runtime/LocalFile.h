// Local files named by Windows paths; the size is read anew on each request.
#pragma once

#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/nsIFile.h"

// Holds nothing but a path: no handle stays open and no answer is remembered, so two calls in a
// row may differ if the disk changes between them. The path is empty until an Init method sets it,
// and a later Init points the same object elsewhere. The reference count is atomic but the path
// has no lock, so set it before sharing the object between threads.
class LocalFile final : public HostObject<nsILocalFile> {
 public:
  // Works on the text alone; the file need not exist.
  NS_IMETHOD GetLeafName(nsAString& aLeafName) override;
  // Returns the path just as it was set. A relative one stays relative, and Windows resolves it
  // against the current directory.
  NS_IMETHOD GetPath(nsAString& aPath) override { return aPath.Assign(mPath); }
  // Characters that the ANSI code page lacks do not survive; use GetPath where the exact name
  // matters.
  NS_IMETHOD GetNativePath(nsACString& aPath) override;
  // Absence is a normal answer here, NS_OK with false, while the next two methods fail with
  // NS_ERROR_FILE_NOT_FOUND. A folder counts as existing too.
  NS_IMETHOD Exists(PRBool* aExists) override;
  NS_IMETHOD IsDirectory(PRBool* aIsDirectory) override;
  // Sets the result to 0 before asking, so a failed call leaves 0 behind.
  NS_IMETHOD GetFileSize(PRInt64* aFileSize) override;
  NS_IMETHOD InitWithPath(const nsAString& aPath) override;
  NS_IMETHOD InitWithNativePath(const nsACString& aPath) override;
  // Copies the path as it is now; later changes to the other object are not followed.
  NS_IMETHOD InitWithFile(nsILocalFile* aFile) override;

  // A reference to the live member: it changes with the next Init and must not outlive the object.
  const std::wstring& path() const { return mPath; }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(Append(const nsAString&))
  HOST_NOT_IMPLEMENTED(AppendNative(const nsACString&))
  HOST_NOT_IMPLEMENTED(Normalize())
  HOST_NOT_IMPLEMENTED(Create(PRUint32, PRUint32))
  HOST_NOT_IMPLEMENTED(SetLeafName(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetNativeLeafName(nsACString&))
  HOST_NOT_IMPLEMENTED(SetNativeLeafName(const nsACString&))
  HOST_NOT_IMPLEMENTED(CopyTo(nsIFile*, const nsAString&))
  HOST_NOT_IMPLEMENTED(CopyToNative(nsIFile*, const nsACString&))
  HOST_NOT_IMPLEMENTED(CopyToFollowingLinks(nsIFile*, const nsAString&))
  HOST_NOT_IMPLEMENTED(CopyToFollowingLinksNative(nsIFile*, const nsACString&))
  HOST_NOT_IMPLEMENTED(MoveTo(nsIFile*, const nsAString&))
  HOST_NOT_IMPLEMENTED(MoveToNative(nsIFile*, const nsACString&))
  HOST_NOT_IMPLEMENTED(Remove(PRBool))
  HOST_NOT_IMPLEMENTED(GetPermissions(PRUint32*))
  HOST_NOT_IMPLEMENTED(SetPermissions(PRUint32))
  HOST_NOT_IMPLEMENTED(GetPermissionsOfLink(PRUint32*))
  HOST_NOT_IMPLEMENTED(SetPermissionsOfLink(PRUint32))
  HOST_NOT_IMPLEMENTED(GetLastModifiedTime(PRInt64*))
  HOST_NOT_IMPLEMENTED(SetLastModifiedTime(PRInt64))
  HOST_NOT_IMPLEMENTED(GetLastModifiedTimeOfLink(PRInt64*))
  HOST_NOT_IMPLEMENTED(SetLastModifiedTimeOfLink(PRInt64))
  HOST_NOT_IMPLEMENTED(SetFileSize(PRInt64))
  HOST_NOT_IMPLEMENTED(GetFileSizeOfLink(PRInt64*))
  HOST_NOT_IMPLEMENTED(GetTarget(nsAString&))
  HOST_NOT_IMPLEMENTED(GetNativeTarget(nsACString&))
  HOST_NOT_IMPLEMENTED(IsWritable(PRBool*))
  HOST_NOT_IMPLEMENTED(IsReadable(PRBool*))
  HOST_NOT_IMPLEMENTED(IsExecutable(PRBool*))
  HOST_NOT_IMPLEMENTED(IsHidden(PRBool*))
  HOST_NOT_IMPLEMENTED(IsFile(PRBool*))
  HOST_NOT_IMPLEMENTED(IsSymlink(PRBool*))
  HOST_NOT_IMPLEMENTED(IsSpecial(PRBool*))
  HOST_NOT_IMPLEMENTED(CreateUnique(PRUint32, PRUint32))
  HOST_NOT_IMPLEMENTED(Clone(nsIFile**))
  HOST_NOT_IMPLEMENTED(Equals(nsIFile*, PRBool*))
  HOST_NOT_IMPLEMENTED(Contains(nsIFile*, PRBool, PRBool*))
  HOST_NOT_IMPLEMENTED(GetParent(nsIFile**))
  HOST_NOT_IMPLEMENTED(GetDirectoryEntries(nsISimpleEnumerator**))
  HOST_NOT_IMPLEMENTED(GetFollowLinks(PRBool*))
  HOST_NOT_IMPLEMENTED(SetFollowLinks(PRBool))
  HOST_NOT_IMPLEMENTED(OpenNSPRFileDesc(PRInt32, PRInt32, PRFileDesc**))
  HOST_NOT_IMPLEMENTED(OpenANSIFileDesc(const char*, FILE**))
  HOST_NOT_IMPLEMENTED(Load(PRLibrary**))
  HOST_NOT_IMPLEMENTED(GetDiskSpaceAvailable(PRInt64*))
  HOST_NOT_IMPLEMENTED(AppendRelativePath(const nsAString&))
  HOST_NOT_IMPLEMENTED(AppendRelativeNativePath(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetPersistentDescriptor(nsACString&))
  HOST_NOT_IMPLEMENTED(SetPersistentDescriptor(const nsACString&))
  HOST_NOT_IMPLEMENTED(Reveal())
  HOST_NOT_IMPLEMENTED(Launch())
  HOST_NOT_IMPLEMENTED(GetRelativeDescriptor(nsILocalFile*, nsACString&))
  HOST_NOT_IMPLEMENTED(SetRelativeDescriptor(nsILocalFile*, const nsACString&))

 protected:
  // QueryInterface asks this first and adds the reference itself, so the pointer is returned
  // without one. Null lets the search go on with the listed interfaces.
  void* FindInterface(const nsIID& aIID) override;

 private:
  // Kept wide, so that names outside the ANSI code page still reach Windows intact.
  std::wstring mPath;
};
