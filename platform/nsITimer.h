// Timers that fire on the user-interface thread's message loop.
#pragma once

#include "platform/nsISupports.h"

class nsIObserver;
class nsITimer;

class nsITimerCallback : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa796816d, 0x7d47, 0x4348, {0x9a, 0xb8, 0xc7, 0xae, 0xb3, 0x21, 0x6a, 0x7d}})

  NS_IMETHOD Notify(nsITimer* aTimer) = 0;
};

// A timer's plain-function callback, handed the closure it was started with.
typedef void (*nsTimerCallbackFunc)(nsITimer* aTimer, void* aClosure);

class nsITimer : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x436a83fa, 0xb396, 0x11d9, {0xbc, 0xfa, 0x00, 0x11, 0x24, 0x78, 0xd6, 0x26}})

  enum { TYPE_ONE_SHOT = 0, TYPE_REPEATING_SLACK = 1, TYPE_REPEATING_PRECISE = 2 };

  // The observer hears the topic "timer-callback" with the timer as subject.
  NS_IMETHOD Init(nsIObserver* aObserver, PRUint32 aDelay, PRUint32 aType) = 0;
  NS_IMETHOD InitWithFuncCallback(nsTimerCallbackFunc aCallback, void* aClosure,
                                  PRUint32 aDelay, PRUint32 aType) = 0;
  NS_IMETHOD InitWithCallback(nsITimerCallback* aCallback, PRUint32 aDelay, PRUint32 aType) = 0;
  NS_IMETHOD Cancel() = 0;
  NS_IMETHOD GetDelay(PRUint32* aDelay) = 0;
  NS_IMETHOD SetDelay(PRUint32 aDelay) = 0;
  NS_IMETHOD GetType(PRUint32* aType) = 0;
  NS_IMETHOD SetType(PRUint32 aType) = 0;
  NS_IMETHOD GetClosure(void** aClosure) = 0;
  NS_IMETHOD GetCallback(nsITimerCallback** aCallback) = 0;
};
