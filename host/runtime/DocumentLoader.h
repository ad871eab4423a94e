// The document loader as a progress source: listeners with notify masks,
// held weakly when they support it. The host reports each page load here.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsIWeakReference.h"
#include "platform/nsIWebProgress.h"
#include "platform/nsIWebProgressListener.h"

class DocumentLoader final : public HostObject<nsIWebProgress> {
 public:
  NS_IMETHOD AddProgressListener(nsIWebProgressListener* aListener,
                                 PRUint32 aNotifyMask) override;
  NS_IMETHOD RemoveProgressListener(nsIWebProgressListener* aListener) override;

  // Tells the listeners that asked for locations that a document now shows
  // aSpec (null: a location change without a location).
  void NotifyLocationChange(const char* aSpec, nsIRequest* aRequest = nullptr);

  // Listeners still alive.
  size_t CountListeners();
  void Clear();

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetDOMWindow(nsIDOMWindow**))
  HOST_NOT_IMPLEMENTED(GetIsLoadingDocument(PRBool*))

 private:
  struct Listener {
    ComPtr<nsIWebProgressListener> strong;
    ComPtr<nsIWeakReference> weak;
    nsISupports* identity;
    PRUint32 mask;
  };

  std::vector<Listener> mListeners;
};
