#include "platform/glue.h"

#include <windows.h>

#include <cstring>

#include "platform/nsMemory.h"
#include "platform/nsStringAPI.h"

namespace glue {

void* FindHostEntry(const char* aName) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), aName));
}

namespace {

template <typename Func>
Func HostEntry(const char* aName) {
  return reinterpret_cast<Func>(FindHostEntry(aName));
}

template <typename T>
nsresult CallGetter(const char* aName, T** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  typedef nsresult (*Getter)(T**);
  static Getter getter = HostEntry<Getter>(aName);
  if (!getter) return NS_ERROR_NOT_INITIALIZED;
  return getter(aResult);
}

}  // namespace

nsresult GetServiceManager(nsIServiceManager** aResult) {
  return CallGetter(NS_HOST_GET_SERVICE_MANAGER, aResult);
}

nsresult GetComponentManager(nsIComponentManager** aResult) {
  return CallGetter(NS_HOST_GET_COMPONENT_MANAGER, aResult);
}

nsresult GetComponentRegistrar(nsIComponentRegistrar** aResult) {
  return CallGetter(NS_HOST_GET_COMPONENT_REGISTRAR, aResult);
}

}  // namespace glue

// ---- nsMemory -------------------------------------------------------------

namespace {
typedef void* (*AllocFunc)(size_t);
typedef void* (*ReallocFunc)(void*, size_t);
typedef void (*FreeFunc)(void*);
}  // namespace

void* nsMemory::Alloc(size_t aSize) {
  static AllocFunc f = reinterpret_cast<AllocFunc>(glue::FindHostEntry(NS_HOST_ALLOC));
  return f ? f(aSize) : nullptr;
}

void* nsMemory::Realloc(void* aPtr, size_t aSize) {
  static ReallocFunc f =
      reinterpret_cast<ReallocFunc>(glue::FindHostEntry(NS_HOST_REALLOC));
  return f ? f(aPtr, aSize) : nullptr;
}

void nsMemory::Free(void* aPtr) {
  static FreeFunc f = reinterpret_cast<FreeFunc>(glue::FindHostEntry(NS_HOST_FREE));
  if (f && aPtr) f(aPtr);
}

void* nsMemory::Clone(const void* aPtr, size_t aSize) {
  void* copy = Alloc(aSize ? aSize : 1);
  if (copy && aSize) std::memcpy(copy, aPtr, aSize);
  return copy;
}

char* nsMemory::CloneString(const char* aText) {
  if (!aText) return nullptr;
  return static_cast<char*>(Clone(aText, std::strlen(aText) + 1));
}

// ---- string containers ----------------------------------------------------

namespace {

template <typename Func>
Func StringEntry(const char* aName) {
  Func f = reinterpret_cast<Func>(glue::FindHostEntry(aName));
  return f;
}

}  // namespace

std::string nsACString::Str() const {
  static auto get = StringEntry<NS_CStringGetDataFunc>("NS_CStringGetData");
  if (!get) return std::string();
  const char* data = nullptr;
  PRUint32 length = get(*this, &data);
  return data ? std::string(data, length) : std::string();
}

nsresult nsACString::Assign(const char* aData, PRUint32 aLength) {
  static auto set = StringEntry<NS_CStringSetDataFunc>("NS_CStringSetData");
  return set ? set(*this, aData, aLength) : NS_ERROR_NOT_INITIALIZED;
}

std::wstring nsAString::Str() const {
  static auto get = StringEntry<NS_StringGetDataFunc>("NS_StringGetData");
  if (!get) return std::wstring();
  const PRUnichar* data = nullptr;
  PRUint32 length = get(*this, &data);
  return data ? std::wstring(data, length) : std::wstring();
}

nsresult nsAString::Assign(const PRUnichar* aData, PRUint32 aLength) {
  static auto set = StringEntry<NS_StringSetDataFunc>("NS_StringSetData");
  return set ? set(*this, aData, aLength) : NS_ERROR_NOT_INITIALIZED;
}

nsCStringContainer::nsCStringContainer() {
  static auto init = StringEntry<NS_CStringContainerInitFunc>("NS_CStringContainerInit");
  if (init) init(*this);
}

nsCStringContainer::~nsCStringContainer() {
  static auto finish =
      StringEntry<NS_CStringContainerFinishFunc>("NS_CStringContainerFinish");
  if (finish) finish(*this);
}

nsStringContainer::nsStringContainer() {
  static auto init = StringEntry<NS_StringContainerInitFunc>("NS_StringContainerInit");
  if (init) init(*this);
}

nsStringContainer::~nsStringContainer() {
  static auto finish =
      StringEntry<NS_StringContainerFinishFunc>("NS_StringContainerFinish");
  if (finish) finish(*this);
}
