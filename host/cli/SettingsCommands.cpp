// The settings attributes through nsIToolbarService, as the toolbar's
// scripts reach them, and the history as the registry holds it.
#include "host/cli/SettingsCommands.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Report.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Host.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"

namespace {

// With one pointer type for all getters and one for all setters, a single table can serve every
// attribute, and get and set need no code per name.
typedef nsresult (__stdcall nsIToolbarService::*LongGetter)(PRInt32*);
typedef nsresult (__stdcall nsIToolbarService::*LongSetter)(PRInt32);

// Boolean attributes travel as PRBool, which has the same shape as a long.
struct Accessors {
  const char* name;  // as in kCliSettings
  LongGetter get;
  LongSetter set;  // null: read-only
};

// The entry with the null name ends the search in FindAccessors, so new attributes go above it. A
// null setter makes "set" return 2 for that name, while "get" still works.
const Accessors kAccessors[] = {
    {"imageOptions", &nsIToolbarService::GetImageOptions, &nsIToolbarService::SetImageOptions},
    {"linkStyle", &nsIToolbarService::GetLinkStyle, &nsIToolbarService::SetLinkStyle},
    {"publicStatus", &nsIToolbarService::GetPublicStatus, &nsIToolbarService::SetPublicStatus},
    {"resize", &nsIToolbarService::GetResize, &nsIToolbarService::SetResize},
    {"sizeOnThumb", &nsIToolbarService::GetSizeOnThumb, &nsIToolbarService::SetSizeOnThumb},
    {"sessionFlag", &nsIToolbarService::GetSessionFlag, &nsIToolbarService::SetSessionFlag},
    {"hasHistory", &nsIToolbarService::GetHasHistory, nullptr},
    {nullptr, nullptr, nullptr},
};

const Accessors* FindAccessors(const std::string& aName) {
  for (const Accessors* accessors = kAccessors; accessors->name; ++accessors)
    if (aName == accessors->name) return accessors;
  return nullptr;
}

// Returns null when the service cannot be had. The message is printed here, so callers only have
// to return their exit code.
ComPtr<nsIToolbarService> ToolbarService() {
  ComPtr<nsIToolbarService> toolbar;
  Host::components()->GetServiceByContractID("@TavloraCorp/TavloraCom;1",
                                             nsIToolbarService::GetIID(),
                                             toolbar.ReceiveVoid());
  if (!toolbar) std::fprintf(stderr, "tavlora: the toolbar service is not available\n");
  return toolbar;
}

// Any value other than 0 reads as true for a boolean setting.
std::string FormatValue(const CliSetting& aSetting, PRInt32 aValue) {
  if (aSetting.boolean) return aValue ? "true" : "false";
  return std::to_string(aValue);
}

// Reads the setting through the toolbar service and reports it.
int ReportSetting(nsIToolbarService* aToolbar, const CliSetting& aSetting,
                  const Accessors& aAccessors) {
  PRInt32 value = 0;
  nsresult rv = (aToolbar->*aAccessors.get)(&value);
  // On failure no report is printed, so the initial 0 cannot pass for the setting's value.
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: reading %s failed (0x%08x)\n", aSetting.name,
                 static_cast<unsigned>(rv));
    return 1;
  }
  Report report;
  report.Set(aSetting.name, FormatValue(aSetting, value));
  report.Print(Cli().options.json);
  return 0;
}

}  // namespace

// Returns 2 for a name that is not known, before the toolbar service is asked for, and 1 when the
// service or the read fails. The caller must pass at least one argument, since at() throws
// otherwise.
int RunGetCommand(const std::vector<std::string>& aArguments) {
  const CliSetting* setting = FindCliSetting(aArguments.at(0));
  const Accessors* accessors = setting ? FindAccessors(setting->name) : nullptr;
  if (!accessors) return 2;
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  return ReportSetting(toolbar.Get(), *setting, *accessors);
}

int RunSetCommand(const std::vector<std::string>& aArguments) {
  const CliSetting* setting = FindCliSetting(aArguments.at(0));
  const Accessors* accessors = setting ? FindAccessors(setting->name) : nullptr;
  long value = 0;
  // The order of the tests matters: accessors are found only for a known setting, so the setting
  // is not null when its value is parsed. A bad name, a read-only attribute and a bad value all
  // end here, before anything is changed.
  if (!accessors || !accessors->set || !ParseCliSettingValue(*setting, aArguments.at(1), value))
    return 2;
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  nsresult rv = (toolbar.Get()->*accessors->set)(static_cast<PRInt32>(value));
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: setting %s failed (0x%08x)\n", setting->name,
                 static_cast<unsigned>(rv));
    return 1;
  }
  // The attribute keeps its value in the preferences file of the profile;
  // a value that only lives until the host quits was not set.
  SetLastError(0);
  // The last error was zeroed just before, so a code found after a failure does not come from some
  // earlier call. If it is still 0, the message leaves out the system's explanation.
  if (NS_FAILED(Host::prefs()->SavePrefFile(nullptr))) {
    const DWORD error = GetLastError();
    // The temporary strings behind these c_str() calls live until the whole statement ends, so the
    // pointers hold while fprintf runs. Moving one of them to a variable of its own would leave it
    // dangling.
    std::fprintf(stderr, "tavlora: %s was not set: the preferences file %s cannot be written%s\n",
                 setting->name, UnixPathOf(Cli().profileDir + L"\\prefs.js").c_str(),
                 error ? (" (" + SystemErrorText(error) + ")").c_str() : "");
    return 1;
  }
  // Show what the attribute holds now.
  return ReportSetting(toolbar.Get(), *setting, *accessors);
}

// Does not ask for the toolbar service as get and set do, and returns 0 even when there are no
// rows.
int RunHistoryCommand(const std::vector<std::string>&) {
  Report report;
  report.DeclareHistory();
  for (HistoryRow& row : ReadHistoryFromRegistry()) report.AddHistory(std::move(row));
  report.Print(Cli().options.json);
  return 0;
}
