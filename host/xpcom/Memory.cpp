// The host library's allocator: the heap that modules and the host share for
// memory that changes hands, and the memory manager that serves it.
#include <windows.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/glue.h"
#include "platform/nsIMemory.h"

namespace {

// Blocks from this size on are an upload's bodies and their like.
constexpr size_t kLargeBlock = size_t(1) << 20;
// Large blocks are sized in whole steps, so that the blocks of one body
// (the form's, the stream's) and of files of about the same size fit each
// other.
constexpr size_t kLargeStep = size_t(1) << 20;
// A kept block that nothing took for this long is given back.
constexpr DWORD kKeepMs = 2000;

// A zero-byte request still gets a block of its own; a large one is rounded
// up to whole steps (none when that would overflow).
size_t BlockSize(size_t aSize) {
  if (aSize < kLargeBlock) return aSize ? aSize : 1;
  const size_t rounded = (aSize + kLargeStep - 1) & ~(kLargeStep - 1);
  return rounded >= aSize ? rounded : aSize;
}

// The last large block freed, kept for the next large request it fits:
// that request's first writes then find pages already present, where
// writing into new memory costs several times as much (page faults). One
// block at most, given back by HeapMinimize, when a request does not fit
// it, and when it has waited kKeepMs.
class KeptBlock {
 public:
  // The kept block when it fits aSize (a rounded size) without wasting
  // more than half of it; null otherwise, and then the kept block is
  // given back first, so that the new one never stands beside it.
  void* Take(size_t aSize) {
    void* block = nullptr;
    void* stale = nullptr;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (!mBlock) return nullptr;
      if (mSize >= aSize && mSize / 2 <= aSize)
        block = std::exchange(mBlock, nullptr);
      else
        stale = std::exchange(mBlock, nullptr);
      mHeld = false;
    }
    std::free(stale);
    return block;
  }
  // Keeps aBlock (large) in place of the block kept so far, which goes.
  void Keep(void* aBlock) {
    void* old = nullptr;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      old = std::exchange(mBlock, aBlock);
      mSize = _msize(aBlock);
      mSince = GetTickCount();
      mHeld = true;
    }
    std::free(old);
  }
  // Gives the kept block back: at once, or only when it has waited too long.
  void Release(bool aOnlyStale = false) {
    if (!mHeld.load(std::memory_order_relaxed)) return;  // the usual case, without the lock
    void* old = nullptr;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (!mBlock || (aOnlyStale && GetTickCount() - mSince < kKeepMs)) return;
      old = std::exchange(mBlock, nullptr);
      mHeld = false;
    }
    std::free(old);
  }

 private:
  std::mutex mMutex;
  void* mBlock = nullptr;  // guarded by mMutex, as are the rest
  size_t mSize = 0;
  DWORD mSince = 0;
  std::atomic<bool> mHeld{false};  // whether mBlock is set, read without the lock
};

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

  NS_IMETHOD_(void*) Alloc(size_t aSize) override {
    const size_t size = BlockSize(aSize);
    if (size < kLargeBlock) {
      mKept.Release(true);
      return std::malloc(size);
    }
    if (void* kept = mKept.Take(size)) return kept;
    return std::malloc(size);
  }
  NS_IMETHOD_(void*) Realloc(void* aPtr, size_t aNewSize) override {
    return std::realloc(aPtr, BlockSize(aNewSize));
  }
  NS_IMETHOD_(void) Free(void* aPtr) override {
    if (aPtr && _msize(aPtr) >= kLargeBlock) {
      mKept.Keep(aPtr);
      return;
    }
    std::free(aPtr);
    mKept.Release(true);
  }
  // Gives back the kept block, then what the heap can. A heap that cannot
  // give memory back (Wine's cannot) is no failure: this is a hint.
  NS_IMETHOD HeapMinimize(PRBool) override {
    mKept.Release();
    _heapmin();
    return NS_OK;
  }
  // Nothing of the host or its modules asks.
  NS_IMETHOD IsLowMemory(PRBool*) override { return NS_ERROR_NOT_IMPLEMENTED; }

 private:
  KeptBlock mKept;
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
