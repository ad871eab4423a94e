// Input streams over bytes in memory: the host's string input stream
// component, and the stream the network code hands answers over in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "host/runtime/HostObject.h"
#include "platform/nsIStringInputStream.h"

class StringInputStream final : public HostObject<nsIStringInputStream> {
 public:
  StringInputStream() = default;
  // A stream that owns a copy of aData (moved in), positioned at its start.
  explicit StringInputStream(std::string aData);

  NS_IMETHOD Close() override;
  NS_IMETHOD Available(PRUint32* aResult) override;
  NS_IMETHOD Read(char* aBuffer, PRUint32 aCount, PRUint32* aRead) override;
  // Hands the writer the unread bytes themselves, without a copy.
  NS_IMETHOD ReadSegments(nsWriteSegmentFun aWriter, void* aClosure, PRUint32 aCount,
                          PRUint32* aResult) override;
  NS_IMETHOD IsNonBlocking(PRBool* aResult) override;

  NS_IMETHOD SetData(const char* aData, PRInt32 aLength) override;
  NS_IMETHOD AdoptData(char* aData, PRInt32 aLength) override;
  NS_IMETHOD ShareData(const char* aData, PRInt32 aLength) override;

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  struct MemoryFree {
    void operator()(char* aData) const;
  };

  // Forgets the current bytes, whichever way they were given.
  void Reset();

  std::string mCopy;                         // bytes given to SetData or the constructor
  std::unique_ptr<char, MemoryFree> mAdopted;  // bytes given to AdoptData
  const char* mData = nullptr;               // points into one of the two, or shared bytes
  std::size_t mLength = 0;
  std::size_t mOffset = 0;
  bool mClosed = false;
};
