// GDI owners: objects (DeleteObject), icons (DestroyIcon), device contexts
// from GetDC (ReleaseDC) apart from those of CreateDC/CreateCompatibleDC
// (DeleteDC), and an object selected into a DC, put back on destruction.
#pragma once

#include <windows.h>

#include <utility>

#include "win/ScopedGeneric.h"

namespace win {

template <class T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aObject) { return aObject != nullptr; }
  static void Close(Handle aObject) { ::DeleteObject(aObject); }
};

template <class T>
using ScopedGdiObject = ScopedGeneric<GdiObjectTraits<T>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedRegion = ScopedGdiObject<HRGN>;

struct IconTraits {
  using Handle = HICON;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aIcon) { return aIcon != nullptr; }
  static void Close(Handle aIcon) { ::DestroyIcon(aIcon); }
};

using ScopedIcon = ScopedGeneric<IconTraits>;

// A DC made with CreateDC or CreateCompatibleDC.
struct CreatedDcTraits {
  using Handle = HDC;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aDc) { return aDc != nullptr; }
  static void Close(Handle aDc) { ::DeleteDC(aDc); }
};

using ScopedCreateDC = ScopedGeneric<CreatedDcTraits>;

// The DC of a window (or of the screen for a null window) from GetDC.
class ScopedGetDC {
 public:
  explicit ScopedGetDC(HWND aWindow) : mWindow(aWindow), mDc(::GetDC(aWindow)) {}
  ScopedGetDC(const ScopedGetDC&) = delete;
  ScopedGetDC& operator=(const ScopedGetDC&) = delete;
  ~ScopedGetDC() {
    if (mDc) {
      const DWORD error = GetLastError();
      ::ReleaseDC(mWindow, mDc);
      SetLastError(error);
    }
  }

  // Null when GetDC failed.
  HDC Get() const { return mDc; }
  explicit operator bool() const { return mDc != nullptr; }

 private:
  HWND mWindow;
  HDC mDc;
};

// Selects an object into a DC and selects the previous one back when it
// goes. The object stays owned by the caller and must outlive the guard.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC aDc, HGDIOBJ aObject)
      : mDc(aDc), mPrevious(::SelectObject(aDc, aObject)) {}
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
  ~ScopedSelectObject() {
    if (mPrevious && mPrevious != HGDI_ERROR) ::SelectObject(mDc, mPrevious);
  }

  // False when SelectObject refused the object.
  bool IsSelected() const { return mPrevious && mPrevious != HGDI_ERROR; }

 private:
  HDC mDc;
  HGDIOBJ mPrevious;
};

}  // namespace win
