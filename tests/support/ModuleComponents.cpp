/*
 * Asks the host's component manager for new objects; without a manager, or when creation fails,
 * the caller learns it only from the returned pointer.
 */
#include "tests/support/ModuleComponents.h"

const nsIID& UnknownIID() {
  static const nsIID kIID = {
      0x5d1c7c41, 0x1e2f, 0x4b61, {0x9a, 0x43, 0x0f, 0x6e, 0x11, 0x2d, 0x8c, 0x57}};
  return kIID;
}

ComPtr<nsISupports> CreateComponent(const char* aContractID) {
  ComPtr<nsISupports> object;
  if (Host::components())
    Host::components()->CreateInstanceByContractID(aContractID, nullptr, nsISupports::GetIID(),
                                                   object.ReceiveVoid());
  return object;
}
