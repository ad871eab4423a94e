// A reference host for one test: a fresh profile folder, the module DLL
// registered through its entry point, started as a browser starts.
#pragma once

#include <string>

#include "host/runtime/Host.h"

class TestHost {
 public:
  // A new, empty profile; the host is not started yet.
  TestHost();
  // Removes the profile folder (after Quit).
  ~TestHost();

  // Starts the host on this profile with the module registered.
  nsresult Start(bool aWithModule = true);
  void Quit();
  // Quit, then Start again on the same profile.
  nsresult Restart(bool aWithModule = true);

  const std::wstring& profileDir() const { return mProfileDir; }
  static std::wstring ModulePath();

 private:
  std::wstring mProfileDir;
};

// Deletes HKEY_CURRENT_USER\Software\GeckoTavloraToolbar and everything below it.
void ClearToolbarRegistry();

// A fresh folder under the temporary directory, removed with its files.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::wstring& path() const { return mPath; }
  std::wstring File(const std::wstring& aName) const { return mPath + L"\\" + aName; }

 private:
  std::wstring mPath;
};

// Removes a folder and everything in it.
void RemoveTree(const std::wstring& aPath);
