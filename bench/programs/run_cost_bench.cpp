// What every upload run costs the host besides its exchange, whatever the
// file size: the real module uploads one small picture into a text area of
// a page, again and again in one process, through the stand-in service.
//   run_cost_bench [runs]   (default 12)
// For each run, in milliseconds:
//   window   from the call to the progress window shown (the call creates it)
//   init     from the call to the window's WM_INITDIALOG
//   start    the whole call: the window, and the first request handed over
//   handover the answer's wait for the user-interface thread, from the
//            network worker's post to the start of its delivery
//   paste    from that start to the link in the text area
//   run      from the call to the run's end
// Prints the first run of the process and the median of the later ones:
//   first window=.. init=.. start=.. handover=.. paste=.. run=..
//   later(N) window=.. ...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"
#include "host/runtime/net/ExchangeLog.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestPictures.h"
#include "win/GdiplusSession.h"

namespace {

const char kQuitTopic[] = "quit-application-granted";

double Now() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The moments of one run that the window hooks see; 0 until seen.
struct WindowMoments {
  HWND dialog = nullptr;
  double initDialog = 0;
  double shown = 0;
};
WindowMoments gMoments;

bool IsDialogClass(HWND aWindow) {
  char name[16] = "";
  GetClassNameA(aWindow, name, sizeof(name));
  return std::string(name) == "#32770";
}

LRESULT CALLBACK BeforeMessage(int aCode, WPARAM aWParam, LPARAM aLParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(aLParam);
  if (aCode == HC_ACTION && message->message == WM_INITDIALOG && !gMoments.dialog &&
      !GetParent(message->hwnd) && IsDialogClass(message->hwnd)) {
    gMoments.dialog = message->hwnd;
    gMoments.initDialog = Now();
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

LRESULT CALLBACK AfterMessage(int aCode, WPARAM aWParam, LPARAM aLParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(aLParam);
  if (aCode == HC_ACTION && message->message == WM_WINDOWPOSCHANGED &&
      message->hwnd == gMoments.dialog && !gMoments.shown &&
      (reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_SHOWWINDOW))
    gMoments.shown = Now();
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

// Both hooks for a scope, on this thread.
class MessageHooks {
 public:
  MessageHooks()
      : mBefore(SetWindowsHookExW(WH_CALLWNDPROC, BeforeMessage, nullptr, GetCurrentThreadId())),
        mAfter(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId())) {}
  ~MessageHooks() {
    if (mBefore) UnhookWindowsHookEx(mBefore);
    if (mAfter) UnhookWindowsHookEx(mAfter);
  }
  MessageHooks(const MessageHooks&) = delete;
  MessageHooks& operator=(const MessageHooks&) = delete;
  bool ok() const { return mBefore && mAfter; }

 private:
  HHOOK mBefore;
  HHOOK mAfter;
};

struct RunFigures {
  double window, init, start, handover, paste, run;
};

// One upload of aPath into a fresh page's text area; false when it fails.
bool TimeOneRun(nsIToolbarService* aToolbar, const std::wstring& aPath, RunFigures& aFigures) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  double delivered = 0, pasted = 0;
  ExchangeLog::SetListener([&](const ExchangeRecord&) { delivered = Now(); });
  textArea->OnValueSet([&](const std::wstring&) {
    if (!pasted) pasted = Now();
  });
  const size_t base = Host::observers()->CountObservers(kQuitTopic);
  const MessageLoop::TaskWaits waitsBefore = MessageLoop::TaskWaitsSoFar();
  gMoments = WindowMoments();

  const PRUnichar* files[] = {aPath.c_str()};
  const double start = Now();
  const nsresult rv = aToolbar->UploadDroppedFilesToTextArea(
      files, 1, static_cast<nsIDOMHTMLTextAreaElement*>(textArea.Get()));
  const double returned = Now();
  bool ended = NS_SUCCEEDED(rv) && MessageLoop::RunUntil(
                                       [&] {
                                         return Host::observers()->CountObservers(kQuitTopic) <=
                                                base;
                                       },
                                       15000);
  const double end = Now();
  const MessageLoop::TaskWaits waitsAfter = MessageLoop::TaskWaitsSoFar();
  ExchangeLog::SetListener(nullptr);
  textArea->OnValueSet(nullptr);
  // The uploader and its window go once the loop has let them go.
  MessageLoop::RunPending();
  if (!ended || !gMoments.shown || !delivered || !pasted) return false;

  aFigures.window = gMoments.shown - start;
  aFigures.init = gMoments.initDialog - start;
  aFigures.start = returned - start;
  aFigures.handover = waitsAfter.totalMs - waitsBefore.totalMs;
  aFigures.paste = pasted - delivered;
  aFigures.run = end - start;
  return true;
}

double Median(std::vector<double> aValues) {
  std::sort(aValues.begin(), aValues.end());
  const size_t middle = aValues.size() / 2;
  return aValues.size() % 2 ? aValues[middle] : (aValues[middle - 1] + aValues[middle]) / 2;
}

void PrintFigures(const char* aLabel, const std::vector<RunFigures>& aRuns) {
  auto median = [&](double RunFigures::*aField) {
    std::vector<double> values;
    for (const RunFigures& run : aRuns) values.push_back(run.*aField);
    return Median(values);
  };
  std::printf("%s window=%.2f init=%.2f start=%.2f handover=%.2f paste=%.2f run=%.2f\n", aLabel,
              median(&RunFigures::window), median(&RunFigures::init), median(&RunFigures::start),
              median(&RunFigures::handover), median(&RunFigures::paste), median(&RunFigures::run));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 12;
  win::GdiplusSession gdiplus;
  TempFolder folder;
  const std::wstring picture = folder.File(L"small.png");
  if (!gdiplus.IsStarted() ||
      !WriteFilledPicture(picture, 64, 48, L"image/png", RGB(40, 120, 200))) {
    std::printf("the picture cannot be written\n");
    return 1;
  }
  StandInService service;
  if (!service.Start()) {
    std::printf("the stand-in service does not start: %s\n", service.error().c_str());
    return 1;
  }
  TestHost host;
  ClearToolbarRegistry();
  if (NS_FAILED(host.Start())) {
    std::printf("the host does not start\n");
    return 1;
  }
  service.UseAsProxy();
  int code = 0;
  {
    ComPtr<nsIToolbarService> toolbar = ToolbarService<nsIToolbarService>();
    MessageHooks hooks;
    std::vector<RunFigures> figures(runs);
    for (int i = 0; i < runs && code == 0; ++i) {
      if (!toolbar || !hooks.ok() || !TimeOneRun(toolbar.Get(), picture, figures[i])) {
        std::printf("run %d did not go through\n", i + 1);
        code = 1;
      }
    }
    if (code == 0) {
      PrintFigures("first", {figures[0]});
      const std::string later = "later(" + std::to_string(runs - 1) + ")";
      PrintFigures(later.c_str(), std::vector<RunFigures>(figures.begin() + 1, figures.end()));
    }
  }
  host.Quit();
  ClearToolbarRegistry();
  return code;
}
