/*
 * Plays the browser's side of the module's window notifications and gives the host's commands
 * their way into the module's scriptable interfaces. Calls go through ScriptableInterface, which
 * looks the interface up in the typelibs, then ScriptFace, which wraps the object, and then the
 * bridge's Call or Get. After Install, a window notification reaches ScriptsObserver, which
 * records an OpenedWindow and hands its navigation over at once, later or not at all. The record
 * lives in a State shared by ToolbarScripts, the observer and pending timers, so it lasts as long
 * as any of them needs it.
 */
#include "host/cli/ToolbarScripts.h"

#include <cstdio>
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
constexpr char kToolbarContractID[] = "@TavloraCorp/TavloraCom;1";

// Only a call with an error text prints here; a failure code without one is left to the caller,
// who finds it in rv.
void PrintRefusal(const xpt::CallResult& aResult) {
  if (!aResult.error.empty()) std::fprintf(stderr, "tavlora: %s\n", aResult.error.c_str());
}

// The result when ScriptFace fails. ScriptFace has already printed the exact reason, so this text
// is not printed again by the callers here.
xpt::CallResult NoFace() {
  xpt::CallResult result;
  result.error = "no scriptable face";
  result.rv = NS_ERROR_NO_INTERFACE;
  return result;
}

}  // namespace

const char kToolbarServiceInterface[] = "nsIToolbarService";
const char kRequestorInterface[] = "nsIWebNavRequestor";

const xpt::InterfaceInfo* ScriptableInterface(const char* aName, std::string& aError) {
  const xpt::InterfaceInfoService* service = Host::interfaceInfo();
  // A host without an interface info service is treated like a name that was not found.
  const xpt::InterfaceInfo* info = service ? service->Find(aName) : nullptr;
  if (!info) {
    aError = std::string("the scripts cannot reach ") + aName +
             ": no typelib of the components folder describes it";
    return nullptr;
  }
  if (!info->scriptable()) {
    aError = std::string("the scripts cannot reach ") + aName + ": its typelib (" + info->file() +
             ") does not mark it scriptable";
    return nullptr;
  }
  if (!info->problem().empty()) {
    aError = std::string("the scripts cannot reach ") + aName + ": " + info->problem();
    return nullptr;
  }
  return info;
}

bool ScriptFace(nsISupports* aObject, const char* aInterface, xpt::ScriptObject& aFace) {
  std::string error;
  const xpt::InterfaceInfo* info = ScriptableInterface(aInterface, error);
  // Either step leaves its reason in the same string, so one message covers both. Wrap is not
  // tried without a description.
  if (info && xpt::ScriptObject::Wrap(aObject, *info, aFace, error)) return true;
  std::fprintf(stderr, "tavlora: %s\n", error.c_str());
  return false;
}

xpt::CallResult CallScriptMethod(nsISupports* aObject, const char* aInterface, const char* aMethod,
                                 const std::vector<xpt::ScriptValue>& aArguments) {
  xpt::ScriptObject face;
  if (!ScriptFace(aObject, aInterface, face)) return NoFace();
  xpt::CallResult result = face.Call(aMethod, aArguments);
  PrintRefusal(result);
  return result;
}

xpt::CallResult GetScriptAttribute(nsISupports* aObject, const char* aInterface,
                                   const char* aAttribute) {
  xpt::ScriptObject face;
  if (!ScriptFace(aObject, aInterface, face)) return NoFace();
  xpt::CallResult result = face.Get(aAttribute);
  PrintRefusal(result);
  return result;
}

nsresult CallToolbar(nsISupports* aToolbar, const char* aMethod,
                     const std::vector<xpt::ScriptValue>& aArguments) {
  return CallScriptMethod(aToolbar, kToolbarServiceInterface, aMethod, aArguments).rv;
}

ComPtr<nsISupports> ScriptableToolbarService() {
  std::string error;
  const xpt::InterfaceInfo* info = ScriptableInterface(kToolbarServiceInterface, error);
  if (!info) {
    std::fprintf(stderr, "tavlora: %s\n", error.c_str());
    return nullptr;
  }
  ComPtr<nsISupports> toolbar;
  ComponentManager* components = Host::components();
  // The IID comes from the typelib, not from a compiled header. The result code is not looked at:
  // a missing component manager and a failed lookup both leave toolbar null, which the next test
  // reports.
  if (components)
    components->GetServiceByContractID(kToolbarContractID, info->iid(), toolbar.ReceiveVoid());
  if (!toolbar) std::fprintf(stderr, "tavlora: the toolbar service is not available\n");
  return toolbar;
}

xpt::ScriptValue WideStringList(const std::vector<std::wstring>& aTexts) {
  std::vector<xpt::ScriptValue> items;
  for (const std::wstring& text : aTexts) items.push_back(xpt::ScriptValue::WString(text));
  return xpt::ScriptValue::Array(std::move(items));
}

// Held through shared pointers, because the observer or a delayed timer can outlive the
// ToolbarScripts object that made it.
struct ToolbarScripts::State {
  Answer answer = Answer::kImmediately;
  DWORD delayMs = 0;
  std::vector<OpenedWindow> windows;
  size_t windowNotifications = 0;
  size_t pasteNotifications = 0;
};

namespace {

// The scripts set the requestor's webNavigation attribute.
void HandOver(OpenedWindow& aWindow) {
  // The cast picks the nsIWebNavigation face of the window's object, the one handed to the
  // requestor.
  const xpt::CallResult result = aWindow.requestor.Set(
      "webNavigation",
      xpt::ScriptValue::Object(static_cast<nsIWebNavigation*>(aWindow.navigation.Get())));
  PrintRefusal(result);
  // Stays false when the bridge or the requestor's setter fails, so a recorded window need not
  // have been handed over.
  aWindow.handedOver = result.ok();
}

// The observer registered with the host; shares the scripts' state so that
// a notification after the scripts are gone finds it still there.
class ScriptsObserver final : public HostObject<nsIObserver> {
 public:
  explicit ScriptsObserver(std::shared_ptr<ToolbarScripts::State> aState)
      : mState(std::move(aState)) {}

  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic,
                     const PRUnichar*) override {
    // strcmp needs a real string, so a null topic is dropped first. Unknown topics are accepted
    // and ignored.
    if (!aTopic) return NS_OK;
    if (std::strcmp(aTopic, kAddPasteTopic) == 0) {
      ++mState->pasteNotifications;
    } else if (std::strcmp(aTopic, kAddWindowTopic) == 0) {
      // Counted before the subject is examined, so this number can be higher than the number of
      // windows: two notifications, one with an unusable subject, give 2 and 1.
      ++mState->windowNotifications;
      OpenWindow(aSubject);
    }
    return NS_OK;
  }

 private:
  void OpenWindow(nsISupports* aSubject) {
    OpenedWindow window;
    std::string error;
    const xpt::InterfaceInfo* requestor = ScriptableInterface(kRequestorInterface, error);
    if (!requestor || !xpt::ScriptObject::Wrap(aSubject, *requestor, window.requestor, error))
      return;
    window.navigation = ComPtr<WebNavigation>(new WebNavigation());
    // Recorded before any answer is given, so the window is listed even when the handover comes
    // late, fails or is never made.
    mState->windows.push_back(window);
    // The delayed answer keeps this index instead of a reference, since a later push_back can move
    // the elements. Windows are only appended, so the index stays right.
    size_t index = mState->windows.size() - 1;
    switch (mState->answer) {
      case ToolbarScripts::Answer::kImmediately:
        HandOver(mState->windows[index]);
        break;
      case ToolbarScripts::Answer::kLater: {
        std::shared_ptr<ToolbarScripts::State> state = mState;
        // The callback needs the timer's id, which is known only once StartTimer has returned.
        // Both share this cell: it starts at 0 and is filled by the assignment before the message
        // loop can run the callback.
        auto timer = std::make_shared<UINT_PTR>(0);
        *timer = MessageLoop::StartTimer(mState->delayMs, [state, index, timer] {
          // Stopped first, so that the window is handed over once and not again at each interval.
          MessageLoop::StopTimer(*timer);
          HandOver(state->windows[index]);
        });
        break;
      }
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
  // A set mObserver means installed, so a second call changes nothing and succeeds.
  if (mObserver) return NS_OK;
  ComponentManager* components = Host::components();
  if (!components) return NS_ERROR_NOT_INITIALIZED;
  std::string error;
  // Checked before registering, since without this description OpenWindow could not wrap any
  // subject and would open no windows.
  if (!ScriptableInterface(kRequestorInterface, error)) {
    std::fprintf(stderr, "tavlora: %s\n", error.c_str());
    return NS_ERROR_NO_INTERFACE;
  }
  ComPtr<nsIObserverService> service;
  nsresult rv = components->GetServiceByContractID(
      "@mozilla.org/observer-service;1", nsIObserverService::GetIID(), service.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  ComPtr<nsIObserver> observer(new ScriptsObserver(mState));
  rv = service->AddObserver(observer.Get(), kAddWindowTopic, PR_FALSE);
  if (NS_SUCCEEDED(rv)) rv = service->AddObserver(observer.Get(), kAddPasteTopic, PR_FALSE);
  // The first topic may already be registered when the second fails; it is taken back, so a failed
  // Install leaves no observer behind and can be tried again.
  if (NS_FAILED(rv)) {
    service->RemoveObserver(observer.Get(), kAddWindowTopic);
    return rv;
  }
  mObserver = observer;
  mObserverService = service;
  return NS_OK;
}

// Both removals need the pointers, so these are reset last. The state is left alone: windows and
// counts can still be read afterwards.
void ToolbarScripts::Uninstall() {
  if (!mObserver) return;
  mObserverService->RemoveObserver(mObserver.Get(), kAddWindowTopic);
  mObserverService->RemoveObserver(mObserver.Get(), kAddPasteTopic);
  mObserver.Reset();
  mObserverService.Reset();
}

// Read when a notification arrives, so a timer already started keeps its old delay.
void ToolbarScripts::SetAnswer(Answer aAnswer, DWORD aDelayMs) {
  mState->answer = aAnswer;
  mState->delayMs = aDelayMs;
}

// This is the live list, which a notification can extend, so references to its elements should not
// be kept while the message loop runs.
const std::vector<OpenedWindow>& ToolbarScripts::windows() const { return mState->windows; }

size_t ToolbarScripts::windowNotifications() const { return mState->windowNotifications; }

size_t ToolbarScripts::pasteNotifications() const { return mState->pasteNotifications; }

bool ToolbarScripts::WaitForLoads(DWORD aTimeoutMs) {
  std::shared_ptr<State> state = mState;
  return MessageLoop::RunUntil(
      [state] {
        // Both lists are read anew at each check, so windows and loads added during the wait are
        // waited for too. With no windows or no loads there is nothing unfinished and the answer
        // is true.
        for (const OpenedWindow& window : state->windows)
          for (const PageLoad& load : window.navigation->loads())
            if (!load.finished) return false;
        return true;
      },
      aTimeoutMs);
}
