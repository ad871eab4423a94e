/*
 * Opens the file once and keeps the handle, so that each timer tick only sets a time through it.
 */
#include "host/cli/AliveSignal.h"

#include <cstdlib>
#include <string>

#include "host/cli/UnixPath.h"
#include "host/runtime/MessageLoop.h"

namespace {

constexpr UINT kEveryMs = 1000;

}  // namespace

AliveSignal::AliveSignal() {
  const char* path = std::getenv("TAVLORA_ALIVE_FILE");
  if (!path || !*path) return;
  mFile = win::ScopedHandle(CreateFileW(WindowsPathOf(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!mFile.IsValid()) return;
  Touch();
  mTimer = MessageLoop::StartTimer(kEveryMs, [this] { Touch(); });
}

// The timer's callback uses this object, so it is stopped here, before mFile is destroyed and its
// handle goes with it.
AliveSignal::~AliveSignal() { MessageLoop::StopTimer(mTimer); }

void AliveSignal::Touch() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  SetFileTime(mFile.Get(), nullptr, nullptr, &now);
}
