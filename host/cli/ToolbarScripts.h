// A stand-in for the toolbar's scripts, the part of the chrome that answers
// the module's notifications: on "Tavlora_AddWindow" it opens a browser
// window (a WebNavigation) and hands the window's web navigation to the
// requestor that came as the subject; "Tavlora_AddPaste" is counted.
// The module's requestor waits for the web navigation by sleeping on the
// user-interface thread, so only an answer given inside the notification
// reaches it in time; a later answer (a message-loop timer) comes after the
// wait, as with a window that opens too slowly.
//
// Like the scripts of a browser, it reaches the module's scriptable
// interfaces (nsIToolbarService, nsIWebNavRequestor) only as the typelibs of
// the components folders describe them, through the script bridge: a
// method or attribute found by name, its arguments checked, the slot the
// typelib names called. Without such a typelib there is no way in.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/runtime/dom/WebNavigation.h"
#include "host/runtime/xpt/ScriptObject.h"
#include "platform/ComPtr.h"

class nsIObserver;
class nsIObserverService;

extern const char kToolbarServiceInterface[];  // "nsIToolbarService"
extern const char kRequestorInterface[];       // "nsIWebNavRequestor"

// The interface aName as the running host's typelibs describe it, when the
// scripts can use it; otherwise null, with aError naming the interface and
// what is missing.
const xpt::InterfaceInfo* ScriptableInterface(const char* aName, std::string& aError);

// aObject seen through the scriptable interface aInterface; false (with
// the reason on stderr) when it cannot be.
bool ScriptFace(nsISupports* aObject, const char* aInterface, xpt::ScriptObject& aFace);

// A method and an attribute's value through the bridge. A call the bridge
// refuses has its reason on stderr and its failure code as rv.
xpt::CallResult CallScriptMethod(nsISupports* aObject, const char* aInterface, const char* aMethod,
                                 const std::vector<xpt::ScriptValue>& aArguments);
xpt::CallResult GetScriptAttribute(nsISupports* aObject, const char* aInterface,
                                   const char* aAttribute);

// A method of the toolbar service through the bridge: its result code.
nsresult CallToolbar(nsISupports* aToolbar, const char* aMethod,
                     const std::vector<xpt::ScriptValue>& aArguments);

// The toolbar service by its contract ID, asked for with the IID the
// typelib gives nsIToolbarService: the object's nsIToolbarService face,
// to be called only through the functions above. Null (with the reason on
// stderr) when the typelib lacks it or the module has no such service.
ComPtr<nsISupports> ScriptableToolbarService();

// The wide strings of aTexts, as an array value.
xpt::ScriptValue WideStringList(const std::vector<std::wstring>& aTexts);

struct OpenedWindow {
  // The subject of the notification, as the scripts see it.
  xpt::ScriptObject requestor;
  // The window's web navigation; its loads() are the window's page loads.
  ComPtr<WebNavigation> navigation;
  // Whether it has been given to the requestor yet.
  bool handedOver = false;
};

class ToolbarScripts {
 public:
  enum class Answer {
    kImmediately,  // SetWebNavigation inside the notification
    kLater,        // SetWebNavigation from a message-loop timer after a delay
    kNever,        // the window opens, its web navigation is never handed over
  };

  ToolbarScripts();
  ~ToolbarScripts();
  ToolbarScripts(const ToolbarScripts&) = delete;
  ToolbarScripts& operator=(const ToolbarScripts&) = delete;

  // Observes both topics with the running host's observer service (held
  // strongly there until Uninstall or the destructor). Fails, naming it on
  // stderr, when the typelibs do not describe nsIWebNavRequestor.
  nsresult Install();
  void Uninstall();

  // How later notifications are answered (aDelayMs for kLater).
  void SetAnswer(Answer aAnswer, DWORD aDelayMs = 0);

  // Windows opened so far, in order; a subject that is no requestor opens none.
  const std::vector<OpenedWindow>& windows() const;
  size_t windowNotifications() const;
  size_t pasteNotifications() const;

  // Runs the message loop until every opened window's loads have finished.
  bool WaitForLoads(DWORD aTimeoutMs);

  struct State;

 private:
  std::shared_ptr<State> mState;
  ComPtr<nsIObserver> mObserver;
  ComPtr<nsIObserverService> mObserverService;
};
