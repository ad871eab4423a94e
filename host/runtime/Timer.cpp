/*
 * Runs timers on MessageLoop: an Init method stores its target and calls Arm, whose loop timer
 * calls Fire, and Fire calls the target. A nonzero mTimerId means armed, and goes with one count
 * in gArmed and one reference the timer holds on itself. Arm and Disarm change these three
 * together.
 */
#include "host/runtime/Timer.h"

#include "host/runtime/MessageLoop.h"

namespace {

unsigned gArmed = 0;  // user-interface thread only

}  // namespace

Timer::~Timer() { Disarm(); }

unsigned Timer::ArmedCount() { return gArmed; }

NS_IMETHODIMP Timer::Init(nsIObserver* aObserver, PRUint32 aDelay, PRUint32 aType) {
  if (!aObserver) return NS_ERROR_NULL_POINTER;
  Disarm();
  mObserver = ComPtr<nsIObserver>(aObserver);
  return Arm(aDelay, aType);
}

NS_IMETHODIMP Timer::InitWithCallback(nsITimerCallback* aCallback, PRUint32 aDelay,
                                      PRUint32 aType) {
  if (!aCallback) return NS_ERROR_NULL_POINTER;
  Disarm();
  mCallback = ComPtr<nsITimerCallback>(aCallback);
  return Arm(aDelay, aType);
}

NS_IMETHODIMP Timer::InitWithFuncCallback(nsTimerCallbackFunc aCallback, void* aClosure,
                                          PRUint32 aDelay, PRUint32 aType) {
  if (!aCallback) return NS_ERROR_NULL_POINTER;
  Disarm();
  mFunction = aCallback;
  mClosure = aClosure;
  return Arm(aDelay, aType);
}

// The caller needs a reference of its own, since this may drop the last other one.
NS_IMETHODIMP Timer::Cancel() {
  Disarm();
  return NS_OK;
}

NS_IMETHODIMP Timer::GetDelay(PRUint32* aDelay) {
  if (!aDelay) return NS_ERROR_NULL_POINTER;
  *aDelay = mDelay;
  return NS_OK;
}

NS_IMETHODIMP Timer::GetType(PRUint32* aType) {
  if (!aType) return NS_ERROR_NULL_POINTER;
  *aType = mType;
  return NS_OK;
}

NS_IMETHODIMP Timer::GetClosure(void** aClosure) {
  if (!aClosure) return NS_ERROR_NULL_POINTER;
  *aClosure = mClosure;
  return NS_OK;
}

nsresult Timer::Arm(PRUint32 aDelay, PRUint32 aType) {
  mDelay = aDelay;
  mType = aType;
  // A delay of 0 is started as 1, while GetDelay still reports 0. The raw this stays valid because
  // the reference taken below lasts until the loop timer is stopped.
  mTimerId = MessageLoop::StartTimer(aDelay ? aDelay : 1, [this] { Fire(); });
  if (!mTimerId) return NS_ERROR_NOT_INITIALIZED;
  AddRef();  // the armed timer's own reference, dropped by Disarm
  ++gArmed;
  return NS_OK;
}

void Timer::Disarm() {
  if (!mTimerId) return;
  MessageLoop::StopTimer(mTimerId);
  // Cleared before Release, which may destroy the timer: the destructor calls Disarm again and
  // must find nothing to do. No member may be touched after Release.
  mTimerId = 0;
  --gArmed;
  Release();
}

void Timer::Fire() {
  ComPtr<nsITimer> self(this);  // the callback may cancel and release us
  // Disarmed before the callback, so that a callback which starts this timer again is not undone
  // afterwards.
  if (mType == TYPE_ONE_SHOT) Disarm();
  if (mFunction) {
    mFunction(this, mClosure);
  } else if (mCallback) {
    // A local reference, as the callback may give the timer a new target and so release the stored
    // one while it still runs.
    ComPtr<nsITimerCallback> callback = mCallback;
    callback->Notify(this);
  } else if (mObserver) {
    ComPtr<nsIObserver> observer = mObserver;
    observer->Observe(static_cast<nsITimer*>(this), "timer-callback", nullptr);
  }
}
