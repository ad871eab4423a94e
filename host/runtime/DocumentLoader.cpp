/*
 * Keeps the list of progress listeners and passes location changes on to those whose mask asks for
 * them. An entry holds its listener either by weak reference or, failing that, by a strong one,
 * and is found again by its nsISupports identity. Notifying first turns the matching entries into
 * strong references and only then calls out. Entries of listeners that have died stay in the list
 * until they are removed or the list is cleared.
 */
#include "host/runtime/DocumentLoader.h"

#include "host/runtime/Uri.h"
#include "platform/nsIURI.h"

namespace {

// An object with several interfaces can be passed in under different pointers, but its nsISupports
// pointer is one and the same. The result carries no reference and serves for comparison only.
nsISupports* IdentityOf(nsISupports* aObject) {
  ComPtr<nsISupports> identity;
  if (NS_FAILED(identity.QueryFrom(aObject))) return aObject;
  return identity.Get();
}

}  // namespace

NS_IMETHODIMP DocumentLoader::AddProgressListener(nsIWebProgressListener* aListener,
                                                  PRUint32 aNotifyMask) {
  if (!aListener) return NS_ERROR_NULL_POINTER;
  Listener listener;
  listener.identity = IdentityOf(aListener);
  listener.mask = aNotifyMask;
  ComPtr<nsISupportsWeakReference> weakSupport;
  // Both steps must succeed. Otherwise the strong reference is taken, so an entry without a strong
  // pointer can be asked through its weak one.
  if (NS_SUCCEEDED(weakSupport.QueryFrom(aListener)) &&
      NS_SUCCEEDED(weakSupport->GetWeakReference(listener.weak.Receive()))) {
    // held weakly: the listener's lifetime stays its own
  } else {
    listener.strong = ComPtr<nsIWebProgressListener>(aListener);
  }
  // Duplicates are not checked: a listener added twice is told twice and must be removed twice.
  mListeners.push_back(std::move(listener));
  return NS_OK;
}

NS_IMETHODIMP DocumentLoader::RemoveProgressListener(nsIWebProgressListener* aListener) {
  if (!aListener) return NS_ERROR_NULL_POINTER;
  nsISupports* identity = IdentityOf(aListener);
  for (auto it = mListeners.begin(); it != mListeners.end(); ++it) {
    if (it->identity == identity) {
      // The entry is moved out first, so its reference is released only after the list is whole
      // again, even if that release destroys the listener.
      Listener removed = std::move(*it);
      mListeners.erase(it);
      return NS_OK;
    }
  }
  return NS_ERROR_FAILURE;
}

// A null aSpec reaches the listeners as a null location, while an address that Uri::Create rejects
// reaches no one.
void DocumentLoader::NotifyLocationChange(const char* aSpec, nsIRequest* aRequest) {
  ComPtr<nsIURI> location;
  if (aSpec && NS_FAILED(Uri::Create(aSpec, location.Receive()))) return;
  // Callbacks may add or remove listeners, which would upset a loop over mListeners. The copies
  // also keep each target alive until its call; one removed meanwhile is still told.
  std::vector<ComPtr<nsIWebProgressListener>> targets;
  for (const Listener& listener : mListeners) {
    if (!(listener.mask & NOTIFY_LOCATION)) continue;
    if (listener.strong) {
      targets.push_back(listener.strong);
    } else {
      ComPtr<nsIWebProgressListener> alive;
      if (NS_SUCCEEDED(listener.weak->QueryReferent(nsIWebProgressListener::GetIID(),
                                                    alive.ReceiveVoid())))
        targets.push_back(alive);
    }
  }
  for (const auto& target : targets)
    target->OnLocationChange(this, aRequest, location.Get());
}

// Dead weak entries are still in the list but not counted: three entries, one of them dead, give
// 2.
size_t DocumentLoader::CountListeners() {
  size_t count = 0;
  for (const Listener& listener : mListeners) {
    if (listener.strong) {
      ++count;
    } else {
      ComPtr<nsISupports> alive;
      if (NS_SUCCEEDED(listener.weak->QueryReferent(nsISupports::GetIID(),
                                                    alive.ReceiveVoid())))
        ++count;
    }
  }
  return count;
}

void DocumentLoader::Clear() {
  // The references are released from the local list, when mListeners is already empty for any
  // listener that calls back.
  std::vector<Listener> listeners;
  listeners.swap(mListeners);
}
