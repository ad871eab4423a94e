/*
 * Keeps a single list of registrations, each tying one topic to one observer, and calls the
 * matching observers on notification. NotifyObservers, EnumerateObservers and CountObservers all
 * go through LiveObservers, which turns the list into strong references and leaves out weak
 * observers that have died. Observers may call back into the service at any point where they are
 * notified or released, so the list is brought to its final state before such calls.
 */
#include "host/runtime/ObserverService.h"

#include "host/runtime/Enumerators.h"

namespace {

// The canonical nsISupports pointer of an object, for identity tests.
nsISupports* IdentityOf(nsISupports* aObject) {
  // An object with several interfaces can have several nsISupports base pointers, but COM rules
  // make QueryInterface for nsISupports give the same one each time.
  ComPtr<nsISupports> identity;
  if (NS_FAILED(identity.QueryFrom(aObject))) return aObject;
  return identity.Get();  // the object stays alive through its registration
}

}  // namespace

NS_IMETHODIMP ObserverService::AddObserver(nsIObserver* aObserver, const char* aTopic,
                                           PRBool aOwnsWeak) {
  if (!aObserver || !aTopic) return NS_ERROR_NULL_POINTER;
  Registration registration;
  registration.topic = aTopic;
  registration.identity = IdentityOf(aObserver);
  // A weak registration needs an observer that supports weak references; if it doesn't, the error
  // returns before anything is added.
  if (aOwnsWeak) {
    ComPtr<nsISupportsWeakReference> weakSupport;
    nsresult rv = weakSupport.QueryFrom(aObserver);
    if (NS_FAILED(rv)) return rv;
    rv = weakSupport->GetWeakReference(registration.weak.Receive());
    if (NS_FAILED(rv)) return rv;
  } else {
    registration.strong = ComPtr<nsIObserver>(aObserver);
  }
  mRegistrations.push_back(std::move(registration));
  return NS_OK;
}

NS_IMETHODIMP ObserverService::RemoveObserver(nsIObserver* aObserver, const char* aTopic) {
  if (!aObserver || !aTopic) return NS_ERROR_NULL_POINTER;
  nsISupports* identity = IdentityOf(aObserver);
  for (auto it = mRegistrations.begin(); it != mRegistrations.end(); ++it) {
    // Adding the same observer twice makes two registrations, and each call here removes just the
    // earliest match.
    if (it->topic == aTopic && it->identity == identity) {
      // Releasing may destroy the observer, which may call back into us.
      Registration removed = std::move(*it);
      mRegistrations.erase(it);
      return NS_OK;
    }
  }
  return NS_ERROR_FAILURE;
}

std::vector<ComPtr<nsIObserver>> ObserverService::LiveObservers(const std::string& aTopic) {
  std::vector<ComPtr<nsIObserver>> observers;
  for (const Registration& registration : mRegistrations) {
    if (registration.topic != aTopic) continue;
    if (registration.strong) {
      observers.push_back(registration.strong);
    } else if (registration.weak) {
      ComPtr<nsIObserver> observer;
      // A dead observer is skipped here, but its registration stays until RemoveObserver or Clear.
      if (NS_SUCCEEDED(registration.weak->QueryReferent(nsIObserver::GetIID(),
                                                        observer.ReceiveVoid())))
        observers.push_back(observer);
    }
  }
  return observers;
}

// If observer A removes B during the call, B is still notified this time; one that A adds waits
// for the next notification.
NS_IMETHODIMP ObserverService::NotifyObservers(nsISupports* aSubject, const char* aTopic,
                                               const PRUnichar* aData) {
  if (!aTopic) return NS_ERROR_NULL_POINTER;
  // A snapshot: observers may add or remove registrations while notified.
  for (const ComPtr<nsIObserver>& observer : LiveObservers(aTopic))
    observer->Observe(aSubject, aTopic, aData);
  return NS_OK;
}

NS_IMETHODIMP ObserverService::EnumerateObservers(const char* aTopic,
                                                  nsISimpleEnumerator** aResult) {
  if (!aTopic || !aResult) return NS_ERROR_NULL_POINTER;
  std::vector<ComPtr<nsISupports>> items;
  for (const ComPtr<nsIObserver>& observer : LiveObservers(aTopic))
    items.emplace_back(static_cast<nsISupports*>(observer.Get()));
  *aResult = new ArrayEnumerator(std::move(items));
  (*aResult)->AddRef();
  return NS_OK;
}

size_t ObserverService::CountObservers(const std::string& aTopic) {
  return LiveObservers(aTopic).size();
}

void ObserverService::Clear() {
  std::vector<Registration> registrations;
  // After the swap, a callback made during the release sees an empty list.
  registrations.swap(mRegistrations);
  registrations.clear();  // releases observers; they may call back into us
}
