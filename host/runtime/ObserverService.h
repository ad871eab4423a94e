// Topics delivered to their observers in registration order. Observers are
// held strongly, or weakly when registered with ownsWeak.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIWeakReference.h"

class ObserverService final : public HostObject<nsIObserverService> {
 public:
  NS_IMETHOD AddObserver(nsIObserver* aObserver, const char* aTopic,
                         PRBool aOwnsWeak) override;
  NS_IMETHOD RemoveObserver(nsIObserver* aObserver, const char* aTopic) override;
  NS_IMETHOD NotifyObservers(nsISupports* aSubject, const char* aTopic,
                             const PRUnichar* aData) override;
  NS_IMETHOD EnumerateObservers(const char* aTopic,
                                nsISimpleEnumerator** aResult) override;

  // Drops every registration (host shutdown).
  void Clear();
  // Registrations for aTopic whose observer is still alive.
  size_t CountObservers(const std::string& aTopic);

 private:
  struct Registration {
    std::string topic;
    ComPtr<nsIObserver> strong;
    ComPtr<nsIWeakReference> weak;
    nsISupports* identity;  // the observer's nsISupports, for removal
  };

  std::vector<ComPtr<nsIObserver>> LiveObservers(const std::string& aTopic);

  std::vector<Registration> mRegistrations;
};
