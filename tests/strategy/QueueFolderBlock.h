// The tag queue's folder taken away for a test: a file stands in its place,
// so that no queue file can be named in it, and the empty folder is back
// when the object goes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

class QueueFolderBlock {
 public:
  // aFolder: the queue folder, with its trailing backslash; it must be empty.
  explicit QueueFolderBlock(std::wstring aFolder) : mPath(std::move(aFolder)) {
    mPath.pop_back();
    if (!RemoveDirectoryW(mPath.c_str())) return;
    const HANDLE file =
        CreateFileW(mPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    mBlocked = file != INVALID_HANDLE_VALUE;
    if (mBlocked) CloseHandle(file);
  }
  ~QueueFolderBlock() {
    DeleteFileW(mPath.c_str());
    CreateDirectoryW(mPath.c_str(), nullptr);
  }
  QueueFolderBlock(const QueueFolderBlock&) = delete;
  QueueFolderBlock& operator=(const QueueFolderBlock&) = delete;

  bool IsBlocked() const { return mBlocked; }

 private:
  std::wstring mPath;
  bool mBlocked = false;
};
