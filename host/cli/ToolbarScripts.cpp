/*
 * Registers an observer for two topics, counts their notifications and answers each window request
 * with a navigation object at once, after a delay or not at all. The state is shared by the
 * scripts object, its observer and pending timers, so whichever lives longest still finds it.
 * Install has to come before the notifications that are to be seen, and WaitForLoads then
 * dispatches messages until the page loads recorded in the windows are finished.
 */
#include "host/cli/ToolbarScripts.h"

#include <cstring>

#include "host/runtime/Host.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"

namespace {

constexpr char kAddWindowTopic[] = "Tavlora_AddWindow";
constexpr char kAddPasteTopic[] = "Tavlora_AddPaste";

}  // namespace

// The list of windows only grows, so an index into it stays valid for as long as the state lives.
struct ToolbarScripts::State {
  Answer answer = Answer::kImmediately;
  DWORD delayMs = 0;
  std::vector<OpenedWindow> windows;
  size_t windowNotifications = 0;
  size_t pasteNotifications = 0;
};

namespace {

// The window keeps its own reference to the navigation object after handing it over, which lets
// WaitForLoads look at its loads later.
void HandOver(OpenedWindow& aWindow) {
  aWindow.requestor->SetWebNavigation(
      static_cast<nsIWebNavigation*>(aWindow.navigation.Get()));
  aWindow.handedOver = true;
}

// The observer registered with the host; shares the scripts' state so that
// a notification after the scripts are gone finds it still there.
class ScriptsObserver final : public HostObject<nsIObserver> {
 public:
  explicit ScriptsObserver(std::shared_ptr<ToolbarScripts::State> aState)
      : mState(std::move(aState)) {}

  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic,
                     const PRUnichar*) override {
    if (!aTopic) return NS_OK;
    if (std::strcmp(aTopic, kAddPasteTopic) == 0) {
      ++mState->pasteNotifications;
    } else if (std::strcmp(aTopic, kAddWindowTopic) == 0) {
      // Counted before the subject is looked at, so this number can be higher than the number of
      // windows recorded.
      ++mState->windowNotifications;
      OpenWindow(aSubject);
    }
    return NS_OK;
  }

 private:
  void OpenWindow(nsISupports* aSubject) {
    OpenedWindow window;
    if (NS_FAILED(window.requestor.QueryFrom(aSubject))) return;
    window.navigation = ComPtr<WebNavigation>(new WebNavigation());
    mState->windows.push_back(window);
    // An index is kept instead of a reference, because windows added before the timer fires can
    // make the vector move its elements.
    size_t index = mState->windows.size() - 1;
    switch (mState->answer) {
      case ToolbarScripts::Answer::kImmediately:
        HandOver(mState->windows[index]);
        break;
      case ToolbarScripts::Answer::kLater: {
        std::shared_ptr<ToolbarScripts::State> state = mState;
        // The callback needs the timer's ID, which is known only once StartTimer has returned; the
        // shared cell is filled then. The timer would fire again, so the callback stops it to hand
        // over just once.
        auto timer = std::make_shared<UINT_PTR>(0);
        *timer = MessageLoop::StartTimer(mState->delayMs, [state, index, timer] {
          MessageLoop::StopTimer(*timer);
          HandOver(state->windows[index]);
        });
        break;
      }
      // The window stays in the list with handedOver unset.
      case ToolbarScripts::Answer::kNever:
        break;
    }
  }

  std::shared_ptr<ToolbarScripts::State> mState;
};

}  // namespace

ToolbarScripts::ToolbarScripts() : mState(std::make_shared<State>()) {}

ToolbarScripts::~ToolbarScripts() { Uninstall(); }

nsresult ToolbarScripts::Install() {
  // A second call does nothing, so the topics are not registered twice.
  if (mObserver) return NS_OK;
  ComponentManager* components = Host::components();
  if (!components) return NS_ERROR_NOT_INITIALIZED;
  ComPtr<nsIObserverService> service;
  nsresult rv = components->GetServiceByContractID(
      "@mozilla.org/observer-service;1", nsIObserverService::GetIID(), service.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  ComPtr<nsIObserver> observer(new ScriptsObserver(mState));
  // PR_FALSE asks for a strong reference, so the service holds the observer until it is removed.
  rv = service->AddObserver(observer.Get(), kAddWindowTopic, PR_FALSE);
  if (NS_SUCCEEDED(rv)) rv = service->AddObserver(observer.Get(), kAddPasteTopic, PR_FALSE);
  if (NS_FAILED(rv)) {
    // Takes back the first registration when the second fails. mObserver is still null at this
    // point, so Install can be tried again.
    service->RemoveObserver(observer.Get(), kAddWindowTopic);
    return rv;
  }
  mObserver = observer;
  mObserverService = service;
  return NS_OK;
}

// Ends the registrations only: the counts and windows can still be read, and a delayed answer that
// is already on its timer is still given.
void ToolbarScripts::Uninstall() {
  if (!mObserver) return;
  mObserverService->RemoveObserver(mObserver.Get(), kAddWindowTopic);
  mObserverService->RemoveObserver(mObserver.Get(), kAddPasteTopic);
  mObserver.Reset();
  mObserverService.Reset();
}

// Applies to windows requested from now on; a timer that is already running keeps its delay. The
// delay matters for kLater alone.
void ToolbarScripts::SetAnswer(Answer aAnswer, DWORD aDelayMs) {
  mState->answer = aAnswer;
  mState->delayMs = aDelayMs;
}

const std::vector<OpenedWindow>& ToolbarScripts::windows() const { return mState->windows; }

size_t ToolbarScripts::windowNotifications() const { return mState->windowNotifications; }

size_t ToolbarScripts::pasteNotifications() const { return mState->pasteNotifications; }

// Returns false when the time runs out first. With no windows or no loads yet it is true at once,
// so the load to wait for must have begun before the call.
bool ToolbarScripts::WaitForLoads(DWORD aTimeoutMs) {
  std::shared_ptr<State> state = mState;
  return MessageLoop::RunUntil(
      [state] {
        for (const OpenedWindow& window : state->windows)
          for (const PageLoad& load : window.navigation->loads())
            if (!load.finished) return false;
        return true;
      },
      aTimeoutMs);
}
