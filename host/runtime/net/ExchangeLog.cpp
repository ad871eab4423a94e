#include "host/runtime/net/ExchangeLog.h"

namespace ExchangeLog {
namespace {

Listener gListener;

}  // namespace

void SetListener(Listener aListener) { gListener = std::move(aListener); }

void Tell(const std::string& aUrl, nsresult aStatus, DWORD aHttpStatus, const std::string* aBody) {
  if (!gListener) return;
  // The listener may replace itself while it runs.
  Listener listener = gListener;
  listener(ExchangeRecord{aUrl, aStatus, aHttpStatus, aBody ? *aBody : std::string()});
}

}  // namespace ExchangeLog
