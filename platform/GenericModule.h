// A module object made from a static component table: it registers each row's
// factory location, calls the row's register procedures, and wraps the row's
// constructor in a factory.
#pragma once

#include "platform/nsIModule.h"

class nsIComponentManager;
class nsIFile;
struct nsModuleComponentInfo;

typedef nsresult (*NSConstructorProcPtr)(nsISupports* aOuter, const nsIID& aIID,
                                         void** aResult);
typedef nsresult (*NSRegisterSelfProcPtr)(nsIComponentManager* aCompMgr,
                                          nsIFile* aPath,
                                          const char* aRegistryLocation,
                                          const char* aComponentType,
                                          const nsModuleComponentInfo* aInfo);
typedef nsresult (*NSUnregisterSelfProcPtr)(nsIComponentManager* aCompMgr,
                                            nsIFile* aPath,
                                            const char* aRegistryLocation,
                                            const nsModuleComponentInfo* aInfo);
typedef void (*NSFactoryDestructorProcPtr)();
typedef nsresult (*NSGetInterfacesProcPtr)(PRUint32* aCount, nsIID*** aArray);
typedef nsresult (*NSGetLanguageHelperProcPtr)(PRUint32 aLanguage,
                                               nsISupports** aHelper);

struct nsModuleComponentInfo {
  const char* mDescription;
  nsCID mCID;
  const char* mContractID;
  NSConstructorProcPtr mConstructor;
  NSRegisterSelfProcPtr mRegisterSelfProc;
  NSUnregisterSelfProcPtr mUnregisterSelfProc;
  NSFactoryDestructorProcPtr mFactoryDestructor;
  NSGetInterfacesProcPtr mGetInterfacesProc;
  NSGetLanguageHelperProcPtr mGetLanguageHelperProc;
  void* mClassInfoGlobal;
  PRUint32 mFlags;
};

typedef nsresult (*nsModuleConstructorProc)(nsIModule* aModule);
typedef void (*nsModuleDestructorProc)(nsIModule* aModule);

constexpr PRUint32 NS_MODULEINFO_VERSION = 0x15000;

struct nsModuleInfo {
  PRUint32 mVersion;
  const char* mModuleName;
  const nsModuleComponentInfo* mComponents;
  PRUint32 mCount;
  nsModuleConstructorProc mCtor;
  nsModuleDestructorProc mDtor;
};

// Makes a new module for aInfo; *aResult is AddRef'ed.
// NS_ERROR_OUT_OF_MEMORY when it cannot be allocated.
nsresult NS_NewGenericModule2(const nsModuleInfo* aInfo, nsIModule** aResult);
