/*
 * Serves bytes in memory as a stream, through one pointer, length and read offset, whether the
 * bytes are copied, adopted or shared. The constructor and the three data setters differ only in
 * who owns the bytes; the reading methods look at mData alone. Reading moves mOffset forward and
 * never past mLength, which the subtractions rely on. Each setter resets the stream first, so new
 * data starts at offset 0 and reopens a closed stream.
 */
#include "host/runtime/StringInputStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/nsMemory.h"

// Adopted bytes must therefore come from the nsMemory allocator.
void StringInputStream::MemoryFree::operator()(char* aData) const { nsMemory::Free(aData); }

StringInputStream::StringInputStream(std::string aData) : mCopy(std::move(aData)) {
  // Taken from mCopy, not from aData: a short string keeps its characters inside the object, so
  // the move changes their address.
  mData = mCopy.data();
  mLength = mCopy.size();
}

void* StringInputStream::FindInterface(const nsIID& aIID) {
  // The cast goes through nsIStringInputStream because the caller gets a bare void* and needs the
  // exact address of the nsIInputStream base.
  if (aIID.Equals(nsIInputStream::GetIID()))
    return static_cast<nsIInputStream*>(static_cast<nsIStringInputStream*>(this));
  return nullptr;
}

void StringInputStream::Reset() {
  mCopy.clear();
  mAdopted.reset();
  mData = nullptr;
  mLength = 0;
  mOffset = 0;
  mClosed = false;
}

NS_IMETHODIMP StringInputStream::Close() {
  Reset();
  // After Reset, which clears the flag.
  mClosed = true;
  return NS_OK;
}

NS_IMETHODIMP StringInputStream::Available(PRUint32* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = 0;
  // A closed stream is an error here, while Read and ReadSegments report it as a plain end.
  if (mClosed) return NS_BASE_STREAM_CLOSED;
  const std::size_t left = mLength - mOffset;
  *aResult = static_cast<PRUint32>(std::min<std::size_t>(left, UINT32_MAX));
  return NS_OK;
}

NS_IMETHODIMP StringInputStream::Read(char* aBuffer, PRUint32 aCount, PRUint32* aRead) {
  if (!aRead) return NS_ERROR_NULL_POINTER;
  *aRead = 0;
  if (mClosed) return NS_OK;  // a closed stream reads as its end
  if (!aBuffer && aCount) return NS_ERROR_NULL_POINTER;
  // With 10 bytes, an offset of 7 and aCount 5, this gives 3; the offset becomes 10 and the next
  // call reads 0, the end of the stream.
  const std::size_t count = std::min<std::size_t>(aCount, mLength - mOffset);
  // Skipped for zero bytes, when either pointer may be null.
  if (count) std::memcpy(aBuffer, mData + mOffset, count);
  mOffset += count;
  *aRead = static_cast<PRUint32>(count);
  return NS_OK;
}

NS_IMETHODIMP StringInputStream::ReadSegments(nsWriteSegmentFun aWriter, void* aClosure,
                                              PRUint32 aCount, PRUint32* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = 0;
  if (!aWriter) return NS_ERROR_NULL_POINTER;
  if (mClosed) return NS_OK;
  std::size_t left = std::min<std::size_t>(aCount, mLength - mOffset);
  // The writer takes what it can; its failure or a zero count ends the
  // reading, which still succeeds with what was taken.
  while (left) {
    PRUint32 taken = 0;
    // The running total in *aResult tells the writer how many bytes it took in earlier rounds of
    // this call.
    const nsresult rv = aWriter(this, aClosure, mData + mOffset, *aResult,
                                static_cast<PRUint32>(left), &taken);
    if (NS_FAILED(rv) || taken == 0) break;
    // A writer that claims more than it was offered would push mOffset past mLength and make the
    // next subtraction wrap.
    taken = static_cast<PRUint32>(std::min<std::size_t>(taken, left));
    mOffset += taken;
    *aResult += taken;
    left -= taken;
  }
  return NS_OK;
}

NS_IMETHODIMP StringInputStream::IsNonBlocking(PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = PR_TRUE;
  return NS_OK;
}

namespace {

// The byte count of aData for a length of -1 (up to the terminating zero).
bool ResolveLength(const char* aData, PRInt32 aLength, std::size_t& aResult) {
  if (aLength < -1) return false;
  if (aLength == -1) {
    if (!aData) return false;
    aResult = std::strlen(aData);
  } else {
    // Null with length 0 passes as empty data; null with -1 or a positive length is refused.
    if (!aData && aLength > 0) return false;
    aResult = static_cast<std::size_t>(aLength);
  }
  return true;
}

}  // namespace

NS_IMETHODIMP StringInputStream::SetData(const char* aData, PRInt32 aLength) {
  std::size_t length = 0;
  if (!ResolveLength(aData, aLength, length)) return NS_ERROR_INVALID_ARG;
  try {
    // Copied before Reset, since aData may point into the bytes this stream holds now. A failed
    // allocation here also leaves the old content in place.
    std::string copy(aData ? aData : "", length);
    Reset();
    mCopy = std::move(copy);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
  mData = mCopy.data();
  mLength = mCopy.size();
  return NS_OK;
}

// Takes ownership only once the arguments pass; after NS_ERROR_INVALID_ARG the caller still owns
// aData.
NS_IMETHODIMP StringInputStream::AdoptData(char* aData, PRInt32 aLength) {
  std::size_t length = 0;
  if (!ResolveLength(aData, aLength, length)) return NS_ERROR_INVALID_ARG;
  Reset();
  mAdopted.reset(aData);
  mData = aData;
  mLength = length;
  return NS_OK;
}

// Neither copies nor frees the bytes: the caller must keep them alive and in place until the
// stream is closed, given other data or destroyed.
NS_IMETHODIMP StringInputStream::ShareData(const char* aData, PRInt32 aLength) {
  std::size_t length = 0;
  if (!ResolveLength(aData, aLength, length)) return NS_ERROR_INVALID_ARG;
  Reset();
  mData = aData;
  mLength = length;
  return NS_OK;
}
