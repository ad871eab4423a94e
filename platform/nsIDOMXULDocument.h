// The XUL side of a chrome document: the node a popup or tooltip opened on.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

// Keeps track of the nodes that popups and tooltips belong to, and offers document-wide lookups,
// broadcaster links and overlays. It derives from nsISupports and not from nsIDOMDocument, so a
// holder of this pointer must query the object for another interface before making node or
// document calls.
class nsIDOMElement;
class nsIDOMNode;
class nsIDOMNodeList;
class nsIDOMXULCommandDispatcher;
class nsIObserver;

class nsIDOMXULDocument : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xe64bb081, 0x13ba, 0x430e, {0xab, 0x70, 0x73, 0xa9, 0xf1, 0xd3, 0xde, 0x58}})

  // The node the open context menu (or other popup) was opened on.
  NS_IMETHOD GetPopupNode(nsIDOMNode** aPopupNode) = 0;
  NS_IMETHOD SetPopupNode(nsIDOMNode* aPopupNode) = 0;
  NS_IMETHOD GetTooltipNode(nsIDOMNode** aTooltipNode) = 0;
  NS_IMETHOD SetTooltipNode(nsIDOMNode* aTooltipNode) = 0;
  NS_IMETHOD GetCommandDispatcher(nsIDOMXULCommandDispatcher** aCommandDispatcher) = 0;
  NS_IMETHOD GetWidth(PRInt32* aWidth) = 0;
  NS_IMETHOD GetHeight(PRInt32* aHeight) = 0;
  NS_IMETHOD GetElementsByAttribute(const nsAString& aName, const nsAString& aValue,
                                    nsIDOMNodeList** aResult) = 0;
  // Broadcaster and observer share one pointer type, so their order matters. Removal takes the
  // same three values, which together name the link to undo.
  NS_IMETHOD AddBroadcastListenerFor(nsIDOMElement* aBroadcaster, nsIDOMElement* aObserver,
                                     const nsAString& aAttr) = 0;
  NS_IMETHOD RemoveBroadcastListenerFor(nsIDOMElement* aBroadcaster, nsIDOMElement* aObserver,
                                        const nsAString& aAttr) = 0;
  NS_IMETHOD Persist(const nsAString& aId, const nsAString& aAttr) = 0;
  NS_IMETHOD LoadOverlay(const nsAString& aUrl, nsIObserver* aObserver) = 0;
};
