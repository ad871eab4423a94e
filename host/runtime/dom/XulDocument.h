// The browser window's chrome document: what matters of it here is its popup
// node, the page element a context menu (or a command) acts on.
#pragma once

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMXULDocument.h"

class XulDocument final : public HostObject<nsIDOMXULDocument> {
 public:
  XulDocument() = default;

  NS_IMETHOD GetPopupNode(nsIDOMNode** aPopupNode) override;
  NS_IMETHOD SetPopupNode(nsIDOMNode* aPopupNode) override;

  nsIDOMNode* popupNode() const { return mPopupNode.Get(); }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetTooltipNode(nsIDOMNode**))
  HOST_NOT_IMPLEMENTED(SetTooltipNode(nsIDOMNode*))
  HOST_NOT_IMPLEMENTED(GetCommandDispatcher(nsIDOMXULCommandDispatcher**))
  HOST_NOT_IMPLEMENTED(GetWidth(PRInt32*))
  HOST_NOT_IMPLEMENTED(GetHeight(PRInt32*))
  HOST_NOT_IMPLEMENTED(GetElementsByAttribute(const nsAString&, const nsAString&,
                                              nsIDOMNodeList**))
  HOST_NOT_IMPLEMENTED(AddBroadcastListenerFor(nsIDOMElement*, nsIDOMElement*,
                                               const nsAString&))
  HOST_NOT_IMPLEMENTED(RemoveBroadcastListenerFor(nsIDOMElement*, nsIDOMElement*,
                                                  const nsAString&))
  HOST_NOT_IMPLEMENTED(Persist(const nsAString&, const nsAString&))
  HOST_NOT_IMPLEMENTED(LoadOverlay(const nsAString&, nsIObserver*))

 private:
  ComPtr<nsIDOMNode> mPopupNode;
};
