// The module's only export.
#include "module/ModuleTable.h"

// The manager and file are not used; on success the caller owns one reference to the module.
extern "C" __declspec(dllexport) nsresult NSGetModule(nsIComponentManager*,
                                                      nsIFile*,
                                                      nsIModule** aResult) {
  return NS_NewGenericModule2(&kTavloraModuleInfo, aResult);
}
