#include "host/runtime/net/ExchangeLog.h"

namespace ExchangeLog {
namespace {

Listener gListener;

}  // namespace

void SetListener(Listener aListener) { gListener = std::move(aListener); }

void Tell(const ExchangeRecord& aRecord) {
  if (!gListener) return;
  // The listener may replace itself while it runs.
  Listener listener = gListener;
  listener(aRecord);
}

}  // namespace ExchangeLog
