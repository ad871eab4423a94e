// Times addHistoryEntry of the real module's toolbar service: appends to a
// full history of ten entries (each drops the oldest and moves the other
// nine down in the registry) against appends to a history with room.
//   history_bench [appends]   (default 200)
// Prints one line: "history full_ms=X room_ms=Y appends=N" (per append).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/ImageInfo.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"
#include "tests/support/ToolbarPrefs.h"

namespace {

CImageInfo Record(int aNumber) {
  const std::wstring tag = L"bench" + std::to_wstring(aNumber);
  CImageInfo record;
  record.SetNameFromPath((L"C:\\pictures\\" + tag + L".jpg").c_str());
  record.SetImageLink((L"http://img1.tavlora.test/i/" + tag + L"/" + tag + L".jpg").c_str());
  record.thumbLink = L"http://img1.tavlora.test/t/" + tag + L"/" + tag + L".jpg";
  record.adLink = L"http://www.tavlora.test/image.php?id=" + tag;
  return record;
}

// Milliseconds per append of aAppends records, after aFirst appends that are
// not timed; -1 when an append fails.
double TimeAppends(nsIUploadHistorySink* aSink, int aFirst, int aAppends) {
  for (int i = 0; i < aFirst; ++i) {
    CImageInfo record = Record(i);
    if (NS_FAILED(aSink->AddHistoryEntry(&record))) return -1;
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < aAppends; ++i) {
    CImageInfo record = Record(aFirst + i);
    if (NS_FAILED(aSink->AddHistoryEntry(&record))) return -1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return ms / aAppends;
}

}  // namespace

int main(int argc, char** argv) {
  const int appends = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  TestHost host;
  ClearToolbarRegistry();
  if (NS_FAILED(host.Start())) {
    std::printf("the host does not start\n");
    return 1;
  }
  ComPtr<nsIUploadHistorySink> sink;
  sink = ToolbarService<nsIUploadHistorySink>();
  if (!sink) {
    std::printf("the toolbar service is not available\n");
    return 1;
  }
  // Full: the default limit of ten, filled before the timing starts.
  ClearPref("pasteMax");
  const double full = TimeAppends(sink.Get(), 10, appends);
  sink.Reset();
  host.Quit();

  // Room: a limit no run reaches, on a fresh history.
  ClearToolbarRegistry();
  if (NS_FAILED(host.Start())) return 1;
  SetIntPref("pasteMax", appends + 10);
  sink = ToolbarService<nsIUploadHistorySink>();
  if (!sink) return 1;
  const double room = TimeAppends(sink.Get(), 0, appends);
  sink.Reset();
  host.Quit();
  ClearToolbarRegistry();
  if (full < 0 || room < 0) {
    std::printf("an append failed\n");
    return 1;
  }
  std::printf("history full_ms=%.3f room_ms=%.3f appends=%d\n", full, room, appends);
  return 0;
}
