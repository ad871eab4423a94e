// An owned BSTR, freed with SysFreeString.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace win {

class ScopedBstr {
 public:
  ScopedBstr() = default;
  // Adopts aText.
  explicit ScopedBstr(BSTR aText) : mText(aText) {}
  // A copy of aText; raises std::bad_alloc when it cannot be made.
  static ScopedBstr FromText(std::wstring_view aText) {
    BSTR text = ::SysAllocStringLen(aText.data(), static_cast<UINT>(aText.size()));
    if (!text) throw std::bad_alloc();
    return ScopedBstr(text);
  }
  ScopedBstr(ScopedBstr&& aOther) noexcept : mText(aOther.Take()) {}
  ScopedBstr& operator=(ScopedBstr&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Take());
    return *this;
  }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  ~ScopedBstr() { Reset(); }

  BSTR Get() const { return mText; }
  // Gives up ownership.
  BSTR Take() { return std::exchange(mText, nullptr); }
  void Reset(BSTR aText = nullptr) {
    BSTR old = std::exchange(mText, aText);
    if (old && old != aText) {
      const DWORD error = GetLastError();
      ::SysFreeString(old);
      SetLastError(error);
    }
  }
  // For out-parameters: frees what is held first.
  BSTR* Receive() {
    Reset();
    return &mText;
  }

  // Length in characters; a null BSTR is the empty text.
  UINT Length() const { return ::SysStringLen(mText); }
  std::wstring ToString() const { return mText ? std::wstring(mText, Length()) : std::wstring(); }

 private:
  BSTR mText = nullptr;
};

}  // namespace win
