// String containers passed by reference across interfaces. Their storage is
// owned by the host's string functions; both sides reach them through the
// glue, so neither frees memory of the other's heap.
#pragma once

#include <string>

#include "platform/nscore.h"

class nsACString {
 public:
  nsACString(const nsACString&) = delete;
  nsACString& operator=(const nsACString&) = delete;

  // The current text (a copy).
  std::string Str() const;
  // Replaces the text.
  nsresult Assign(const char* aData, PRUint32 aLength = UINT32_MAX);
  nsresult Assign(const std::string& aText) {
    return Assign(aText.data(), static_cast<PRUint32>(aText.size()));
  }

 protected:
  nsACString() = default;
  ~nsACString() = default;

 private:
  friend struct HostStringAccess;
  void* mStorage[2] = {nullptr, nullptr};
};

class nsAString {
 public:
  nsAString(const nsAString&) = delete;
  nsAString& operator=(const nsAString&) = delete;

  std::wstring Str() const;
  nsresult Assign(const PRUnichar* aData, PRUint32 aLength = UINT32_MAX);
  nsresult Assign(const std::wstring& aText) {
    return Assign(aText.data(), static_cast<PRUint32>(aText.size()));
  }

 protected:
  nsAString() = default;
  ~nsAString() = default;

 private:
  friend struct HostStringAccess;
  void* mStorage[2] = {nullptr, nullptr};
};

// A narrow string container on the stack: initialised and finished by the host.
class nsCStringContainer : public nsACString {
 public:
  nsCStringContainer();
  explicit nsCStringContainer(const std::string& aText) : nsCStringContainer() {
    Assign(aText);
  }
  ~nsCStringContainer();
};

class nsStringContainer : public nsAString {
 public:
  nsStringContainer();
  explicit nsStringContainer(const std::wstring& aText) : nsStringContainer() {
    Assign(aText);
  }
  ~nsStringContainer();
};

// Entry points the host exports for the containers above.
extern "C" {
typedef nsresult (*NS_CStringContainerInitFunc)(nsACString&);
typedef void (*NS_CStringContainerFinishFunc)(nsACString&);
typedef PRUint32 (*NS_CStringGetDataFunc)(const nsACString&, const char**);
typedef nsresult (*NS_CStringSetDataFunc)(nsACString&, const char*, PRUint32);
typedef nsresult (*NS_StringContainerInitFunc)(nsAString&);
typedef void (*NS_StringContainerFinishFunc)(nsAString&);
typedef PRUint32 (*NS_StringGetDataFunc)(const nsAString&, const PRUnichar**);
typedef nsresult (*NS_StringSetDataFunc)(nsAString&, const PRUnichar*, PRUint32);
}
