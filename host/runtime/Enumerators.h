// Enumerators over snapshots of objects or names.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsISupportsCString.h"

// A narrow string as an object.
class SupportsCString final : public HostObject<nsISupportsCString> {
 public:
  // Takes its own copy of the text, so the caller's string may go away.
  explicit SupportsCString(std::string aData) : mData(std::move(aData)) {}
  NS_IMETHOD GetData(nsACString& aData) override { return aData.Assign(mData); }
  NS_IMETHOD SetData(const nsACString& aData) override {
    mData = aData.Str();
    return NS_OK;
  }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetType(PRUint16*))
  HOST_NOT_IMPLEMENTED(ToString(char**))

 private:
  std::string mData;
};

// Goes through its items once, front to back; there is no way to rewind, so a second pass needs a
// new enumerator.
class ArrayEnumerator final : public HostObject<nsISimpleEnumerator> {
 public:
  explicit ArrayEnumerator(std::vector<ComPtr<nsISupports>> aItems)
      : mItems(std::move(aItems)) {}

  // Wraps each name as an nsISupportsCString.
  static ComPtr<nsISimpleEnumerator> OfNames(const std::vector<std::string>& aNames);

  // Only looks at the position, so it can be called repeatedly between two GetNext calls.
  NS_IMETHOD HasMoreElements(PRBool* aResult) override;
  NS_IMETHOD GetNext(nsISupports** aResult) override;

 private:
  // References to all items are kept until the enumerator dies, including those already handed
  // out.
  std::vector<ComPtr<nsISupports>> mItems;
  // Index of the item GetNext returns next; equal to the item count when finished.
  size_t mNext = 0;
};
