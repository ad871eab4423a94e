// The reference host: starts the runtime the way a browser does and shuts it
// down again. One host runs at a time in a process.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/ComponentManager.h"
#include "host/runtime/xpt/InterfaceInfo.h"
#include "platform/ComPtr.h"

struct HostOptions {
  // Profile folder (prefs.js, compreg.dat, categories.dat); created if absent.
  // Empty: nothing is stored.
  std::wstring profileDir;
  // Module files to register when the profile's registry does not know them.
  std::vector<std::wstring> modules;
  // Load the user's preferences (and announce them) as part of Start.
  bool loadUserPrefs = true;
};

class Host {
 public:
  // Creates the managers, registers the modules, creates the services of the
  // "xpcom-startup" category and tells each "xpcom-startup", then reads the
  // profile's preferences and announces "prefservice:before-read-userprefs".
  static nsresult Start(const HostOptions& aOptions);
  // "quit-application-requested", "quit-application-granted", then the
  // service manager shuts down and everything is released.
  static void Quit();
  static bool IsRunning();

  // The steps of Start, for callers that run them one by one.
  static nsresult Initialize(const std::wstring& aProfileDir);
  static void WalkStartupCategory();
  static void LoadUserPrefs();

  static ComponentManager* components();
  static ObserverService* observers();
  static PrefService* prefs();
  static DocumentLoader* documentLoader();
  static CategoryManager* categories();
  // What the typelibs of the components folders describe; null when the
  // host is not running.
  static const xpt::InterfaceInfoService* interfaceInfo();

  // The folder of the running executable (where the module DLL sits).
  static std::wstring ExecutableDir();
};
