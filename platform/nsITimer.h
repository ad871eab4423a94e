// Timers that fire on the user-interface thread's message loop.
#pragma once

#include "platform/nsISupports.h"

class nsIObserver;
class nsITimer;

class nsITimerCallback : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x60200540, 0xd472, 0x4a51, {0x9f, 0x65, 0x6b, 0x94, 0x27, 0xe5, 0x3b, 0xec}})

  NS_IMETHOD Notify(nsITimer* aTimer) = 0;
};

typedef void (*nsTimerCallbackFunc)(nsITimer* aTimer, void* aClosure);

class nsITimer : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x538e3db5, 0x7dd5, 0x4cbe, {0x86, 0xe6, 0x72, 0x6e, 0xbc, 0xf7, 0x16, 0x91}})

  enum { TYPE_ONE_SHOT = 0, TYPE_REPEATING_SLACK = 1, TYPE_REPEATING_PRECISE = 2 };

  // The observer hears the topic "timer-callback" with the timer as subject.
  NS_IMETHOD Init(nsIObserver* aObserver, PRUint32 aDelay, PRUint32 aType) = 0;
  NS_IMETHOD InitWithCallback(nsITimerCallback* aCallback, PRUint32 aDelay,
                              PRUint32 aType) = 0;
  NS_IMETHOD InitWithFuncCallback(nsTimerCallbackFunc aCallback,
                                  void* aClosure, PRUint32 aDelay,
                                  PRUint32 aType) = 0;
  NS_IMETHOD Cancel() = 0;
  NS_IMETHOD GetDelay(PRUint32* aDelay) = 0;
  NS_IMETHOD GetType(PRUint32* aType) = 0;
  NS_IMETHOD GetClosure(void** aClosure) = 0;
};
