// The glue and the reference host's xpcom.dll: the frozen functions are the
// library's, found where a module looks for them, and behave as a host's.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "host/runtime/Host.h"
#include "platform/ComPtr.h"
#include "platform/glue.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIFile.h"
#include "platform/nsIMemory.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsMemory.h"
#include "platform/nsStringAPI.h"

namespace {

// Finds the exported functions of xpcom.dll by name and calls them through typed pointers,
// checking strings, memory, files and the service managers. HostFunction does the lookup, and
// Library() keeps the string and heap entries in one Functions object shared by the string tests.
// The manager test starts and quits the host itself and expects it stopped beforehand; the
// allocator and string tests start no host and rely on the library alone. Most string tests walk a
// table of cases that ends at a row whose key pointer is null.
template <class Func>
Func HostFunction(const char* aName) {
  // The cast checks nothing: Func must be the typedef that belongs to aName, and a name that is
  // not found gives a null pointer of that type.
  return reinterpret_cast<Func>(glue::FindHostEntry(aName));
}

TEST(HostLibraryTest, TheFrozenFunctionsComeFromXpcomDll) {
  static const char* const kNames[] = {"NS_GetServiceManager",
                                       "NS_GetComponentManager",
                                       "NS_GetComponentRegistrar",
                                       "NS_GetMemoryManager",
                                       "NS_Alloc",
                                       "NS_Realloc",
                                       "NS_Free",
                                       "NS_NewLocalFile",
                                       "NS_NewNativeLocalFile",
                                       "NS_StringContainerInit",
                                       "NS_StringContainerInit2",
                                       "NS_StringContainerFinish",
                                       "NS_StringGetData",
                                       "NS_StringGetMutableData",
                                       "NS_StringCloneData",
                                       "NS_StringSetData",
                                       "NS_StringSetDataRange",
                                       "NS_StringCopy",
                                       "NS_CStringContainerInit",
                                       "NS_CStringContainerInit2",
                                       "NS_CStringContainerFinish",
                                       "NS_CStringGetData",
                                       "NS_CStringGetMutableData",
                                       "NS_CStringCloneData",
                                       "NS_CStringSetData",
                                       "NS_CStringSetDataRange",
                                       "NS_CStringCopy",
                                       "NS_CStringToUTF16",
                                       "NS_UTF16ToCString",
                                       nullptr};
  // GetModuleHandleA loads nothing. It finds the library only if the process has it already, which
  // is the condition under test.
  HMODULE library = GetModuleHandleA("xpcom.dll");
  ASSERT_NE(nullptr, library) << "the host's programs load xpcom.dll";
  // A null name gives the handle of the executable, used below to show that the program does not
  // export the same names.
  HMODULE program = GetModuleHandleA(nullptr);
  for (const char* const* name = kNames; *name; ++name) {
    SCOPED_TRACE(*name);
    void* entry = reinterpret_cast<void*>(GetProcAddress(library, *name));
    EXPECT_NE(nullptr, entry);
    // The glue must return the very address the library exports, not a wrapper of its own.
    EXPECT_EQ(entry, glue::FindHostEntry(*name));
    // Nowhere else: a module that found them elsewhere would not run in a browser.
    EXPECT_EQ(nullptr, reinterpret_cast<void*>(GetProcAddress(program, *name)));
  }
}

TEST(HostLibraryTest, TheManagersAreTheRunningHostsAndOnlyWhileItRuns) {
  // The host is one per process, so this guards against an earlier test that left it running; the
  // next check would be meaningless otherwise.
  ASSERT_FALSE(Host::IsRunning());
  ComPtr<nsIServiceManager> services;
  EXPECT_EQ(NS_ERROR_NOT_INITIALIZED, glue::GetServiceManager(services.Receive()));

  ASSERT_EQ(NS_OK, Host::Start(HostOptions()));
  ASSERT_EQ(NS_OK, glue::GetServiceManager(services.Receive()));
  // One components object serves both interfaces. Each cast selects the matching interface
  // address, since the two need not be equal.
  EXPECT_EQ(static_cast<nsIServiceManager*>(Host::components()), services.Get());
  ComPtr<nsIComponentRegistrar> registrar;
  ASSERT_EQ(NS_OK, glue::GetComponentRegistrar(registrar.Receive()));
  EXPECT_EQ(static_cast<nsIComponentRegistrar*>(Host::components()), registrar.Get());

  // A local file made by the library is the host's, named as asked.
  auto newLocalFile = HostFunction<NS_NewLocalFileFunc>("NS_NewLocalFile");
  auto newNativeLocalFile = HostFunction<NS_NewNativeLocalFileFunc>("NS_NewNativeLocalFile");
  ASSERT_TRUE(newLocalFile && newNativeLocalFile);
  ComPtr<nsILocalFile> file;
  ASSERT_EQ(NS_OK,
            newLocalFile(nsStringContainer(L"C:\\pictures\\one.png"), PR_TRUE, file.Receive()));
  nsStringContainer path;
  ASSERT_EQ(NS_OK, file->GetPath(path));
  EXPECT_EQ(L"C:\\pictures\\one.png", path.Str());
  // The same ComPtr receives the second file, so from here on it no longer refers to one.png.
  ASSERT_EQ(NS_OK, newNativeLocalFile(nsCStringContainer("C:\\two.jpg"), PR_FALSE, file.Receive()));
  nsStringContainer leaf;
  // The path was given as narrow text and is read back wide: the leaf of C:\two.jpg is two.jpg.
  ASSERT_EQ(NS_OK, file->GetLeafName(leaf));
  EXPECT_EQ(L"two.jpg", leaf.Str());

  // The host's objects are released before Quit, so none of these references outlives the host
  // that made them.
  services.Reset();
  registrar.Reset();
  file.Reset();
  Host::Quit();
  EXPECT_EQ(NS_ERROR_NOT_INITIALIZED, glue::GetServiceManager(services.Receive()));
  // The function pointer and the path string stay usable because xpcom.dll remains loaded; what
  // has gone is the running host, and the call reports that.
  EXPECT_EQ(NS_ERROR_NOT_INITIALIZED, newLocalFile(path, PR_FALSE, file.Receive()));
}

TEST(HostLibraryTest, TheAllocatorIsTheMemoryManagers) {
  ComPtr<nsIMemory> memory;
  // The entry is called straight after the lookup, with no host started: the memory manager has to
  // be available regardless.
  ASSERT_EQ(NS_OK, HostFunction<NS_GetMemoryManagerFunc>("NS_GetMemoryManager")(memory.Receive()));
  ASSERT_TRUE(memory);
  ComPtr<nsIMemory> asked;
  EXPECT_EQ(NS_OK, asked.QueryFrom(memory.Get()));
  // The module's blocks and the manager's are one heap.
  char* text = nsMemory::CloneString("tavlora");
  ASSERT_NE(nullptr, text);
  // The block came from nsMemory, 8 bytes with its terminator, and is grown to 64 by the manager.
  // That works, and the text survives, only if both use one heap.
  text = static_cast<char*>(memory->Realloc(text, 64));
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("tavlora", text);
  memory->Free(text);
}

// ---- strings ---------------------------------------------------------------------

struct Functions {
  // The member initialisers run when the object is built, so constructing a Functions performs all
  // the lookups at once.
  NS_StringContainerInit2Func init2 =
      HostFunction<NS_StringContainerInit2Func>("NS_StringContainerInit2");
  NS_StringContainerFinishFunc finish =
      HostFunction<NS_StringContainerFinishFunc>("NS_StringContainerFinish");
  NS_StringGetDataFunc getData = HostFunction<NS_StringGetDataFunc>("NS_StringGetData");
  NS_StringGetMutableDataFunc getMutableData =
      HostFunction<NS_StringGetMutableDataFunc>("NS_StringGetMutableData");
  NS_StringCloneDataFunc cloneData = HostFunction<NS_StringCloneDataFunc>("NS_StringCloneData");
  NS_StringSetDataRangeFunc setDataRange =
      HostFunction<NS_StringSetDataRangeFunc>("NS_StringSetDataRange");
  NS_StringCopyFunc copy = HostFunction<NS_StringCopyFunc>("NS_StringCopy");
  NS_CStringToUTF16Func toUtf16 = HostFunction<NS_CStringToUTF16Func>("NS_CStringToUTF16");
  NS_UTF16ToCStringFunc toCString = HostFunction<NS_UTF16ToCStringFunc>("NS_UTF16ToCString");
  NS_FreeFunc free = HostFunction<NS_FreeFunc>("NS_Free");
  NS_AllocFunc alloc = HostFunction<NS_AllocFunc>("NS_Alloc");
};

const Functions& Library() {
  // A local static is built at the first call and not at program start; later calls reuse the same
  // pointers.
  static const Functions functions;
  return functions;
}

TEST(HostLibraryTest, SetDataRangeReplacesCutsAndAppends) {
  // As a cut offset this value means the end of the string, as a cut length everything from the
  // offset on, and as a data length that the data runs to its terminator.
  constexpr PRUint32 kAll = UINT32_MAX;
  struct Case {
    const wchar_t* before;
    PRUint32 cutOffset;
    PRUint32 cutLength;
    const wchar_t* data;
    PRUint32 dataLength;
    const wchar_t* after;
  };
  static const Case kCases[] = {
      {L"hello", 0, kAll, L"bye", kAll, L"bye"},             // the whole text
      {L"hello", kAll, 0, L" world", kAll, L"hello world"},  // appended
      {L"hello", 1, 3, L"ipp", kAll, L"hippo"},              // the middle
      {L"hello", 2, kAll, nullptr, 0, L"he"},                // cut to the end
      {L"hello", 9, 2, L"!", 1, L"hello!"},                  // past the end: at the end
      {L"hello", 0, 0, L"ab", 1, L"ahello"},                 // only dataLength of the data
      {L"hello", 4, 9, L"", 0, L"hell"},                     // a cut past the end stops there
      {L"", 0, 0, L"", kAll, L""},
      {nullptr, 0, 0, nullptr, 0, nullptr},
  };
  // The end is a null pointer, not an empty text, so the row whose text is empty still runs.
  for (const Case* row = kCases; row->before; ++row) {
    SCOPED_TRACE(std::wstring(row->before) + L" / " + (row->data ? row->data : L"(null)"));
    nsStringContainer text(row->before);
    // For the row 1, 3, "ipp" the cut takes "ell" out of "hello" and leaves "h" and "o" around the
    // new text: "hippo". Offset 9 is brought back to 5, the length of "hello", so "!" is appended.
    // For 4, 9 there is one character left to cut, which gives "hell".
    ASSERT_EQ(NS_OK, Library().setDataRange(text, row->cutOffset, row->cutLength, row->data,
                                            row->dataLength));
    EXPECT_EQ(row->after, text.Str());
  }
}

TEST(HostLibraryTest, SetDataRangeTakesDataFromTheStringItself) {
  nsStringContainer text(L"tic");
  const PRUnichar* data = nullptr;
  // data points into the string's own characters and length is 3.
  const PRUint32 length = Library().getData(text, &data, nullptr);
  // Appending may move the string to a larger buffer, so the library has to keep the source
  // characters readable until they are copied; "tic" then becomes "tictic".
  ASSERT_EQ(NS_OK, Library().setDataRange(text, UINT32_MAX, 0, data, length));
  EXPECT_EQ(L"tictic", text.Str());
  nsStringContainer copy;
  ASSERT_EQ(NS_OK, Library().copy(copy, text));
  // Source and target are the same string: clearing the target before reading the source would
  // lose the text.
  ASSERT_EQ(NS_OK, Library().copy(text, text));
  EXPECT_EQ(L"tictic", copy.Str());
  EXPECT_EQ(L"tictic", text.Str());
}

TEST(HostLibraryTest, InitialisedContainersDependCopyOrAdopt) {
  static const wchar_t kText[] = L"dropped.png";
  struct Case {
    PRUint32 flags;
    PRUint32 length;
    bool callersData;  // GetData hands back kText itself
    PRBool terminated;
    const wchar_t* text;
  };
  static const Case kCases[] = {
      {0, UINT32_MAX, false, PR_TRUE, L"dropped.png"},
      {0, 7, false, PR_TRUE, L"dropped"},
      {NS_STRING_CONTAINER_INIT_DEPEND, UINT32_MAX, true, PR_TRUE, L"dropped.png"},
      {NS_STRING_CONTAINER_INIT_DEPEND | NS_STRING_CONTAINER_INIT_SUBSTRING, 7, true, PR_FALSE,
       L"dropped"},
      {NS_STRING_CONTAINER_INIT_ADOPT, UINT32_MAX, false, PR_TRUE, L"dropped.png"},
      {0, 0, false, PR_FALSE, nullptr},
  };
  // The last row has a null text, so its remaining values are never used.
  for (const Case* row = kCases; row->text; ++row) {
    SCOPED_TRACE(row->flags);
    const wchar_t* given = kText;
    if (row->flags & NS_STRING_CONTAINER_INIT_ADOPT) {
      // The container takes over a block of the host's heap.
      auto* block = static_cast<wchar_t*>(Library().alloc(sizeof(kText)));
      // The block holds 12 wide characters, 11 of text and the terminator, which is 24 bytes with
      // the 2-byte wchar_t of Windows. init2 takes it over, so the test does not free it.
      ASSERT_NE(nullptr, block);
      std::memcpy(block, kText, sizeof(kText));
      given = block;
    }
    // Raw storage keeps the C++ constructor and destructor out of the way: init2 must see a
    // container that owns nothing yet, and finish below must be the one call that ends it.
    alignas(nsStringContainer) unsigned char storage[sizeof(nsStringContainer)];
    auto& container = *reinterpret_cast<nsStringContainer*>(storage);
    ASSERT_EQ(NS_OK, Library().init2(container, given, row->length, row->flags));
    const PRUnichar* data = nullptr;
    // The start value is neither PR_TRUE nor PR_FALSE, so a call that left the flag unwritten
    // would fail the comparison.
    PRBool terminated = -1;
    const PRUint32 length = Library().getData(container, &data, &terminated);
    // The length has to be passed on, because the substring row points at 7 characters in the
    // middle of a longer text with no terminator after them.
    EXPECT_EQ(row->text, std::wstring(data, length));
    // Only the two depending rows give back the address of kText. The adopted row gives back the
    // heap block and the plain rows a copy.
    EXPECT_EQ(row->callersData, data == kText);
    EXPECT_EQ(row->terminated, terminated);
    // A change makes the string's own copy; the caller's data stays as it was.
    ASSERT_EQ(NS_OK, Library().setDataRange(container, 0, 1, L"D", 1));
    // The pointer is fetched again because the change may have replaced the buffer. Even the row
    // that began as an unterminated substring must be terminated now.
    Library().getData(container, &data, &terminated);
    EXPECT_NE(kText, data);
    EXPECT_EQ(PR_TRUE, terminated);
    EXPECT_STREQ(L"dropped.png", kText);
    Library().finish(container);
  }
}

TEST(HostLibraryTest, AContainerTheHostNeverFilledReadsAsEmpty) {
  // All zero, as the glue leaves a container when no host answers.
  alignas(nsStringContainer) unsigned char storage[sizeof(nsStringContainer)] = {};
  // Neither init2 nor finish is called: the zero bytes themselves must be readable as an empty
  // string.
  auto& container = *reinterpret_cast<nsStringContainer*>(storage);
  const PRUnichar* data = nullptr;
  PRBool terminated = PR_FALSE;
  EXPECT_EQ(0u, Library().getData(container, &data, &terminated));
  // An empty result still needs a valid pointer to a terminator, because callers read the data as
  // a C string.
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(L'\0', data[0]);
  EXPECT_EQ(PR_TRUE, terminated);
}

TEST(HostLibraryTest, MutableDataResizesAndClonesAreTerminatedCopies) {
  nsStringContainer text(L"abc");
  PRUnichar* data = nullptr;
  // Growing from 3 to 5 keeps "abc"; the two new characters have no promised content until they
  // are written below.
  ASSERT_EQ(5u, Library().getMutableData(text, 5, &data));
  ASSERT_NE(nullptr, data);
  data[3] = L'd';
  data[4] = L'e';
  EXPECT_EQ(L"abcde", text.Str());
  // Shrinking cuts at the new length, so "abcde" becomes "ab".
  ASSERT_EQ(2u, Library().getMutableData(text, 2, &data));
  EXPECT_EQ(L"ab", text.Str());
  // This length asks for no resize: the size stays 2, and data is refreshed for the comparison
  // with the clone.
  ASSERT_EQ(2u, Library().getMutableData(text, UINT32_MAX, &data));

  PRUnichar* clone = Library().cloneData(text);
  ASSERT_NE(nullptr, clone);
  EXPECT_STREQ(L"ab", clone);
  EXPECT_NE(data, clone);
  // The clone belongs to the caller and goes back through NS_Free, the same heap it came from.
  Library().free(clone);
}

TEST(HostLibraryTest, ConversionsFollowTheirEncoding) {
  struct Case {
    nsCStringEncoding encoding;
    const char* narrow;
    const wchar_t* wide;
  };
  static const Case kCases[] = {
      {NS_CSTRING_ENCODING_UTF8, "caf\xc3\xa9 \xe2\x82\xac", L"caf\u00e9 \u20ac"},
      {NS_CSTRING_ENCODING_ASCII, "plain text", L"plain text"},
      {NS_CSTRING_ENCODING_NATIVE_FILESYSTEM, "C:\\images\\a.png", L"C:\\images\\a.png"},
      {NS_CSTRING_ENCODING_UTF8, "", L""},
      {NS_CSTRING_ENCODING_ASCII, nullptr, nullptr},
  };
  // The empty text is a real case; the null narrow pointer ends the table.
  for (const Case* row = kCases; row->narrow; ++row) {
    SCOPED_TRACE(row->narrow);
    // The targets start with "old" so that a conversion that writes nothing is noticed, which
    // matters most for the empty row.
    nsStringContainer wide(L"old");
    // In the UTF-8 row 9 bytes become 6 characters: the accented e takes two bytes and the euro
    // sign three. The call below must produce the same 9 bytes again.
    ASSERT_EQ(NS_OK, Library().toUtf16(nsCStringContainer(row->narrow), row->encoding, wide));
    EXPECT_EQ(row->wide, wide.Str());
    nsCStringContainer narrow("old");
    ASSERT_EQ(NS_OK, Library().toCString(nsStringContainer(row->wide), row->encoding, narrow));
    EXPECT_EQ(row->narrow, narrow.Str());
  }
  nsStringContainer wide;
  // The value 7 is cast in on purpose as an encoding the function does not accept; it must answer
  // with an error and not convert by some default.
  EXPECT_EQ(NS_ERROR_ILLEGAL_VALUE,
            Library().toUtf16(nsCStringContainer("x"), static_cast<nsCStringEncoding>(7), wide));
}

}  // namespace
