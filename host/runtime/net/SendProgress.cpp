#include "host/runtime/net/SendProgress.h"

namespace SendProgress {
namespace {

SRWLOCK gLock = SRWLOCK_INIT;
Snapshot gLatest;  // guarded by gLock

}  // namespace

void Began(DWORD aTotal) {
  AcquireSRWLockExclusive(&gLock);
  ++gLatest.serial;
  gLatest.sending = true;
  gLatest.sent = 0;
  gLatest.total = aTotal;
  gLatest.beganTick = GetTickCount();
  ReleaseSRWLockExclusive(&gLock);
}

void Advanced(DWORD aSent) {
  AcquireSRWLockExclusive(&gLock);
  gLatest.sent = aSent;
  ReleaseSRWLockExclusive(&gLock);
}

void Ended() {
  AcquireSRWLockExclusive(&gLock);
  gLatest.sending = false;
  ReleaseSRWLockExclusive(&gLock);
}

Snapshot Current() {
  AcquireSRWLockShared(&gLock);
  const Snapshot latest = gLatest;
  ReleaseSRWLockShared(&gLock);
  return latest;
}

}  // namespace SendProgress
