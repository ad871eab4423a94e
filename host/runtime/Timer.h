// Timers on the user-interface thread's message loop. An armed timer keeps
// itself alive until it is cancelled or, when one-shot, has fired.
#pragma once

#include <windows.h>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserver.h"
#include "platform/nsITimer.h"

class Timer final : public HostObject<nsITimer> {
 public:
  NS_IMETHOD Init(nsIObserver* aObserver, PRUint32 aDelay, PRUint32 aType) override;
  NS_IMETHOD InitWithCallback(nsITimerCallback* aCallback, PRUint32 aDelay,
                              PRUint32 aType) override;
  NS_IMETHOD InitWithFuncCallback(nsTimerCallbackFunc aCallback, void* aClosure,
                                  PRUint32 aDelay, PRUint32 aType) override;
  NS_IMETHOD Cancel() override;
  NS_IMETHOD GetDelay(PRUint32* aDelay) override;
  NS_IMETHOD GetType(PRUint32* aType) override;
  NS_IMETHOD GetClosure(void** aClosure) override;

  // Timers of the process that are armed now.
  static unsigned ArmedCount();

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(SetDelay(PRUint32))
  HOST_NOT_IMPLEMENTED(SetType(PRUint32))
  HOST_NOT_IMPLEMENTED(GetCallback(nsITimerCallback**))

 private:
  ~Timer() override;
  nsresult Arm(PRUint32 aDelay, PRUint32 aType);
  void Fire();
  void Disarm();

  ComPtr<nsIObserver> mObserver;
  ComPtr<nsITimerCallback> mCallback;
  nsTimerCallbackFunc mFunction = nullptr;
  void* mClosure = nullptr;
  PRUint32 mDelay = 0;
  PRUint32 mType = TYPE_ONE_SHOT;
  UINT_PTR mTimerId = 0;
};
