// "status": what the host knows of the module, and the toolbar's settings as
// its scriptable interface reports them.
#include "host/cli/StatusCommand.h"

#include <cstdio>

#include "host/runtime/Host.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"

namespace {

const char kToolbarContractID[] = "@TavloraCorp/TavloraCom;1";

void PrintSettings(nsIToolbarService* aToolbar) {
  struct LongAttribute {
    const char* name;
    nsresult (__stdcall nsIToolbarService::*get)(PRInt32*);
  };
  const LongAttribute longs[] = {
      {"imageOptions", &nsIToolbarService::GetImageOptions},
      {"linkStyle", &nsIToolbarService::GetLinkStyle},
      {"resize", &nsIToolbarService::GetResize},
  };
  for (const LongAttribute& attribute : longs) {
    PRInt32 value = 0;
    if (NS_SUCCEEDED((aToolbar->*attribute.get)(&value)))
      std::printf("  %-13s %d\n", attribute.name, static_cast<int>(value));
  }
  struct BoolAttribute {
    const char* name;
    nsresult (__stdcall nsIToolbarService::*get)(PRBool*);
  };
  const BoolAttribute bools[] = {
      {"publicStatus", &nsIToolbarService::GetPublicStatus},
      {"sizeOnThumb", &nsIToolbarService::GetSizeOnThumb},
      {"sessionFlag", &nsIToolbarService::GetSessionFlag},
      {"hasHistory", &nsIToolbarService::GetHasHistory},
  };
  for (const BoolAttribute& attribute : bools) {
    PRBool value = PR_FALSE;
    if (NS_SUCCEEDED((aToolbar->*attribute.get)(&value)))
      std::printf("  %-13s %s\n", attribute.name, value ? "true" : "false");
  }
}

}  // namespace

int RunStatusCommand(const std::vector<std::string>&) {
  std::printf("components:\n");
  for (const ComponentManager::Component& component : Host::components()->Components()) {
    char cid[39];
    component.cid.ToProvidedString(cid);
    std::printf("  %-18s %s %s\n", component.name.c_str(), cid, component.contractID.c_str());
  }
  std::printf("xpcom-startup:\n");
  for (const CategoryManager::Entry& entry : Host::categories()->Entries("xpcom-startup"))
    std::printf("  %s = %s\n", entry.name.c_str(), entry.value.c_str());

  ComPtr<nsIToolbarService> toolbar;
  nsresult rv = Host::components()->GetServiceByContractID(
      kToolbarContractID, nsIToolbarService::GetIID(), toolbar.ReceiveVoid());
  if (NS_FAILED(rv)) {
    std::printf("toolbar service: not available (0x%08x)\n", static_cast<unsigned>(rv));
    return 1;
  }
  std::printf("settings:\n");
  PrintSettings(toolbar.Get());
  return 0;
}
