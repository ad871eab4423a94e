#include "host/runtime/net/ExchangeLog.h"

#include <atomic>

namespace ExchangeLog {
namespace {

Listener gListener;
std::atomic<unsigned> gAnswered{0}, gUnreached{0};

}  // namespace

void SetListener(Listener aListener) { gListener = std::move(aListener); }

Counts CountsSinceReset() { return Counts{gAnswered.load(), gUnreached.load()}; }

void ResetCounts() {
  gAnswered = 0;
  gUnreached = 0;
}

void Tell(const std::string& aUrl, nsresult aStatus, DWORD aHttpStatus, const std::string* aBody) {
  if (aHttpStatus)
    ++gAnswered;
  else if (aStatus == NS_ERROR_CONNECTION_REFUSED || aStatus == NS_ERROR_UNKNOWN_HOST)
    ++gUnreached;
  if (!gListener) return;
  // The listener may replace itself while it runs.
  Listener listener = gListener;
  listener(ExchangeRecord{aUrl, aStatus, aHttpStatus, aBody ? *aBody : std::string()});
}

}  // namespace ExchangeLog
