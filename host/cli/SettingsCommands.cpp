// The attributes of nsIToolbarService as the toolbar's typelib publishes
// them, read and changed through the script bridge, and the history as the
// registry holds it.
#include "host/cli/SettingsCommands.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Report.h"
#include "host/cli/ToolbarScripts.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"
#include "platform/ComPtr.h"

namespace {

using xpt::ScriptValue;

// The toolbar service's face, or false with the reason on stderr.
bool ToolbarFace(xpt::ScriptObject& aFace) {
  ComPtr<nsISupports> toolbar = ScriptableToolbarService();
  return toolbar && ScriptFace(toolbar.Get(), kToolbarServiceInterface, aFace);
}

std::string FormatValue(const ScriptValue& aValue) {
  switch (aValue.kind) {
    case ScriptValue::Kind::kBool: return aValue.boolean ? "true" : "false";
    case ScriptValue::Kind::kNumber: return std::to_string(aValue.number);
    case ScriptValue::Kind::kString: return aValue.text;
    case ScriptValue::Kind::kWString: return WideToUtf8(aValue.wide);
    case ScriptValue::Kind::kNull: return "null";
    default: return "[object]";
  }
}

// aText as a value of the setter's param type; false with aWrong set when
// it is none.
bool ParseValue(const xpt::InterfaceInfo& aOwner, const xpt::Type& aType, const std::string& aText,
                ScriptValue& aValue, std::string& aWrong) {
  const std::string typeName = xpt::TypeName(aOwner, aType);
  if (aType.flags & xpt::kTypePointer) {
    if (aType.tag == xpt::Tag::kString) aValue = ScriptValue::String(aText);
    else if (aType.tag == xpt::Tag::kWString) aValue = ScriptValue::WString(Utf8ToWide(aText));
    else aWrong = "a " + typeName + " cannot be given on the command line";
    return aWrong.empty();
  }
  if (aType.tag == xpt::Tag::kBool) {
    if (aText == "true") aValue = ScriptValue::Bool(true);
    else if (aText == "false") aValue = ScriptValue::Bool(false);
    else aWrong = "is true or false, not " + aText;
    return aWrong.empty();
  }
  // A whole number; the bridge checks its range against the type.
  const bool negative = !aText.empty() && aText[0] == '-';
  const std::string digits = negative ? aText.substr(1) : aText;
  errno = 0;
  const long long number = std::strtoll(aText.c_str(), nullptr, 10);
  if (digits.empty() || digits.size() > 18 ||
      digits.find_first_not_of("0123456789") != std::string::npos || errno) {
    aWrong = "is a whole number (" + typeName + "), not " + aText;
    return false;
  }
  aValue = ScriptValue::Number(number);
  return true;
}

// Reads the attribute through the bridge and reports it.
int ReportAttribute(const xpt::ScriptObject& aFace, const std::string& aName) {
  const xpt::CallResult result = aFace.Get(aName);
  if (!result.ok()) {
    if (result.error.empty())
      std::fprintf(stderr, "tavlora: reading %s failed (0x%08x)\n", aName.c_str(),
                   static_cast<unsigned>(result.rv));
    else
      std::fprintf(stderr, "tavlora: %s\n", result.error.c_str());
    return 1;
  }
  Report report;
  // JSON has booleans and numbers as its own.
  if (result.value.kind == ScriptValue::Kind::kBool)
    report.SetBool(aName, result.value.boolean);
  else if (result.value.kind == ScriptValue::Kind::kNumber)
    report.SetNumber(aName, result.value.number);
  else
    report.Set(aName, FormatValue(result.value));
  report.Print(Cli().options.json);
  return 0;
}

// The attribute's getter, or an exit code 2 with the reason on stderr.
bool HasAttribute(const xpt::ScriptObject& aFace, const std::string& aName) {
  if (aFace.Find(aName, xpt::kMethodGetter).method) return true;
  std::fprintf(stderr,
               "tavlora: %s has no attribute %s (./tavlora interfaces lists what it has)\n",
               aFace.info()->name().c_str(), aName.c_str());
  return false;
}

}  // namespace

int RunGetCommand(const std::vector<std::string>& aArguments) {
  xpt::ScriptObject face;
  if (!ToolbarFace(face)) return 1;
  if (!HasAttribute(face, aArguments.at(0))) return 2;
  return ReportAttribute(face, aArguments.at(0));
}

int RunSetCommand(const std::vector<std::string>& aArguments) {
  const std::string& name = aArguments.at(0);
  xpt::ScriptObject face;
  if (!ToolbarFace(face)) return 1;
  if (!HasAttribute(face, name)) return 2;
  const xpt::FoundMethod setter = face.Find(name, xpt::kMethodSetter);
  if (!setter.method) {
    std::fprintf(stderr, "tavlora: %s is read-only\n", name.c_str());
    return 2;
  }
  ScriptValue value;
  std::string wrong;
  if (!ParseValue(*setter.owner, setter.method->params.at(0).type, aArguments.at(1), value, wrong)) {
    std::fprintf(stderr, "tavlora: %s %s\n", name.c_str(), wrong.c_str());
    return 2;
  }
  // What the attribute held, for a value that cannot be kept: a resident
  // host's next command must not see it either.
  const xpt::CallResult before = face.Get(name);
  const xpt::CallResult result = face.Set(name, value);
  if (!result.error.empty()) {
    std::fprintf(stderr, "tavlora: %s\n", result.error.c_str());
    return 2;
  }
  if (NS_FAILED(result.rv)) {
    std::fprintf(stderr, "tavlora: setting %s failed (0x%08x)\n", name.c_str(),
                 static_cast<unsigned>(result.rv));
    return 1;
  }
  // The attribute keeps its value in the preferences file of the profile;
  // a value that only lives until the host quits was not set.
  SetLastError(0);
  if (NS_FAILED(Host::prefs()->SavePrefFile(nullptr))) {
    const DWORD error = GetLastError();
    if (before.ok()) face.Set(name, before.value);
    std::fprintf(stderr, "tavlora: %s was not set: the preferences file %s cannot be written%s\n",
                 name.c_str(), UnixPathOf(Cli().profileDir + L"\\prefs.js").c_str(),
                 error ? (" (" + SystemErrorText(error) + ")").c_str() : "");
    return 1;
  }
  // Show what the attribute holds now.
  return ReportAttribute(face, name);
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
