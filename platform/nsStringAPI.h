// String objects passed by reference across interfaces, and the host's
// frozen string functions that make and read them. A string's storage
// belongs to the host: only its functions touch the bytes of a string
// object, so neither side frees memory of the other's heap.
#pragma once

#include <string>

#include "platform/nscore.h"

// The abstract narrow string of interface parameters: opaque, one pointer
// wide, no vtable.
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
  void* mOpaque = nullptr;
};

// The abstract wide string, laid out as nsACString.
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
  void* mOpaque = nullptr;
};

// A narrow string on the caller's stack: 16 bytes that the host initialises
// with its own string object and finishes again. Never copied bytewise.
class nsCStringContainer : public nsACString {
 public:
  nsCStringContainer();
  explicit nsCStringContainer(const std::string& aText) : nsCStringContainer() {
    Assign(aText);
  }
  ~nsCStringContainer();

 private:
  void* mReserved1 = nullptr;
  PRUint32 mReserved2 = 0;
  void* mReserved3 = nullptr;
};

class nsStringContainer : public nsAString {
 public:
  nsStringContainer();
  explicit nsStringContainer(const std::wstring& aText) : nsStringContainer() {
    Assign(aText);
  }
  ~nsStringContainer();

 private:
  void* mReserved1 = nullptr;
  PRUint32 mReserved2 = 0;
  void* mReserved3 = nullptr;
};

// Flags of NS_StringContainerInit2 / NS_CStringContainerInit2.
enum {
  // The container refers to the caller's data, which must outlive it.
  NS_STRING_CONTAINER_INIT_DEPEND = 1 << 1,
  // The container takes over the data, allocated with the host's allocator.
  NS_STRING_CONTAINER_INIT_ADOPT = 1 << 2,
  // The data is not zero-terminated at the given length.
  NS_STRING_CONTAINER_INIT_SUBSTRING = 1 << 3,
};

// Encodings of NS_CStringToUTF16 / NS_UTF16ToCString.
enum nsCStringEncoding {
  NS_CSTRING_ENCODING_ASCII = 0,
  NS_CSTRING_ENCODING_UTF8 = 1,
  NS_CSTRING_ENCODING_NATIVE_FILESYSTEM = 2,
};

// The string functions the host exports (cdecl, by these names). A length
// of UINT32_MAX means "up to the terminating zero"; a cut offset of
// UINT32_MAX appends and a cut length of UINT32_MAX cuts to the end.
// GetData's aTerminated, when not null, tells whether the data is
// zero-terminated at the returned length.
extern "C" {
typedef nsresult(__cdecl* NS_StringContainerInitFunc)(nsStringContainer&);
typedef nsresult(__cdecl* NS_StringContainerInit2Func)(nsStringContainer&, const PRUnichar*,
                                                       PRUint32 aDataLength, PRUint32 aFlags);
typedef void(__cdecl* NS_StringContainerFinishFunc)(nsStringContainer&);
typedef PRUint32(__cdecl* NS_StringGetDataFunc)(const nsAString&, const PRUnichar** aData,
                                                PRBool* aTerminated);
typedef PRUint32(__cdecl* NS_StringGetMutableDataFunc)(nsAString&, PRUint32 aDataLength,
                                                       PRUnichar** aData);
// The copy is allocated with the host's allocator.
typedef PRUnichar*(__cdecl* NS_StringCloneDataFunc)(const nsAString&);
typedef nsresult(__cdecl* NS_StringSetDataFunc)(nsAString&, const PRUnichar* aData,
                                                PRUint32 aDataLength);
typedef nsresult(__cdecl* NS_StringSetDataRangeFunc)(nsAString&, PRUint32 aCutOffset,
                                                     PRUint32 aCutLength,
                                                     const PRUnichar* aData,
                                                     PRUint32 aDataLength);
typedef nsresult(__cdecl* NS_StringCopyFunc)(nsAString& aDest, const nsAString& aSrc);

typedef nsresult(__cdecl* NS_CStringContainerInitFunc)(nsCStringContainer&);
typedef nsresult(__cdecl* NS_CStringContainerInit2Func)(nsCStringContainer&, const char*,
                                                        PRUint32 aDataLength, PRUint32 aFlags);
typedef void(__cdecl* NS_CStringContainerFinishFunc)(nsCStringContainer&);
typedef PRUint32(__cdecl* NS_CStringGetDataFunc)(const nsACString&, const char** aData,
                                                 PRBool* aTerminated);
typedef PRUint32(__cdecl* NS_CStringGetMutableDataFunc)(nsACString&, PRUint32 aDataLength,
                                                        char** aData);
typedef char*(__cdecl* NS_CStringCloneDataFunc)(const nsACString&);
typedef nsresult(__cdecl* NS_CStringSetDataFunc)(nsACString&, const char* aData,
                                                 PRUint32 aDataLength);
typedef nsresult(__cdecl* NS_CStringSetDataRangeFunc)(nsACString&, PRUint32 aCutOffset,
                                                      PRUint32 aCutLength, const char* aData,
                                                      PRUint32 aDataLength);
typedef nsresult(__cdecl* NS_CStringCopyFunc)(nsACString& aDest, const nsACString& aSrc);

typedef nsresult(__cdecl* NS_CStringToUTF16Func)(const nsACString& aSource,
                                                 nsCStringEncoding aSrcEncoding,
                                                 nsAString& aDest);
typedef nsresult(__cdecl* NS_UTF16ToCStringFunc)(const nsAString& aSource,
                                                 nsCStringEncoding aDestEncoding,
                                                 nsACString& aDest);
}
