// A list of page elements, taken when it is asked for: it answers both the
// node list of GetElementsByTagName and the HTML collection interface.
#pragma once

#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIDOMNodeList.h"

class HtmlCollection final : public HostObject<nsIDOMHTMLCollection, nsIDOMNodeList> {
 public:
  explicit HtmlCollection(std::vector<ComPtr<nsIDOMNode>> aItems) : mItems(std::move(aItems)) {}

  // The one implementation serves both interfaces.
  NS_IMETHOD GetLength(PRUint32* aLength) override;
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) override;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(NamedItem(const nsAString&, nsIDOMNode**))

 private:
  std::vector<ComPtr<nsIDOMNode>> mItems;
};
