// The host library's string functions. A container's 16 bytes hold the
// library's own string state: its own copy of the text, or (for a container
// made to depend on the caller's data) the caller's pointer and length. A
// container that was never initialised (all zero) reads as empty.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <type_traits>

#include "platform/nsStringAPI.h"

namespace {

// The library's view of a container's bytes. With own set, data and length mirror that text and
// must be refreshed after each change to it. With own null and data set, the text belongs to the
// caller and has to outlive the string. With both null, the string is empty.
template <class Char>
struct StringState {
  std::basic_string<Char>* own;  // the text when the string holds a copy
  const Char* data;              // own's text, or the caller's
  PRUint32 length;
  PRBool terminated;  // whether data[length] is a zero
};

// The state is built inside storage that the caller declares as a container, so a field added to
// StringState without a matching change to the container types stops the build here.
static_assert(sizeof(StringState<char>) == sizeof(nsCStringContainer));
static_assert(sizeof(StringState<PRUnichar>) == sizeof(nsStringContainer));
static_assert(alignof(StringState<PRUnichar>) == alignof(nsStringContainer));

template <class Char>
using Text = std::basic_string<Char>;

// Finds the state at the very address of the string reference, so each nsAString or nsACString
// passed in has to be the start of a container. The const is stripped so that one template serves
// readers and writers; readers take the result as a const reference again. std::launder is there
// because the object in that storage was made by placement new under another type.
template <class Char, class S>
StringState<Char>& StateOf(S& aString) {
  return *std::launder(reinterpret_cast<StringState<Char>*>(
      const_cast<std::remove_const_t<S>*>(&aString)));
}

template <class Char>
PRUint32 LengthOf(const Char* aData) {
  if constexpr (std::is_same_v<Char, char>) {
    return static_cast<PRUint32>(std::strlen(aData));
  } else {
    return static_cast<PRUint32>(std::wcslen(aData));
  }
}

// One static zero per character type. It stands in for a null data pointer, so readers get a
// valid, terminated string without an allocation.
template <class Char>
const Char* Empty() {
  static const Char kEmpty[1] = {};
  return kEmpty;
}

// Writes an empty state over whatever the bytes held and frees nothing, so a container that
// already owns text has to go through Finish first.
template <class Char>
void Start(void* aContainer) {
  new (aContainer) StringState<Char>{nullptr, nullptr, 0, PR_TRUE};
}

// Makes aText the string's own text.
template <class Char>
void Keep(StringState<Char>& aState, Text<Char>&& aText) {
  if (aState.own) {
    *aState.own = std::move(aText);
  } else {
    // The only allocation in Keep comes before data and length are touched, so if it throws, the
    // state still describes the old text.
    aState.own = new Text<Char>(std::move(aText));
  }
  // Moving text in can change the buffer, so the mirrored pointer and length are taken again from
  // own.
  aState.data = aState.own->c_str();
  aState.length = static_cast<PRUint32>(aState.own->size());
  aState.terminated = PR_TRUE;
}

// Deletes only the string's own copy; data that the string merely depended on stays with the
// caller. Starting the state afresh makes a second Finish harmless, as own is null by then.
template <class Char>
void Finish(StringState<Char>& aState) {
  delete aState.own;
  Start<Char>(&aState);
}

// Sets up a container from the caller's data in one of three ways: adopt, depend or copy. The
// state is made empty first, so null data gives an empty string and a failed allocation leaves a
// container that can still be passed to Finish.
template <class Char>
nsresult InitWith(void* aContainer, const Char* aData, PRUint32 aLength, PRUint32 aFlags) {
  Start<Char>(aContainer);
  if (!aData) return NS_OK;
  StringState<Char>& state = *static_cast<StringState<Char>*>(aContainer);
  // UINT32_MAX as a length means that the data is zero-terminated and has to be measured. Replace
  // reads its data length the same way.
  if (aLength == UINT32_MAX) aLength = LengthOf(aData);
  // Adopt is tested before depend, so it wins when both flags are set.
  if (aFlags & NS_STRING_CONTAINER_INIT_ADOPT) {
    // The data is the string's now; it keeps a copy of its own.
    nsresult rv = NS_OK;
    try {
      Keep(state, Text<Char>(aData, aLength));
    } catch (const std::bad_alloc&) {
      rv = NS_ERROR_OUT_OF_MEMORY;
    }
    // Freed whether or not the copy succeeded, so after this call the caller must not touch or
    // free the data. The block has to come from malloc's heap, which is the one NS_Alloc uses.
    std::free(const_cast<Char*>(aData));
    return rv;
  }
  if (aFlags & NS_STRING_CONTAINER_INIT_DEPEND) {
    state.data = aData;
    state.length = aLength;
    // Without the substring flag the caller vouches for a zero at data[length]; with it, readers
    // are told not to count on one.
    state.terminated = (aFlags & NS_STRING_CONTAINER_INIT_SUBSTRING) ? PR_FALSE : PR_TRUE;
    return NS_OK;
  }
  try {
    Keep(state, Text<Char>(aData, aLength));
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
  return NS_OK;
}

// Returns the length and lends out the text without copying it, so the pointer holds only until
// the string is changed or finished. Either out-parameter may be null. A string with null data
// answers with the shared empty text, length 0 and terminated, so aData never receives null.
template <class Char>
PRUint32 GetData(const StringState<Char>& aState, const Char** aData, PRBool* aTerminated) {
  if (aData) *aData = aState.data ? aState.data : Empty<Char>();
  if (aTerminated) *aTerminated = aState.data ? aState.terminated : PR_TRUE;
  return aState.data ? aState.length : 0;
}

// Replaces aCutLength characters from aCutOffset with aData. Offsets past
// the end are taken as the end; the string is unchanged on failure.
template <class Char>
nsresult Replace(StringState<Char>& aState, PRUint32 aCutOffset, PRUint32 aCutLength,
                 const Char* aData, PRUint32 aDataLength) {
  const Char* current = aState.data ? aState.data : Empty<Char>();
  const PRUint32 length = aState.data ? aState.length : 0;
  // Both clamps subtract only after the offset is known to be within the text, so nothing wraps
  // around. With length 6, offset 10 becomes 6 and the cut becomes 0, which is a plain append;
  // offset 0 with a cut of UINT32_MAX replaces the whole text.
  if (aCutOffset > length) aCutOffset = length;
  if (aCutLength > length - aCutOffset) aCutLength = length - aCutOffset;
  // Null data inserts nothing, whatever length came with it, so the call just deletes the cut
  // range.
  if (!aData) {
    aDataLength = 0;
  } else if (aDataLength == UINT32_MAX) {
    aDataLength = LengthOf(aData);
  }
  try {
    // Built apart first: aData may point into the string itself.
    Text<Char> text;
    // Take "abcdef" with offset 2, cut 3 and data "XY": 6 - 3 + 2 reserves 5 characters, then
    // "ab", "XY" and the 1 character from index 5 give "abXYf". The sum is done in size_t so that
    // two large 32-bit lengths don't wrap on a 64-bit build.
    text.reserve(static_cast<size_t>(length - aCutLength) + aDataLength);
    text.append(current, aCutOffset);
    text.append(aData ? aData : Empty<Char>(), aDataLength);
    text.append(current + aCutOffset + aCutLength, length - aCutOffset - aCutLength);
    // The old text is let go only here, once it and aData have both been read.
    Keep(aState, std::move(text));
  } catch (const std::exception&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
  return NS_OK;
}

// Gives the caller a writable buffer, resized first unless aLength is UINT32_MAX. The result is
// the new length, and 0 is also the answer for an empty string, so failure shows only as a null
// *aData.
template <class Char>
PRUint32 GetMutableData(StringState<Char>& aState, PRUint32 aLength, Char** aData) {
  try {
    // A string that depends on the caller's data, or has none, gets its own copy first, so writes
    // through the returned pointer never reach the caller's buffer.
    if (!aState.own) {
      const Char* data = nullptr;
      const PRUint32 length = GetData(aState, &data, nullptr);
      Keep(aState, Text<Char>(data, length));
    }
    if (aLength != UINT32_MAX) {
      // Growing fills the new characters with zeros and shrinking cuts the end. The buffer may
      // move, so the mirrored pointer is taken again.
      aState.own->resize(aLength);
      aState.data = aState.own->c_str();
      aState.length = aLength;
    }
  } catch (const std::exception&) {
    if (aData) *aData = nullptr;
    return 0;
  }
  if (aData) *aData = &(*aState.own)[0];
  return aState.length;
}

// A zero-terminated copy on the shared heap (NS_Free releases it).
template <class Char>
Char* CloneData(const StringState<Char>& aState) {
  const Char* data = nullptr;
  const PRUint32 length = GetData(aState, &data, nullptr);
  // One extra character holds the terminator: 3 wide characters take (3 + 1) * 2 = 8 bytes. The
  // terminator is written explicitly because the source may not have one.
  Char* copy = static_cast<Char*>(std::malloc((static_cast<size_t>(length) + 1) * sizeof(Char)));
  if (!copy) return nullptr;
  std::memcpy(copy, data, length * sizeof(Char));
  copy[length] = Char();
  return copy;
}

// The destination ends up with its own text even when the source only depends on the caller's
// data. Copying a string onto itself works, because Replace builds the new text before dropping
// the old.
template <class Char>
nsresult Copy(StringState<Char>& aDest, const StringState<Char>& aSource) {
  const Char* data = nullptr;
  const PRUint32 length = GetData(aSource, &data, nullptr);
  return Replace(aDest, 0, UINT32_MAX, data, length);
}

// Anything but UTF-8 maps to the system's ANSI code page, so callers weed out unknown encodings
// with IsEncoding first and handle ASCII before coming here.
UINT CodePageOf(nsCStringEncoding aEncoding) {
  return aEncoding == NS_CSTRING_ENCODING_UTF8 ? CP_UTF8 : CP_ACP;
}

bool IsEncoding(nsCStringEncoding aEncoding) {
  return aEncoding == NS_CSTRING_ENCODING_ASCII || aEncoding == NS_CSTRING_ENCODING_UTF8 ||
         aEncoding == NS_CSTRING_ENCODING_NATIVE_FILESYSTEM;
}

// ASCII is widened (or narrowed) unit by unit; the others go through the
// code page (invalid input becomes replacement characters).
std::wstring Widen(const char* aData, PRUint32 aLength, nsCStringEncoding aEncoding) {
  if (aEncoding == NS_CSTRING_ENCODING_ASCII) {
    std::wstring wide(aLength, L'\0');
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (PRUint32 i = 0; i < aLength; ++i) wide[i] = static_cast<unsigned char>(aData[i]);
    return wide;
  }
  // The Windows conversion calls reject a length of 0 as an error, so empty text is answered
  // without them.
  if (aLength == 0) return std::wstring();
  const UINT codePage = CodePageOf(aEncoding);
  const int size = static_cast<int>(aLength);
  // The first call only measures and the second fills. As the size is passed explicitly, count
  // includes no terminator: the UTF-8 bytes C3 A9 give a count of 1.
  const int count = MultiByteToWideChar(codePage, 0, aData, size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  if (count > 0) MultiByteToWideChar(codePage, 0, aData, size, &wide[0], count);
  return wide;
}

std::string Narrow(const PRUnichar* aData, PRUint32 aLength, nsCStringEncoding aEncoding) {
  if (aEncoding == NS_CSTRING_ENCODING_ASCII) {
    std::string narrow(aLength, '\0');
    // Only the low byte of each unit is kept, so 0x20AC comes out as 0xAC; text beyond 0xFF does
    // not survive this encoding.
    for (PRUint32 i = 0; i < aLength; ++i) narrow[i] = static_cast<char>(aData[i] & 0xFF);
    return narrow;
  }
  if (aLength == 0) return std::string();
  const UINT codePage = CodePageOf(aEncoding);
  const int size = static_cast<int>(aLength);
  // Measured, then filled, as in Widen. The count is in bytes and can exceed the number of units:
  // 0x00E9 in UTF-8 gives 2.
  const int count = WideCharToMultiByte(codePage, 0, aData, size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(count), '\0');
  if (count > 0)
    WideCharToMultiByte(codePage, 0, aData, size, &narrow[0], count, nullptr, nullptr);
  return narrow;
}

}  // namespace

extern "C" {

// ---- wide strings -------------------------------------------------------------

nsresult __cdecl NS_StringContainerInit(nsStringContainer& aContainer) {
  Start<PRUnichar>(&aContainer);
  return NS_OK;
}

// The flags decide who owns aData afterwards; see InitWith. The template's character type is
// deduced from aData.
nsresult __cdecl NS_StringContainerInit2(nsStringContainer& aContainer, const PRUnichar* aData,
                                         PRUint32 aDataLength, PRUint32 aFlags) {
  return InitWith(&aContainer, aData, aDataLength, aFlags);
}

void __cdecl NS_StringContainerFinish(nsStringContainer& aContainer) {
  Finish(StateOf<PRUnichar>(aContainer));
}

PRUint32 __cdecl NS_StringGetData(const nsAString& aString, const PRUnichar** aData,
                                  PRBool* aTerminated) {
  return GetData(StateOf<PRUnichar>(aString), aData, aTerminated);
}

// The buffer is lent, not given: it must not be freed, and a later change to the string may move
// it.
PRUint32 __cdecl NS_StringGetMutableData(nsAString& aString, PRUint32 aDataLength,
                                         PRUnichar** aData) {
  return GetMutableData(StateOf<PRUnichar>(aString), aDataLength, aData);
}

PRUnichar* __cdecl NS_StringCloneData(const nsAString& aString) {
  return CloneData(StateOf<PRUnichar>(aString));
}

// Cutting from 0 with the largest length replaces the whole text, so null data empties the string.
nsresult __cdecl NS_StringSetData(nsAString& aString, const PRUnichar* aData,
                                  PRUint32 aDataLength) {
  return Replace(StateOf<PRUnichar>(aString), 0, UINT32_MAX, aData, aDataLength);
}

nsresult __cdecl NS_StringSetDataRange(nsAString& aString, PRUint32 aCutOffset,
                                       PRUint32 aCutLength, const PRUnichar* aData,
                                       PRUint32 aDataLength) {
  return Replace(StateOf<PRUnichar>(aString), aCutOffset, aCutLength, aData, aDataLength);
}

nsresult __cdecl NS_StringCopy(nsAString& aDest, const nsAString& aSource) {
  return Copy(StateOf<PRUnichar>(aDest), StateOf<PRUnichar>(aSource));
}

// ---- narrow strings -----------------------------------------------------------

nsresult __cdecl NS_CStringContainerInit(nsCStringContainer& aContainer) {
  Start<char>(&aContainer);
  return NS_OK;
}

nsresult __cdecl NS_CStringContainerInit2(nsCStringContainer& aContainer, const char* aData,
                                          PRUint32 aDataLength, PRUint32 aFlags) {
  return InitWith(&aContainer, aData, aDataLength, aFlags);
}

// Has to run once the container is no longer needed, as nothing else frees the text it owns.
void __cdecl NS_CStringContainerFinish(nsCStringContainer& aContainer) {
  Finish(StateOf<char>(aContainer));
}

PRUint32 __cdecl NS_CStringGetData(const nsACString& aString, const char** aData,
                                   PRBool* aTerminated) {
  return GetData(StateOf<char>(aString), aData, aTerminated);
}

PRUint32 __cdecl NS_CStringGetMutableData(nsACString& aString, PRUint32 aDataLength,
                                          char** aData) {
  return GetMutableData(StateOf<char>(aString), aDataLength, aData);
}

char* __cdecl NS_CStringCloneData(const nsACString& aString) {
  return CloneData(StateOf<char>(aString));
}

nsresult __cdecl NS_CStringSetData(nsACString& aString, const char* aData,
                                   PRUint32 aDataLength) {
  return Replace(StateOf<char>(aString), 0, UINT32_MAX, aData, aDataLength);
}

// aCutLength of 0 inserts without removing, and null aData removes without inserting.
nsresult __cdecl NS_CStringSetDataRange(nsACString& aString, PRUint32 aCutOffset,
                                        PRUint32 aCutLength, const char* aData,
                                        PRUint32 aDataLength) {
  return Replace(StateOf<char>(aString), aCutOffset, aCutLength, aData, aDataLength);
}

nsresult __cdecl NS_CStringCopy(nsACString& aDest, const nsACString& aSource) {
  return Copy(StateOf<char>(aDest), StateOf<char>(aSource));
}

// ---- conversions --------------------------------------------------------------

nsresult __cdecl NS_CStringToUTF16(const nsACString& aSource, nsCStringEncoding aSrcEncoding,
                                   nsAString& aDest) {
  if (!IsEncoding(aSrcEncoding)) return NS_ERROR_ILLEGAL_VALUE;
  const char* data = nullptr;
  const PRUint32 length = GetData(StateOf<char>(aSource), &data, nullptr);
  try {
    const std::wstring wide = Widen(data, length, aSrcEncoding);
    // The converted text is a local that ends with this call; Replace copies it into aDest.
    // Passing the size rather than UINT32_MAX keeps zeros inside the text.
    return Replace(StateOf<PRUnichar>(aDest), 0, UINT32_MAX, wide.data(),
                   static_cast<PRUint32>(wide.size()));
  } catch (const std::exception&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
}

nsresult __cdecl NS_UTF16ToCString(const nsAString& aSource, nsCStringEncoding aDestEncoding,
                                   nsACString& aDest) {
  if (!IsEncoding(aDestEncoding)) return NS_ERROR_ILLEGAL_VALUE;
  const PRUnichar* data = nullptr;
  const PRUint32 length = GetData(StateOf<PRUnichar>(aSource), &data, nullptr);
  // The conversion allocates, and an exception must not cross the C interface, so it is turned
  // into an error code here.
  try {
    const std::string narrow = Narrow(data, length, aDestEncoding);
    return Replace(StateOf<char>(aDest), 0, UINT32_MAX, narrow.data(),
                   static_cast<PRUint32>(narrow.size()));
  } catch (const std::exception&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
}

}  // extern "C"

// These checks tie each exported function to the function type declared for it, so a changed
// parameter or return type fails the build rather than a call at run time.
static_assert(std::is_same_v<decltype(&NS_StringContainerInit), NS_StringContainerInitFunc>);
static_assert(std::is_same_v<decltype(&NS_StringContainerInit2), NS_StringContainerInit2Func>);
static_assert(
    std::is_same_v<decltype(&NS_StringContainerFinish), NS_StringContainerFinishFunc>);
static_assert(std::is_same_v<decltype(&NS_StringGetData), NS_StringGetDataFunc>);
static_assert(std::is_same_v<decltype(&NS_StringGetMutableData), NS_StringGetMutableDataFunc>);
static_assert(std::is_same_v<decltype(&NS_StringCloneData), NS_StringCloneDataFunc>);
static_assert(std::is_same_v<decltype(&NS_StringSetData), NS_StringSetDataFunc>);
static_assert(std::is_same_v<decltype(&NS_StringSetDataRange), NS_StringSetDataRangeFunc>);
static_assert(std::is_same_v<decltype(&NS_StringCopy), NS_StringCopyFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringContainerInit), NS_CStringContainerInitFunc>);
static_assert(
    std::is_same_v<decltype(&NS_CStringContainerInit2), NS_CStringContainerInit2Func>);
static_assert(
    std::is_same_v<decltype(&NS_CStringContainerFinish), NS_CStringContainerFinishFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringGetData), NS_CStringGetDataFunc>);
static_assert(
    std::is_same_v<decltype(&NS_CStringGetMutableData), NS_CStringGetMutableDataFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringCloneData), NS_CStringCloneDataFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringSetData), NS_CStringSetDataFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringSetDataRange), NS_CStringSetDataRangeFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringCopy), NS_CStringCopyFunc>);
static_assert(std::is_same_v<decltype(&NS_CStringToUTF16), NS_CStringToUTF16Func>);
static_assert(std::is_same_v<decltype(&NS_UTF16ToCString), NS_UTF16ToCStringFunc>);
