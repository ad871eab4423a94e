// Registers modules and their factories with the host.
#pragma once

#include "platform/nsISupports.h"

class nsIFactory;
class nsIFile;
class nsISimpleEnumerator;

class nsIComponentRegistrar : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x2417cbfe, 0x65ad, 0x48a6, {0xb4, 0xb6, 0xeb, 0x84, 0xdb, 0x17, 0x43, 0x92}})

  // Registers the module file aSpec (a DLL) or every DLL of a folder.
  NS_IMETHOD AutoRegister(nsIFile* aSpec) = 0;
  NS_IMETHOD AutoUnregister(nsIFile* aSpec) = 0;
  NS_IMETHOD RegisterFactory(const nsCID& aClass, const char* aClassName,
                             const char* aContractID, nsIFactory* aFactory) = 0;
  NS_IMETHOD UnregisterFactory(const nsCID& aClass, nsIFactory* aFactory) = 0;
  NS_IMETHOD RegisterFactoryLocation(const nsCID& aClass, const char* aClassName,
                                     const char* aContractID, nsIFile* aFile,
                                     const char* aLoaderStr, const char* aType) = 0;
  NS_IMETHOD UnregisterFactoryLocation(const nsCID& aClass, nsIFile* aFile) = 0;
  NS_IMETHOD IsCIDRegistered(const nsCID& aClass, PRBool* aResult) = 0;
  NS_IMETHOD IsContractIDRegistered(const char* aContractID, PRBool* aResult) = 0;
  NS_IMETHOD EnumerateCIDs(nsISimpleEnumerator** aResult) = 0;
  // Elements answer nsISupportsCString with the contract ID.
  NS_IMETHOD EnumerateContractIDs(nsISimpleEnumerator** aResult) = 0;
  // aResult is allocated with nsMemory.
  NS_IMETHOD CIDToContractID(const nsCID& aClass, char** aResult) = 0;
  // aResult is allocated with nsMemory.
  NS_IMETHOD ContractIDToCID(const char* aContractID, nsCID** aResult) = 0;
};
