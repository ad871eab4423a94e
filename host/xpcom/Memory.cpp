// The host library's allocator: the heap that modules and the host share for
// memory that changes hands, and the memory manager that serves it.
#include <malloc.h>

#include <cstdlib>
#include <type_traits>

#include "platform/glue.h"
#include "platform/nsIMemory.h"

namespace {

// A zero-byte request still gets a block of its own.
size_t BlockSize(size_t aSize) { return aSize ? aSize : 1; }

// The one memory manager lives as long as the library: it keeps no count.
class MemoryManager final : public nsIMemory {
 public:
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    if (aIID.Equals(nsIMemory::GetIID()) || aIID.Equals(nsISupports::GetIID())) {
      *aResult = static_cast<nsIMemory*>(this);
      return NS_OK;
    }
    *aResult = nullptr;
    return NS_NOINTERFACE;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return 2; }
  NS_IMETHOD_(PRUint32) Release() override { return 1; }

  NS_IMETHOD_(void*) Alloc(size_t aSize) override { return std::malloc(BlockSize(aSize)); }
  NS_IMETHOD_(void*) Realloc(void* aPtr, size_t aNewSize) override {
    return std::realloc(aPtr, BlockSize(aNewSize));
  }
  NS_IMETHOD_(void) Free(void* aPtr) override { std::free(aPtr); }
  // A hint: a heap that cannot give memory back (Wine's cannot) is no failure.
  NS_IMETHOD HeapMinimize(PRBool) override {
    _heapmin();
    return NS_OK;
  }
  // Nothing of the host or its modules asks.
  NS_IMETHOD IsLowMemory(PRBool*) override { return NS_ERROR_NOT_IMPLEMENTED; }
};

MemoryManager gMemoryManager;

}  // namespace

extern "C" {

nsresult __cdecl NS_GetMemoryManager(nsIMemory** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = &gMemoryManager;
  return NS_OK;
}

void* __cdecl NS_Alloc(PRSize aSize) { return gMemoryManager.Alloc(aSize); }

void* __cdecl NS_Realloc(void* aPtr, PRSize aSize) { return gMemoryManager.Realloc(aPtr, aSize); }

void __cdecl NS_Free(void* aPtr) { gMemoryManager.Free(aPtr); }

}  // extern "C"

static_assert(std::is_same_v<decltype(&NS_GetMemoryManager), NS_GetMemoryManagerFunc>);
static_assert(std::is_same_v<decltype(&NS_Alloc), NS_AllocFunc>);
static_assert(std::is_same_v<decltype(&NS_Realloc), NS_ReallocFunc>);
static_assert(std::is_same_v<decltype(&NS_Free), NS_FreeFunc>);
