/*
 * Forwards memory, string and manager calls to functions looked up by name in the host library.
 * HostEntry does the lookup, and function-local statics keep the result, null included, so the
 * host library has to be loaded before the first call. CallGetter runs the getters for the
 * managers, and MemoryManager serves the nsMemory functions. Without an entry, callers that return
 * something get an error code, a null pointer or an empty string.
 */
#include "platform/glue.h"

#include <windows.h>

#include <cstring>

#include "platform/nsIMemory.h"
#include "platform/nsMemory.h"
#include "platform/nsStringAPI.h"

namespace glue {

void* FindHostEntry(const char* aName) {
  // GetModuleHandleA finds a library that is already loaded and does not raise its load count, so
  // there is no handle to free here.
  HMODULE library = GetModuleHandleA(NS_HOST_LIBRARY);
  if (!library) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(library, aName));
}

}  // namespace glue

namespace {

// The host's function aName as a Func; looked up once per call site, since
// the host library stays loaded for as long as any module.
template <typename Func>
Func HostEntry(const char* aName) {
  return reinterpret_cast<Func>(glue::FindHostEntry(aName));
}

// *aResult is cleared before the entry check, so it reads null even when NS_ERROR_NOT_INITIALIZED
// is returned.
template <typename Func, typename T>
nsresult CallGetter(Func aGetter, T** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aGetter) return NS_ERROR_NOT_INITIALIZED;
  return aGetter(aResult);
}

// The host's memory manager; the module keeps its one reference for good,
// as the manager lives as long as the host's library.
nsIMemory* MemoryManager() {
  // The lambda runs once. When the entry is missing, manager stays null, which the nsMemory
  // functions test for.
  static nsIMemory* const memory = [] {
    nsIMemory* manager = nullptr;
    CallGetter(HostEntry<NS_GetMemoryManagerFunc>("NS_GetMemoryManager"), &manager);
    return manager;
  }();
  return memory;
}

}  // namespace

namespace glue {

nsresult GetServiceManager(nsIServiceManager** aResult) {
  // Only the function's address is cached. The getter itself runs on each call, so each caller
  // receives a reference of its own to release.
  static const auto getter = HostEntry<NS_GetServiceManagerFunc>("NS_GetServiceManager");
  return CallGetter(getter, aResult);
}

nsresult GetComponentManager(nsIComponentManager** aResult) {
  static const auto getter = HostEntry<NS_GetComponentManagerFunc>("NS_GetComponentManager");
  return CallGetter(getter, aResult);
}

nsresult GetComponentRegistrar(nsIComponentRegistrar** aResult) {
  static const auto getter =
      HostEntry<NS_GetComponentRegistrarFunc>("NS_GetComponentRegistrar");
  return CallGetter(getter, aResult);
}

}  // namespace glue

// ---- nsMemory -------------------------------------------------------------

void* nsMemory::Alloc(size_t aSize) {
  nsIMemory* memory = MemoryManager();
  return memory ? memory->Alloc(aSize) : nullptr;
}

void* nsMemory::Realloc(void* aPtr, size_t aSize) {
  nsIMemory* memory = MemoryManager();
  return memory ? memory->Realloc(aPtr, aSize) : nullptr;
}

void nsMemory::Free(void* aPtr) {
  nsIMemory* memory = MemoryManager();
  if (memory && aPtr) memory->Free(aPtr);
}

void* nsMemory::Clone(const void* aPtr, size_t aSize) {
  // A request for 0 bytes still allocates 1, so a null result means that the allocation failed and
  // not that the input was empty.
  void* copy = Alloc(aSize ? aSize : 1);
  if (copy && aSize) std::memcpy(copy, aPtr, aSize);
  return copy;
}

char* nsMemory::CloneString(const char* aText) {
  if (!aText) return nullptr;
  // The added 1 covers the terminator: "abc" copies 4 bytes.
  return static_cast<char*>(Clone(aText, std::strlen(aText) + 1));
}

// ---- string containers ----------------------------------------------------

std::string nsACString::Str() const {
  static const auto get = HostEntry<NS_CStringGetDataFunc>("NS_CStringGetData");
  if (!get) return std::string();
  const char* data = nullptr;
  // The null third argument passes up the host's report on whether data is terminated, so the
  // string is built from data and length. That also keeps embedded nulls.
  PRUint32 length = get(*this, &data, nullptr);
  return data ? std::string(data, length) : std::string();
}

nsresult nsACString::Assign(const char* aData, PRUint32 aLength) {
  static const auto set = HostEntry<NS_CStringSetDataFunc>("NS_CStringSetData");
  return set ? set(*this, aData, aLength) : NS_ERROR_NOT_INITIALIZED;
}

std::wstring nsAString::Str() const {
  static const auto get = HostEntry<NS_StringGetDataFunc>("NS_StringGetData");
  if (!get) return std::wstring();
  const PRUnichar* data = nullptr;
  // length counts PRUnichar units, not bytes.
  PRUint32 length = get(*this, &data, nullptr);
  return data ? std::wstring(data, length) : std::wstring();
}

nsresult nsAString::Assign(const PRUnichar* aData, PRUint32 aLength) {
  static const auto set = HostEntry<NS_StringSetDataFunc>("NS_StringSetData");
  return set ? set(*this, aData, aLength) : NS_ERROR_NOT_INITIALIZED;
}

// Prepares the container through the host before any string function sees it; the destructor makes
// the matching Finish call.
nsCStringContainer::nsCStringContainer() {
  static const auto init = HostEntry<NS_CStringContainerInitFunc>("NS_CStringContainerInit");
  if (init) init(*this);
}

nsCStringContainer::~nsCStringContainer() {
  static const auto finish =
      HostEntry<NS_CStringContainerFinishFunc>("NS_CStringContainerFinish");
  if (finish) finish(*this);
}

nsStringContainer::nsStringContainer() {
  static const auto init = HostEntry<NS_StringContainerInitFunc>("NS_StringContainerInit");
  if (init) init(*this);
}

nsStringContainer::~nsStringContainer() {
  static const auto finish =
      HostEntry<NS_StringContainerFinishFunc>("NS_StringContainerFinish");
  if (finish) finish(*this);
}
