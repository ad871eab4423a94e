/*
 * Turns a static table of components into a working XPCOM module. NS_NewGenericModule2 wraps the
 * table in a module object; its RegisterSelf enters each row with the registrar, and
 * GetClassObject later finds a row by class ID and hands out a factory for it. The factory then
 * passes CreateInstance on to the row's constructor. Modules and factories only point into the
 * table, so it has to outlive them both.
 */
#include "platform/GenericModule.h"

#include <new>

#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIFactory.h"

namespace {

// The factory of one component row: each instance comes from the row's constructor.
class GenericFactory final : public nsIFactory {
 public:
  explicit GenericFactory(const nsModuleComponentInfo* aInfo) : mInfo(aInfo) {}

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    if (aIID.Equals(nsIFactory::GetIID()) || aIID.Equals(nsISupports::GetIID())) {
      *aResult = static_cast<nsIFactory*>(this);
      AddRef();
      return NS_OK;
    }
    *aResult = nullptr;
    return NS_NOINTERFACE;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override {
    if (--mRefCount == 0) {
      // Keeps the count away from 0 while the destructor runs, so a balanced AddRef and Release in
      // there can't delete the object twice.
      mRefCount = 1;
      delete this;
      return 0;
    }
    return mRefCount;
  }

  NS_IMETHOD CreateInstance(nsISupports* aOuter, const nsIID& aIID,
                            void** aResult) override {
    // A row may come without a constructor; the result is cleared so the caller isn't left with a
    // stale pointer.
    if (!mInfo->mConstructor) {
      if (aResult) *aResult = nullptr;
      return NS_ERROR_FACTORY_NOT_REGISTERED;
    }
    return mInfo->mConstructor(aOuter, aIID, aResult);
  }
  NS_IMETHOD LockFactory(PRBool) override { return NS_OK; }

 private:
  ~GenericFactory() {
    // Runs each time a factory dies, not once per row, since GetClassObject makes a new factory on
    // every successful lookup.
    if (mInfo->mFactoryDestructor) mInfo->mFactoryDestructor();
  }

  const nsModuleComponentInfo* mInfo;
  // Starts at 0: the ComPtr that receives the new object takes the first reference.
  PRUint32 mRefCount = 0;
};

class GenericModule final : public nsIModule {
 public:
  explicit GenericModule(const nsModuleInfo* aInfo) : mInfo(aInfo) {}

  nsresult Initialize() {
    // The hook is optional, and its failure code makes NS_NewGenericModule2 give up the module.
    return mInfo->mCtor ? mInfo->mCtor(this) : NS_OK;
  }

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    if (aIID.Equals(nsIModule::GetIID()) || aIID.Equals(nsISupports::GetIID())) {
      *aResult = static_cast<nsIModule*>(this);
      AddRef();
      return NS_OK;
    }
    *aResult = nullptr;
    return NS_NOINTERFACE;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override {
    if (--mRefCount == 0) {
      // The destructor hook is given this module and may AddRef and Release it; from 1 the count
      // goes to 2 and back to 1, so no second delete follows.
      mRefCount = 1;
      delete this;
      return 0;
    }
    return mRefCount;
  }

  NS_IMETHOD GetClassObject(nsIComponentManager*, const nsCID& aClass,
                            const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    for (PRUint32 i = 0; i < mInfo->mCount; ++i) {
      const nsModuleComponentInfo& row = mInfo->mComponents[i];
      if (!row.mCID.Equals(aClass)) continue;
      ComPtr<nsIFactory> factory(new (std::nothrow) GenericFactory(&row));
      if (!factory) return NS_ERROR_OUT_OF_MEMORY;
      // On success QueryInterface raises the count to 2 and the ComPtr's release leaves 1 for the
      // caller. For an unsupported interface the count drops from 1 to 0 and the factory is
      // destroyed.
      return factory->QueryInterface(aIID, aResult);
    }
    return NS_ERROR_FACTORY_NOT_REGISTERED;
  }

  // Works through the rows in table order and stops at the first failure; rows entered before it
  // stay registered.
  NS_IMETHOD RegisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                          const char* aLoaderStr, const char* aType) override {
    ComPtr<nsIComponentRegistrar> registrar;
    nsresult rv = registrar.QueryFrom(aCompMgr);
    if (NS_FAILED(rv)) return rv;
    for (PRUint32 i = 0; i < mInfo->mCount; ++i) {
      const nsModuleComponentInfo& row = mInfo->mComponents[i];
      rv = registrar->RegisterFactoryLocation(row.mCID, row.mDescription,
                                              row.mContractID, aLocation,
                                              aLoaderStr, aType);
      if (NS_FAILED(rv)) return rv;
      // Runs only once the row itself is registered, so a callback can refer to its component.
      if (row.mRegisterSelfProc) {
        rv = row.mRegisterSelfProc(aCompMgr, aLocation, aLoaderStr, aType, &row);
        if (NS_FAILED(rv)) return rv;
      }
    }
    return NS_OK;
  }

  // Does as much as it can: results are ignored and the answer is NS_OK, so one failing row
  // doesn't keep the others registered.
  NS_IMETHOD UnregisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                            const char* aLoaderStr) override {
    ComPtr<nsIComponentRegistrar> registrar;
    registrar.QueryFrom(aCompMgr);
    for (PRUint32 i = 0; i < mInfo->mCount; ++i) {
      const nsModuleComponentInfo& row = mInfo->mComponents[i];
      // The callback comes first, undoing registration in reverse order, and it runs even when no
      // registrar was found.
      if (row.mUnregisterSelfProc)
        row.mUnregisterSelfProc(aCompMgr, aLocation, aLoaderStr, &row);
      if (registrar) registrar->UnregisterFactoryLocation(row.mCID, aLocation);
    }
    return NS_OK;
  }

  NS_IMETHOD CanUnload(nsIComponentManager*, PRBool* aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = PR_FALSE;
    return NS_OK;
  }

 private:
  ~GenericModule() {
    // Also runs when the constructor hook failed, so the hook must cope with a half-made module.
    if (mInfo->mDtor) mInfo->mDtor(this);
  }

  const nsModuleInfo* mInfo;
  PRUint32 mRefCount = 0;
};

}  // namespace

// The result is null on every failure after the first check, and on success holds the one
// reference the caller must release.
nsresult NS_NewGenericModule2(const nsModuleInfo* aInfo, nsIModule** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aInfo) return NS_ERROR_NULL_POINTER;
  ComPtr<GenericModule> module(new (std::nothrow) GenericModule(aInfo));
  if (!module) return NS_ERROR_OUT_OF_MEMORY;
  nsresult rv = module->Initialize();
  // The ComPtr still owns the module here, so returning early destroys it.
  if (NS_FAILED(rv)) return rv;
  *aResult = module.Take();
  return NS_OK;
}
