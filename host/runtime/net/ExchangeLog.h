// What the host's HTTP channels exchanged, told as each exchange ends (on the
// user-interface thread): for a front end that wants to say why a request
// failed, such as the command-line host.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/nscore.h"

struct ExchangeRecord {
  std::string url;
  nsresult status = NS_OK;  // a failure code when no answer was read
  DWORD httpStatus = 0;     // 0 when none came
  std::string body;
};

namespace ExchangeLog {

using Listener = std::function<void(const ExchangeRecord&)>;

// One listener at a time; an empty one stops the telling.
void SetListener(Listener aListener);
// Called by the channels; aBody may be null (no answer body).
void Tell(const std::string& aUrl, nsresult aStatus, DWORD aHttpStatus, const std::string* aBody);

// How many exchanges since the last ResetCounts got an answer (any HTTP
// status), and how many reached no server at all (the connection refused,
// the host unknown); counted whether anyone listens or not.
struct Counts {
  unsigned answered = 0;
  unsigned unreached = 0;
};
Counts CountsSinceReset();
void ResetCounts();

}  // namespace ExchangeLog
