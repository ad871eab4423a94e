/*
 * Maps contract IDs to functions that make the host's own components. The rows marked as services
 * hand out objects such as those the ComponentManager already holds, while the other rows allocate
 * a fresh object on each call. The component manager looks a contract up with FindBuiltinComponent
 * and calls the row's create, which returns an nsISupports that the caller must release.
 */
#include "host/runtime/BuiltinComponents.h"

#include <cstring>

#include "host/runtime/ComponentManager.h"
#include "host/runtime/LocalFile.h"
#include "host/runtime/StringInputStream.h"
#include "host/runtime/Timer.h"
#include "host/runtime/dom/DomParser.h"
#include "host/runtime/net/CookieManager.h"
#include "host/runtime/net/IoService.h"

namespace {

// Going through Face names one base, so the cast to nsISupports stays unambiguous when T
// implements several interfaces.
template <class T, class Face>
nsresult CreatePlain(ComponentManager&, nsISupports** aResult) {
  T* object = new T();
  object->AddRef();
  *aResult = static_cast<nsISupports*>(static_cast<Face*>(object));
  return NS_OK;
}

// The core services live in the component manager from its start.
nsresult CreateObserverService(ComponentManager& aManager, nsISupports** aResult) {
  // QueryInterface adds the caller's reference; the manager keeps its own, so releasing the result
  // does not end the service.
  return aManager.observerService()->QueryInterface(nsISupports::GetIID(),
                                                    reinterpret_cast<void**>(aResult));
}

nsresult CreateCategoryManager(ComponentManager& aManager, nsISupports** aResult) {
  return aManager.categoryManager()->QueryInterface(nsISupports::GetIID(),
                                                    reinterpret_cast<void**>(aResult));
}

nsresult CreatePrefService(ComponentManager& aManager, nsISupports** aResult) {
  return aManager.prefService()->QueryInterface(nsISupports::GetIID(),
                                                reinterpret_cast<void**>(aResult));
}

nsresult CreateDocumentLoader(ComponentManager& aManager, nsISupports** aResult) {
  return aManager.documentLoader()->QueryInterface(nsISupports::GetIID(),
                                                   reinterpret_cast<void**>(aResult));
}

}  // namespace

// The contract ID must match in full, version suffix included: "@mozilla.org/timer" does not find
// "@mozilla.org/timer;1".
const BuiltinComponent kBuiltinComponents[] = {
    {"@mozilla.org/observer-service;1", CreateObserverService, true},
    {"@mozilla.org/categorymanager;1", CreateCategoryManager, true},
    {"@mozilla.org/preferences-service;1", CreatePrefService, true},
    {"@mozilla.org/docloaderservice;1", CreateDocumentLoader, true},
    {"@mozilla.org/file/local;1", CreatePlain<LocalFile, nsILocalFile>, false},
    {"@mozilla.org/timer;1", CreatePlain<Timer, nsITimer>, false},
    {"@mozilla.org/xmlextras/domparser;1", CreatePlain<DomParser, nsIDOMParser>, false},
    {"@mozilla.org/io/string-input-stream;1",
     CreatePlain<StringInputStream, nsIStringInputStream>, false},
    {"@mozilla.org/network/io-service;1", CreateIoService, true},
    {"@mozilla.org/cookiemanager;1", CreateCookieManager, true},
    {nullptr, nullptr, false},
};

const BuiltinComponent* FindBuiltinComponent(const char* aContractID) {
  // The null contractID of the last row ends the scan, so new rows go above it.
  for (const BuiltinComponent* row = kBuiltinComponents; row->contractID; ++row)
    if (std::strcmp(row->contractID, aContractID) == 0) return row;
  return nullptr;
}
