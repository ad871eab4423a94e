// The shape every owner of a Windows resource here shares: one move-only
// type per release function, with Get, Take, Reset and Receive. Releasing
// keeps GetLastError as it was, so an owner going out of scope never hides
// the error of the call that failed before it.
#pragma once

#include <windows.h>

#include <utility>

namespace win {

// Traits: `Handle`, `static Handle Null()`, `static bool IsValid(Handle)`,
// `static void Close(Handle)`.
template <class Traits>
class ScopedGeneric {
 public:
  using Handle = typename Traits::Handle;

  ScopedGeneric() = default;
  explicit ScopedGeneric(Handle aHandle) : mHandle(aHandle) {}
  ScopedGeneric(ScopedGeneric&& aOther) noexcept : mHandle(aOther.Take()) {}
  ScopedGeneric& operator=(ScopedGeneric&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Take());
    return *this;
  }
  ScopedGeneric(const ScopedGeneric&) = delete;
  ScopedGeneric& operator=(const ScopedGeneric&) = delete;
  ~ScopedGeneric() { Reset(); }

  Handle Get() const { return mHandle; }
  bool IsValid() const { return Traits::IsValid(mHandle); }
  explicit operator bool() const { return IsValid(); }

  // Gives up ownership: the caller releases what is returned.
  Handle Take() { return std::exchange(mHandle, Traits::Null()); }

  // Releases what is held and takes aHandle.
  void Reset(Handle aHandle = Traits::Null()) {
    Handle old = std::exchange(mHandle, aHandle);
    if (Traits::IsValid(old) && old != aHandle) {
      const DWORD error = GetLastError();
      Traits::Close(old);
      SetLastError(error);
    }
  }

  // For out-parameters: releases what is held first.
  Handle* Receive() {
    Reset();
    return &mHandle;
  }

 private:
  Handle mHandle = Traits::Null();
};

}  // namespace win
