// The owners release what they hold exactly once, hand it over on move,
// Take and Receive, and leave GetLastError alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <utility>

#include "win/ScopedBstr.h"
#include "win/ScopedClipboard.h"
#include "win/ScopedGdi.h"
#include "win/ScopedHandle.h"
#include "win/ScopedRegKey.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"
#include "win/WindowSubclass.h"

namespace {

// Asks the system whether the handle value is in use. Windows may give a closed value to a new
// handle, so ask before anything else is opened.
bool IsOpenHandle(HANDLE aHandle) {
  DWORD flags = 0;
  return GetHandleInformation(aHandle, &flags) != FALSE;
}

TEST(ScopedHandleTest, MoveTakeAndResetCloseOnce) {
  // Kept as a bare value beside the owners, to ask about the handle after they are gone.
  HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  {
    win::ScopedHandle first(raw);
    win::ScopedHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(second.Get(), raw);
    // Each move has to empty its source. If second still held the handle here, both owners would
    // close it at the end of the block.
    first = std::move(second);  // back again: still open
    EXPECT_TRUE(IsOpenHandle(raw));
  }
  EXPECT_FALSE(IsOpenHandle(raw)) << "the last owner closes it";

  win::ScopedHandle owner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE taken = owner.Take();
  EXPECT_FALSE(owner.IsValid());
  EXPECT_TRUE(IsOpenHandle(taken));
  CloseHandle(taken);  // taken: ours to close

  // INVALID_HANDLE_VALUE, as CreateFile fails, holds nothing.
  win::ScopedHandle failed(CreateFileW(L"C:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  // INVALID_HANDLE_VALUE is not null, so a test for null alone would take the failed open for a
  // handle.
  EXPECT_FALSE(failed.IsValid());
}

TEST(ScopedHandleTest, ReleaseKeepsTheLastError) {
  win::ScopedHandle owner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE raw = owner.Get();
  // Set after the event is created, as that call may itself change the last error.
  SetLastError(ERROR_FILE_NOT_FOUND);
  owner.Reset();
  // Read before IsOpenHandle, which fails on the closed handle and sets an error of its own.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(IsOpenHandle(raw));

  // Receive releases what was held before the call fills it.
  owner.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  raw = owner.Get();
  HANDLE* slot = owner.Receive();
  EXPECT_EQ(*slot, nullptr);
  EXPECT_FALSE(IsOpenHandle(raw));
}

TEST(ScopedRegKeyTest, CreateOpenAndMove) {
  // Lies under the current user's hive, which can be written without administrator rights.
  const wchar_t* kKey = L"Software\\TavloraTests\\ScopedRegKey";
  {
    win::ScopedRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    const DWORD value = 7;
    ASSERT_EQ(RegSetValueExW(key.Get(), L"seven", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    // The handle now closes with moved at the end of the block. The value stays in the registry,
    // where the second open finds it.
    win::ScopedRegKey moved(std::move(key));
    EXPECT_FALSE(key.IsValid());
    EXPECT_TRUE(moved.IsValid());
  }
  win::ScopedRegKey key;
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kKey, KEY_READ), ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExW(key.Get(), L"seven", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 7u);
  key.Reset();
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, L"Software\\TavloraTests\\Missing", KEY_READ),
            ERROR_FILE_NOT_FOUND);
  // A failed open must leave the owner empty, or it would later close a key it never got.
  EXPECT_FALSE(key.IsValid());
  RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
}

TEST(OleOwnersTest, BstrAndVariantKeepEmbeddedNulsAndHandOver) {
  // Four characters with the terminator. The length of 3 is given by hand, since a search for the
  // terminator would stop after the "a".
  const wchar_t kText[] = L"a\0b";
  win::ScopedBstr text = win::ScopedBstr::FromText(std::wstring_view(kText, 3));
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text.ToString(), std::wstring(kText, 3));
  BSTR raw = text.Take();
  EXPECT_EQ(text.Get(), nullptr);
  SysFreeString(raw);  // raw: Take handed it to us

  win::ScopedVariant value = win::ScopedVariant::FromText(L"hello");
  win::ScopedVariant moved(std::move(value));
  // The emptied source has nothing to clear; otherwise both variants would free the same string.
  EXPECT_EQ(value.Type(), VT_EMPTY);
  ASSERT_EQ(moved.Type(), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&moved.Get()), L"hello");
  VARIANT taken = moved.Take();
  EXPECT_EQ(moved.Type(), VT_EMPTY);
  EXPECT_EQ(VariantClear(&taken), S_OK);  // raw: Take handed it to us
  // VARIANT_TRUE is -1, so a plain 1 would fail. The temporary lives until the end of the
  // statement, long enough for its address to be used.
  EXPECT_EQ(V_BOOL(&win::ScopedVariant::FromBool(true).Get()), VARIANT_TRUE);
}

// An array counts its locks, and SafeArrayDestroy refuses while one is open. The failed destroy
// leaves the array whole, so the bytes can be read back afterwards.
TEST(OleOwnersTest, ArrayLockHoldsTheDataUntilItGoes) {
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_UI1, 0, 4));
  ASSERT_TRUE(array.IsValid());
  {
    win::ScopedSafeArrayLock lock(array.Get());
    ASSERT_TRUE(lock.IsLocked()) << std::hex << lock.Result();
    std::memcpy(lock.Data(), "abcd", 4);
    // Raw: the lock must make the destroy fail.
    EXPECT_EQ(SafeArrayDestroy(array.Get()), DISP_E_ARRAYISLOCKED);
  }
  unsigned char* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array.Get(), reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
  // Without this the lock would stay, and the owner could not destroy the array at the end of the
  // test.
  SafeArrayUnaccessData(array.Get());  // raw: pairs the raw access above

  // A null array gives an unlocked object that keeps the error code, so callers can test it before
  // touching the data.
  win::ScopedSafeArrayLock none(nullptr);
  EXPECT_FALSE(none.IsLocked());
  EXPECT_EQ(none.Result(), E_INVALIDARG);
}

TEST(GdiOwnersTest, SelectedObjectIsPutBackAndDeletedAfter) {
  win::ScopedGetDC screen(nullptr);
  ASSERT_TRUE(screen);
  win::ScopedCreateDC memory(CreateCompatibleDC(screen.Get()));
  ASSERT_TRUE(memory.IsValid());
  // Made for the screen: a new memory DC holds a monochrome bitmap, and one made to match it would
  // be monochrome too.
  win::ScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 4, 4));
  ASSERT_TRUE(bitmap.IsValid());
  // The bitmap the DC came with. It has to be selected again before the DC is deleted and before
  // ours can be.
  HGDIOBJ before = GetCurrentObject(memory.Get(), OBJ_BITMAP);
  {
    win::ScopedSelectObject select(memory.Get(), bitmap.Get());
    EXPECT_TRUE(select.IsSelected());
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), bitmap.Get());
  }
  EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), before);
  HBITMAP raw = bitmap.Get();
  bitmap.Reset();
  // GetObjectType gives 0 for a handle that is no longer a GDI object.
  EXPECT_EQ(GetObjectType(raw), 0u) << "deleted";
}

TEST(ClipboardOwnersTest, TextThroughAGlobalBlock) {
  const char kText[] = "clipboard text";
  {
    win::ScopedClipboard clipboard;
    ASSERT_TRUE(clipboard.Open(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The clipboard takes movable blocks only, which is why the data is reached through a lock and
    // not through the handle.
    win::ScopedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, sizeof kText));
    ASSERT_TRUE(block.IsValid());
    {
      win::ScopedGlobalLock lock(block.Get());
      ASSERT_NE(lock.Data(), nullptr);
      // At least, not exactly: the system may round the size of a block up.
      EXPECT_GE(lock.Size(), sizeof kText);
      std::memcpy(lock.Data(), kText, sizeof kText);
    }
    // Comes after the lock's block has ended, since the memory must be unlocked when it is handed
    // over. Until this call succeeds the owner still frees it.
    ASSERT_NE(SetClipboardData(CF_TEXT, block.Get()), nullptr);
    block.Take();  // the clipboard owns it now
  }
  win::ScopedClipboard clipboard;
  ASSERT_TRUE(clipboard.Open(nullptr)) << "closed by the first session";
  // The block belongs to the clipboard, so it is only locked, not owned. Declared after the
  // session, the lock goes before the clipboard is closed.
  win::ScopedGlobalLock lock(GetClipboardData(CF_TEXT));
  ASSERT_NE(lock.Data(), nullptr);
  EXPECT_STREQ(lock.DataAs<const char>(), kText);
}

// The context is the counter passed to Install. Other messages go on down the chain, so the window
// keeps its normal behaviour.
LRESULT AnswerUserMessages(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam,
                           void* aContext) {
  if (aMessage == WM_USER) {
    ++*static_cast<int*>(aContext);
    return 42;
  }
  return DefSubclassProc(aWindow, aMessage, aWParam, aLParam);
}

TEST(WindowSubclassTest, HandlesMessagesUntilRemovedOrDestroyed) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  int seen = 0;
  win::WindowSubclass subclass;
  ASSERT_TRUE(subclass.Install(window, &AnswerUserMessages, &seen));
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 42);
  subclass.Remove();
  // The control's own handling answers 0, and the counter stays at 1, so the callback was not
  // reached after Remove.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(seen, 1);

  // The same object can be installed again once removed. This time it is not removed by hand
  // before the window goes.
  ASSERT_TRUE(subclass.Install(window, &AnswerUserMessages, &seen));
  DestroyWindow(window);
  EXPECT_EQ(subclass.Window(), nullptr) << "the window's end removes the subclass";
}

}  // namespace
