/*
 * Describes the module as data for the generic module code: a table pairs each class ID and
 * contract ID with the function that builds the object. The toolbar row also carries two
 * callbacks, run when the module registers and unregisters, which add and remove its start-up
 * category entry. Both reach the category manager through the component manager they are given.
 */
#include "module/ModuleTable.h"

#include "module/ComponentConstructor.h"
#include "platform/ComPtr.h"
#include "platform/nsICategoryManager.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsMemory.h"
#include "shell/TavloraCom.h"
#include "shell/nsWebNavRequestor.h"
#include "uploader/nsFileUploader.h"

// The table needs a plain function pointer per class, so each component gets a thin wrapper round
// the shared template.
nsresult TavloraComConstructor(nsISupports* aOuter, const nsIID& aIID, void** aResult) {
  return ConstructComponent<TavloraCom>(aOuter, aIID, aResult);
}

nsresult nsFileUploaderConstructor(nsISupports* aOuter, const nsIID& aIID, void** aResult) {
  return ConstructComponent<nsFileUploader>(aOuter, aIID, aResult);
}

nsresult nsWebNavRequestorConstructor(nsISupports* aOuter, const nsIID& aIID,
                                      void** aResult) {
  return ConstructComponent<nsWebNavRequestor>(aOuter, aIID, aResult);
}

namespace {

nsresult GetCategoryManager(nsIComponentManager* aCompMgr,
                            ComPtr<nsICategoryManager>& aResult) {
  ComPtr<nsIServiceManager> serviceManager;
  // The component manager object also serves as the service manager, so it is asked for that
  // interface rather than looked up.
  nsresult rv = serviceManager.QueryFrom(aCompMgr);
  if (NS_FAILED(rv)) return rv;
  return serviceManager->GetServiceByContractID("@mozilla.org/categorymanager;1",
                                                nsICategoryManager::GetIID(),
                                                aResult.ReceiveVoid());
}

}  // namespace

nsresult registerStartupEntry(nsIComponentManager* aCompMgr, nsIFile*, const char*,
                              const char*, const nsModuleComponentInfo*) {
  ComPtr<nsICategoryManager> categories;
  nsresult rv = GetCategoryManager(aCompMgr, categories);
  if (NS_FAILED(rv)) return rv;
  char* previous = nullptr;
  // The two PR_TRUE arguments make the entry persist and let it replace an existing one, so
  // registering again is no error. The value stored is the toolbar's contract ID.
  rv = categories->AddCategoryEntry(TAVLORA_STARTUP_CATEGORY, TAVLORA_STARTUP_ENTRY,
                                    TAVLORA_TOOLBAR_CONTRACTID, PR_TRUE, PR_TRUE,
                                    &previous);
  // The replaced value, if there was one, comes back as a block the caller owns. It is freed
  // before the status is returned, so failure doesn't leak it.
  if (previous) nsMemory::Free(previous);
  return rv;
}

nsresult unregisterStartupEntry(nsIComponentManager* aCompMgr, nsIFile*, const char*,
                                const nsModuleComponentInfo*) {
  ComPtr<nsICategoryManager> categories;
  nsresult rv = GetCategoryManager(aCompMgr, categories);
  if (NS_FAILED(rv)) return rv;
  // Category and entry name must match those used at registration; PR_TRUE removes the persisted
  // entry too.
  return categories->DeleteCategoryEntry(TAVLORA_STARTUP_CATEGORY,
                                         TAVLORA_STARTUP_ENTRY, PR_TRUE);
}

namespace {

// The fields are positional, so the callbacks must stay in the order constructor, register,
// unregister. Factories keep pointers to these rows, which therefore have to live as long as the
// module. Null callbacks are skipped.
const nsModuleComponentInfo kComponents[] = {
    {"TavloraCom", TAVLORA_TOOLBAR_CID, TAVLORA_TOOLBAR_CONTRACTID,
     TavloraComConstructor, registerStartupEntry, unregisterStartupEntry,
     nullptr, nullptr, nullptr, nullptr, 0},
    {"nsFileUploader", TAVLORA_UPLOADER_CID, TAVLORA_UPLOADER_CONTRACTID,
     nsFileUploaderConstructor, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, 0},
    {"nsWebNavRequestor", TAVLORA_REQUESTOR_CID, TAVLORA_REQUESTOR_CONTRACTID,
     nsWebNavRequestorConstructor, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, 0},
};

}  // namespace

// The count follows from the array, 3 rows now, so a new component needs only a new row. The two
// nulls mean no module constructor or destructor.
const nsModuleInfo kTavloraModuleInfo = {
    NS_MODULEINFO_VERSION, "nsTavloraModule", kComponents,
    sizeof(kComponents) / sizeof(kComponents[0]), nullptr, nullptr};
