#include "formats/ByteBuffer.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "formats/DiskFile.h"

CByteBuffer::CByteBuffer(std::size_t aInitial, long aStep)
    : mStep(aStep > 0 ? static_cast<std::size_t>(aStep) : kDefaultStep) {
  if (aInitial != 0) Reserve(aInitial);
}

void CByteBuffer::Reserve(std::size_t aSize) {
  if (mCapacity >= aSize) return;
  if (aSize > static_cast<std::size_t>(-1) - mStep) throw std::bad_alloc();
  const std::size_t capacity = aSize + mStep;
  // Uninitialised on purpose: a file is read straight into the new block.
  PlatformMemory block(static_cast<char*>(nsMemory::Alloc(capacity)));
  if (!block) throw std::bad_alloc();
  if (mLength) {
    std::memcpy(block.Get(), mData.Get(), mLength);
    mBytesMoved += mLength;
  }
  mData = std::move(block);
  mCapacity = capacity;
}

void CByteBuffer::Append(const void* aBytes, std::size_t aCount) {
  if (!aBytes || aCount == 0) return;
  if (aCount > static_cast<std::size_t>(-1) - mLength) throw std::bad_alloc();
  Reserve(mLength + aCount);
  std::memcpy(mData.Get() + mLength, aBytes, aCount);
  mLength += aCount;
  mBytesMoved += aCount;
}

void CByteBuffer::AppendText(const char* aText) {
  if (aText) Append(aText, std::strlen(aText));
}

void CByteBuffer::Truncate(std::size_t aLength) {
  Reserve(aLength);
  mLength = aLength;
}

namespace {

// Writes one byte into every page of the range, so that a read into it finds
// its pages present: under Wine a read that meets pages not yet touched
// costs about 1.4 times as much as touching them first and reading after.
void CommitPages(char* aStart, std::size_t aCount) {
  constexpr std::size_t kPage = 4096;
  for (std::size_t offset = 0; offset < aCount; offset += kPage) aStart[offset] = 0;
}

}  // namespace

bool CByteBuffer::AppendFile(CDiskFile& aFile) {
  aFile.SetBytesLastRead(0);
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(aFile.Get(), start, nullptr, FILE_BEGIN)) return false;
  // Only the low 32 bits count: larger files are refused by the file check.
  const DWORD size = GetFileSize(aFile.Get(), nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  if (size == 0) return true;
  if (size > static_cast<std::size_t>(-1) - mLength) throw std::bad_alloc();
  Reserve(mLength + size);
  CommitPages(mData.Get() + mLength, size);
  DWORD read = 0;
  if (!ReadFile(aFile.Get(), mData.Get() + mLength, size, &read, nullptr)) return false;
  mLength += read;
  mBytesMoved += read;
  aFile.SetBytesLastRead(read);
  return true;
}
