// Files of the local file system, named by absolute Windows paths.
#pragma once

#include <cstdio>

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

// Names a file or directory by path and carries out operations on it. An nsILocalFile is first
// given a path through one of its Init calls, may then be extended with Append, and is at last
// queried, copied, opened or removed. The object holds a name and not an open handle, so the file
// may be absent and Exists can change between calls. Many calls come in pairs, one with UTF-16
// text and one, marked Native, with narrow text in the file system's character set.
class nsISimpleEnumerator;

// Both structs stay incomplete here, since they are passed only by pointer.
struct PRFileDesc;
struct PRLibrary;

class nsIFile : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xc8c0a080, 0x0868, 0x11d3, {0x91, 0x5f, 0xd9, 0xd8, 0x89, 0xd4, 0x8e, 0x3c}})

  enum {
    // Values for the aType argument of Create and CreateUnique.
    NORMAL_FILE_TYPE = 0,
    DIRECTORY_TYPE = 1,
  };

  // Changes this object's own path; to keep the parent's path as well, Clone the object first and
  // append to the copy.
  NS_IMETHOD Append(const nsAString& aNode) = 0;
  NS_IMETHOD AppendNative(const nsACString& aNode) = 0;
  NS_IMETHOD Normalize() = 0;
  NS_IMETHOD Create(PRUint32 aType, PRUint32 aPermissions) = 0;
  NS_IMETHOD GetLeafName(nsAString& aLeafName) = 0;
  NS_IMETHOD SetLeafName(const nsAString& aLeafName) = 0;
  NS_IMETHOD GetNativeLeafName(nsACString& aNativeLeafName) = 0;
  NS_IMETHOD SetNativeLeafName(const nsACString& aNativeLeafName) = 0;
  NS_IMETHOD CopyTo(nsIFile* aNewParentDir, const nsAString& aNewName) = 0;
  NS_IMETHOD CopyToNative(nsIFile* aNewParentDir, const nsACString& aNewName) = 0;
  NS_IMETHOD CopyToFollowingLinks(nsIFile* aNewParentDir, const nsAString& aNewName) = 0;
  NS_IMETHOD CopyToFollowingLinksNative(nsIFile* aNewParentDir, const nsACString& aNewName) = 0;
  NS_IMETHOD MoveTo(nsIFile* aNewParentDir, const nsAString& aNewName) = 0;
  NS_IMETHOD MoveToNative(nsIFile* aNewParentDir, const nsACString& aNewName) = 0;
  // A directory that still has entries needs aRecursive true.
  NS_IMETHOD Remove(PRBool aRecursive) = 0;
  NS_IMETHOD GetPermissions(PRUint32* aPermissions) = 0;
  NS_IMETHOD SetPermissions(PRUint32 aPermissions) = 0;
  // The OfLink forms ask about a symbolic link itself, where the plain forms ask about the file it
  // points to.
  NS_IMETHOD GetPermissionsOfLink(PRUint32* aPermissionsOfLink) = 0;
  NS_IMETHOD SetPermissionsOfLink(PRUint32 aPermissionsOfLink) = 0;
  NS_IMETHOD GetLastModifiedTime(PRInt64* aLastModifiedTime) = 0;
  NS_IMETHOD SetLastModifiedTime(PRInt64 aLastModifiedTime) = 0;
  NS_IMETHOD GetLastModifiedTimeOfLink(PRInt64* aLastModifiedTimeOfLink) = 0;
  NS_IMETHOD SetLastModifiedTimeOfLink(PRInt64 aLastModifiedTimeOfLink) = 0;
  // The size in bytes as the file system reports it now.
  NS_IMETHOD GetFileSize(PRInt64* aFileSize) = 0;
  // Sizes are signed 64-bit counts. A file of 5368709120 bytes (5 GiB) kept in a PRUint32 would
  // come out as 1073741824.
  NS_IMETHOD SetFileSize(PRInt64 aFileSize) = 0;
  NS_IMETHOD GetFileSizeOfLink(PRInt64* aFileSizeOfLink) = 0;
  NS_IMETHOD GetTarget(nsAString& aTarget) = 0;
  NS_IMETHOD GetNativeTarget(nsACString& aNativeTarget) = 0;
  NS_IMETHOD GetPath(nsAString& aPath) = 0;
  NS_IMETHOD GetNativePath(nsACString& aPath) = 0;
  NS_IMETHOD Exists(PRBool* aExists) = 0;
  NS_IMETHOD IsWritable(PRBool* aResult) = 0;
  NS_IMETHOD IsReadable(PRBool* aResult) = 0;
  NS_IMETHOD IsExecutable(PRBool* aResult) = 0;
  NS_IMETHOD IsHidden(PRBool* aResult) = 0;
  NS_IMETHOD IsDirectory(PRBool* aIsDirectory) = 0;
  NS_IMETHOD IsFile(PRBool* aResult) = 0;
  NS_IMETHOD IsSymlink(PRBool* aResult) = 0;
  NS_IMETHOD IsSpecial(PRBool* aResult) = 0;
  NS_IMETHOD CreateUnique(PRUint32 aType, PRUint32 aPermissions) = 0;
  NS_IMETHOD Clone(nsIFile** aResult) = 0;
  NS_IMETHOD Equals(nsIFile* aInFile, PRBool* aResult) = 0;
  // With aRecur false just direct children count; with true, deeper descendants do too.
  NS_IMETHOD Contains(nsIFile* aInFile, PRBool aRecur, PRBool* aResult) = 0;
  NS_IMETHOD GetParent(nsIFile** aParent) = 0;
  NS_IMETHOD GetDirectoryEntries(nsISimpleEnumerator** aDirectoryEntries) = 0;
};

// Extends the nsIFile vtable, so a new method in the base class would move each slot below.
class nsILocalFile : public nsIFile {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xaa610f20, 0xa889, 0x11d3, {0x8c, 0x81, 0x00, 0x00, 0x64, 0x65, 0x73, 0x74}})

  NS_IMETHOD InitWithPath(const nsAString& aPath) = 0;
  NS_IMETHOD InitWithNativePath(const nsACString& aPath) = 0;
  // Makes this object name the same file as aFile (re-reading nothing cached).
  NS_IMETHOD InitWithFile(nsILocalFile* aFile) = 0;
  NS_IMETHOD GetFollowLinks(PRBool* aFollowLinks) = 0;
  NS_IMETHOD SetFollowLinks(PRBool aFollowLinks) = 0;
  NS_IMETHOD OpenNSPRFileDesc(PRInt32 aFlags, PRInt32 aMode, PRFileDesc** aResult) = 0;
  // The FILE belongs to the C runtime that opened it, so it must be used and closed with that same
  // runtime.
  NS_IMETHOD OpenANSIFileDesc(const char* aMode, FILE** aResult) = 0;
  NS_IMETHOD Load(PRLibrary** aResult) = 0;
  NS_IMETHOD GetDiskSpaceAvailable(PRInt64* aDiskSpaceAvailable) = 0;
  NS_IMETHOD AppendRelativePath(const nsAString& aRelativeFilePath) = 0;
  NS_IMETHOD AppendRelativeNativePath(const nsACString& aRelativeFilePath) = 0;
  NS_IMETHOD GetPersistentDescriptor(nsACString& aPersistentDescriptor) = 0;
  NS_IMETHOD SetPersistentDescriptor(const nsACString& aPersistentDescriptor) = 0;
  NS_IMETHOD Reveal() = 0;
  NS_IMETHOD Launch() = 0;
  NS_IMETHOD GetRelativeDescriptor(nsILocalFile* aFromFile, nsACString& aResult) = 0;
  // aFromFile has to be the same base that GetRelativeDescriptor was given, or the descriptor
  // resolves to another place.
  NS_IMETHOD SetRelativeDescriptor(nsILocalFile* aFromFile,
                                   const nsACString& aRelativeDesc) = 0;
};
