// The settings attributes through nsIToolbarService, as the toolbar's
// scripts reach them, and the history as the registry holds it.
#include "host/cli/SettingsCommands.h"

#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Report.h"
#include "host/runtime/Host.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"

namespace {

typedef nsresult (__stdcall nsIToolbarService::*LongGetter)(PRInt32*);
typedef nsresult (__stdcall nsIToolbarService::*LongSetter)(PRInt32);

// Boolean attributes travel as PRBool, which has the same shape as a long.
struct Attribute {
  const char* name;
  bool boolean;
  LongGetter get;
  LongSetter set;  // null: read-only
};

const Attribute kAttributes[] = {
    {"imageOptions", false, &nsIToolbarService::GetImageOptions, &nsIToolbarService::SetImageOptions},
    {"linkStyle", false, &nsIToolbarService::GetLinkStyle, &nsIToolbarService::SetLinkStyle},
    {"publicStatus", true, &nsIToolbarService::GetPublicStatus, &nsIToolbarService::SetPublicStatus},
    {"resize", false, &nsIToolbarService::GetResize, &nsIToolbarService::SetResize},
    {"sizeOnThumb", true, &nsIToolbarService::GetSizeOnThumb, &nsIToolbarService::SetSizeOnThumb},
    {"sessionFlag", true, &nsIToolbarService::GetSessionFlag, &nsIToolbarService::SetSessionFlag},
    {"hasHistory", true, &nsIToolbarService::GetHasHistory, nullptr},
    {nullptr, false, nullptr, nullptr},
};

const Attribute* FindAttribute(const std::string& aName) {
  for (const Attribute* attribute = kAttributes; attribute->name; ++attribute)
    if (aName == attribute->name) return attribute;
  return nullptr;
}

ComPtr<nsIToolbarService> ToolbarService() {
  ComPtr<nsIToolbarService> toolbar;
  Host::components()->GetServiceByContractID("@TavloraCorp/TavloraCom;1",
                                             nsIToolbarService::GetIID(),
                                             toolbar.ReceiveVoid());
  if (!toolbar) std::fprintf(stderr, "tavlora: the toolbar service is not available\n");
  return toolbar;
}

std::string FormatValue(const Attribute& aAttribute, PRInt32 aValue) {
  if (aAttribute.boolean) return aValue ? "true" : "false";
  return std::to_string(aValue);
}

// Accepts a number, or true/false for any attribute.
bool ParseValue(const std::string& aText, PRInt32& aValue) {
  if (aText == "true") { aValue = 1; return true; }
  if (aText == "false") { aValue = 0; return true; }
  char* end = nullptr;
  long value = std::strtol(aText.c_str(), &end, 10);
  if (aText.empty() || *end) return false;
  aValue = static_cast<PRInt32>(value);
  return true;
}

void PrintAttributeNames() {
  std::fprintf(stderr, "settings:");
  for (const Attribute* attribute = kAttributes; attribute->name; ++attribute)
    std::fprintf(stderr, " %s", attribute->name);
  std::fprintf(stderr, "\n");
}

}  // namespace

int RunGetCommand(const std::vector<std::string>& aArguments) {
  if (aArguments.size() != 1 || !FindAttribute(aArguments[0])) {
    std::fprintf(stderr, "usage: tavlora get NAME\n");
    PrintAttributeNames();
    return 2;
  }
  const Attribute& attribute = *FindAttribute(aArguments[0]);
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  PRInt32 value = 0;
  nsresult rv = (toolbar.Get()->*attribute.get)(&value);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: reading %s failed (0x%08x)\n", attribute.name,
                 static_cast<unsigned>(rv));
    return 1;
  }
  Report report;
  report.Set(attribute.name, FormatValue(attribute, value));
  report.Print(Cli().json);
  return 0;
}

int RunSetCommand(const std::vector<std::string>& aArguments) {
  PRInt32 value = 0;
  const Attribute* attribute = aArguments.size() == 2 ? FindAttribute(aArguments[0]) : nullptr;
  if (!attribute || !ParseValue(aArguments[1], value)) {
    std::fprintf(stderr, "usage: tavlora set NAME VALUE\n");
    PrintAttributeNames();
    return 2;
  }
  if (!attribute->set) {
    std::fprintf(stderr, "tavlora: %s is read-only\n", attribute->name);
    return 2;
  }
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  nsresult rv = (toolbar.Get()->*attribute->set)(value);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: setting %s failed (0x%08x)\n", attribute->name,
                 static_cast<unsigned>(rv));
    return 1;
  }
  // Show what the attribute holds now (a boolean stores true only for 1).
  PRInt32 stored = 0;
  (toolbar.Get()->*attribute->get)(&stored);
  Report report;
  report.Set(attribute->name, FormatValue(*attribute, stored));
  report.Print(Cli().json);
  return 0;
}

int RunHistoryCommand(const std::vector<std::string>& aArguments) {
  if (!aArguments.empty()) {
    std::fprintf(stderr, "usage: tavlora history\n");
    return 2;
  }
  Report report;
  report.DeclareHistory();
  for (HistoryRow& row : ReadHistoryFromRegistry()) report.AddHistory(std::move(row));
  report.Print(Cli().json);
  return 0;
}
