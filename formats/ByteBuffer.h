// A growable byte array in one contiguous block: the body of a multipart form.
// The block comes from the platform allocator, which hands the pages of a
// large freed block to the next large request: the host's copy of a body
// then writes into memory that the form's body has already touched.
#pragma once

#include <cstddef>

#include "platform/PlatformMemory.h"

class CDiskFile;

class CByteBuffer {
 public:
  static constexpr std::size_t kDefaultStep = 4096;

  // Reserves aInitial bytes when non-zero; aStep bytes are added beyond the
  // need at each growth (kDefaultStep when aStep is not positive).
  explicit CByteBuffer(std::size_t aInitial = 0, long aStep = 0);
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  const unsigned char* data() const { return reinterpret_cast<unsigned char*>(mData.Get()); }
  std::size_t length() const { return mLength; }
  std::size_t capacity() const { return mCapacity; }
  std::size_t step() const { return mStep; }
  // Bytes written into the block so far, by appends, reads and the copies of
  // each growth: the cost of building the content.
  unsigned long long bytesMoved() const { return mBytesMoved; }

  // Grows the block to aSize + step bytes when it holds fewer than aSize;
  // raises std::bad_alloc when that cannot be allocated (or there is no
  // platform allocator).
  void Reserve(std::size_t aSize);
  // Nothing for a null pointer or no bytes.
  void Append(const void* aBytes, std::size_t aCount);
  // The text's bytes without its terminating zero; nothing for null or "".
  void AppendText(const char* aText);
  // Sets the length (used to shorten).
  void Truncate(std::size_t aLength);
  // Length 0; the block stays allocated.
  void Clear() { mLength = 0; }
  // Reads the whole of aFile behind the used bytes with one read; the length
  // grows by the count read, which aFile keeps as its bytes last read.
  // False when the file could not be positioned, sized or read.
  bool AppendFile(CDiskFile& aFile);

 private:
  PlatformMemory mData;
  std::size_t mLength = 0;
  std::size_t mCapacity = 0;
  std::size_t mStep;
  unsigned long long mBytesMoved = 0;
};
