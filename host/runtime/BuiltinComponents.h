// The host's own components, found by contract ID before any module's.
#pragma once

#include "platform/nsISupports.h"

class ComponentManager;

struct BuiltinComponent {
  const char* contractID;
  // Makes a new instance; *aResult is AddRef'ed.
  nsresult (*create)(ComponentManager& aManager, nsISupports** aResult);
  // Services: one instance for the whole host, also for CreateInstance.
  bool service;
};

// Ends with an entry whose contractID is null.
extern const BuiltinComponent kBuiltinComponents[];

// The row of aContractID; null when it is no built-in component.
const BuiltinComponent* FindBuiltinComponent(const char* aContractID);
