// The interfaces the host's typelibs describe, as a script sees them: the
// methods and attributes it can call (not the [noscript] or [notxpcom]
// ones), with the types of their params, in vtable order.
#include "host/cli/InterfacesCommand.h"

#include <cstdio>

#include "host/cli/CliContext.h"
#include "host/cli/Report.h"
#include "host/runtime/Host.h"
#include "host/runtime/xpt/ScriptObject.h"

namespace {

// One line of the listing as both printers take it: Members fills it, PrintText and PrintJson
// format it.
struct Member {
  std::string kind;  // "method", "attribute", "readonly attribute"
  std::string name;
  std::string type;  // of an attribute, or the result of a method ("" for none)
  std::vector<std::pair<std::string, std::string>> params;  // direction, type
  // Index of the method in the whole vtable, inherited methods included; for an attribute, that of
  // its getter. Only the JSON form prints it.
  unsigned slot = 0;
};

// A param flagged both ways has to be tested first, or it would pass for a plain "out". One with
// neither flag counts as "in".
std::string Direction(const xpt::Param& aParam) {
  if (aParam.in() && aParam.out()) return "inout";
  return aParam.out() ? "out" : "in";
}

// What scripts see of aInterface's own methods; an attribute's getter and
// setter make one member.
std::vector<Member> Members(const xpt::InterfaceInfo& aInterface) {
  std::vector<Member> members;
  // The position in this list matters: it gives the slot, and it ties a setter to the getter just
  // before it. Hidden methods are therefore skipped inside the loop and not filtered out
  // beforehand.
  const std::vector<xpt::Method>& methods = aInterface.methods();
  for (size_t i = 0; i < methods.size(); ++i) {
    const xpt::Method& method = methods[i];
    if (!xpt::HiddenReason(method).empty()) continue;
    Member member;
    member.name = method.name;
    // The methods of the parents come first, so the own index is added to their number: with a
    // base of 3, the method at index 2 has slot 5, even when the one at index 1 is hidden.
    member.slot = aInterface.methodBase() + static_cast<unsigned>(i);
    if (method.setter()) continue;  // joined to its getter below
    if (method.getter()) {
      // A setter is looked for only directly behind its getter; the bound check covers a getter
      // that is the last method.
      const bool writable = i + 1 < methods.size() && methods[i + 1].setter();
      member.kind = writable ? "attribute" : "readonly attribute";
      // A getter hands its value back through its first param, so that param's type is the
      // attribute's. at() throws if a getter had no params.
      member.type = xpt::TypeName(aInterface, method.params.at(0).type);
      members.push_back(member);
      continue;
    }
    // The param marked as retval becomes the result and is left out of the params, as a script
    // gets it as the call's value. Without such a param the type stays empty, which the printers
    // show as no result.
    member.kind = "method";
    for (const xpt::Param& param : method.params) {
      if (param.retval())
        member.type = xpt::TypeName(aInterface, param.type);
      else
        member.params.push_back({Direction(param), xpt::TypeName(aInterface, param.type)});
    }
    members.push_back(member);
  }
  return members;
}

// Empty for an interface without a parent; the text form then prints nothing after the colon.
std::string ParentName(const xpt::InterfaceInfo& aInterface) {
  return aInterface.parent() ? aInterface.parent()->name() : std::string();
}

// Prints the typelibs read, then the refusals, then the interfaces, one item a line with members
// indented by two spaces. The interface's line is left open at first, so that a reason for listing
// no members can still end it.
void PrintText(const xpt::InterfaceInfoService& aService,
               const std::vector<const xpt::InterfaceInfo*>& aInterfaces) {
  for (const std::string& file : aService.files()) std::printf("typelib %s\n", file.c_str());
  for (const std::string& message : aService.messages())
    std::printf("refused %s\n", message.c_str());
  for (const xpt::InterfaceInfo* info : aInterfaces) {
    std::printf("%s %s : %s", info->name().c_str(), xpt::IIDText(info->iid()).c_str(),
                ParentName(*info).c_str());
    // Checked before the problem, so an interface that is both not scriptable and unusable shows
    // just the first reason. Both cases skip the members and the constants.
    if (!info->scriptable()) {
      std::printf(" (not scriptable: scripts cannot reach it)\n");
      continue;
    }
    if (!info->problem().empty()) {
      std::printf(" (unusable: %s)\n", info->problem().c_str());
      continue;
    }
    std::printf("\n");
    for (const Member& member : Members(*info)) {
      if (member.kind != "method") {
        std::printf("  %s %s %s\n", member.kind.c_str(), member.type.c_str(),
                    member.name.c_str());
        continue;
      }
      // Joined with a comma before all but the first, as in "in long, out string".
      std::string params;
      for (const auto& param : member.params)
        params += (params.empty() ? "" : ", ") + param.first + " " + param.second;
      std::printf("  method %s(%s)%s\n", member.name.c_str(), params.c_str(),
                  member.type.empty() ? "" : (" : " + member.type).c_str());
    }
    // The text form alone lists constants. The cast makes the value fit %lld whatever integer type
    // the typelib reader keeps it in.
    for (const xpt::Constant& constant : info->constants())
      std::printf("  const %s %s = %lld\n", xpt::TypeName(*info, constant.type).c_str(),
                  constant.name.c_str(), static_cast<long long>(constant.value));
  }
}

// Builds the same listing as one JSON object on a single line. Text taken from the typelibs goes
// through JsonQuote, so that a quote or backslash in it cannot break the syntax; the keys and
// separators are literals.
void PrintJson(const xpt::InterfaceInfoService& aService,
               const std::vector<const xpt::InterfaceInfo*>& aInterfaces) {
  auto quotedList = [](const std::vector<std::string>& aTexts) {
    std::string list;
    for (const std::string& text : aTexts) list += (list.empty() ? "" : ", ") + JsonQuote(text);
    return "[" + list + "]";
  };
  std::string interfaces;
  for (const xpt::InterfaceInfo* info : aInterfaces) {
    std::string members;
    // An interface that scripts cannot use keeps its entry with an empty members array; its
    // "scriptable" and "problem" values tell why.
    if (info->scriptable() && info->problem().empty()) {
      for (const Member& member : Members(*info)) {
        std::string params;
        for (const auto& param : member.params)
          params += std::string(params.empty() ? "" : ", ") + "{\"direction\": " +
                    JsonQuote(param.first) + ", \"type\": " + JsonQuote(param.second) + "}";
        // "type" is null for a method without a result, and "params" is present for methods only,
        // as an empty array when there are none.
        members += std::string(members.empty() ? "" : ", ") + "{\"kind\": " +
                   JsonQuote(member.kind) + ", \"name\": " + JsonQuote(member.name) +
                   ", \"slot\": " + std::to_string(member.slot) + ", \"type\": " +
                   (member.type.empty() ? "null" : JsonQuote(member.type)) +
                   (member.kind == "method" ? ", \"params\": [" + params + "]" : "") + "}";
      }
    }
    interfaces += std::string(interfaces.empty() ? "" : ", ") + "{\"name\": " +
                  JsonQuote(info->name()) + ", \"iid\": " + JsonQuote(xpt::IIDText(info->iid())) +
                  ", \"parent\": " +
                  (info->parent() ? JsonQuote(info->parent()->name()) : "null") +
                  ", \"scriptable\": " + (info->scriptable() ? "true" : "false") +
                  ", \"problem\": " +
                  (info->problem().empty() ? "null" : JsonQuote(info->problem())) +
                  ", \"members\": [" + members + "]}";
  }
  std::printf("{\"typelibs\": %s, \"refused\": %s, \"interfaces\": [%s]}\n",
              quotedList(aService.files()).c_str(), quotedList(aService.messages()).c_str(),
              interfaces.c_str());
}

}  // namespace

int RunInterfacesCommand(const std::vector<std::string>&) {
  // Null when the host has no interface information; the command then fails without printing a
  // listing.
  const xpt::InterfaceInfoService* service = Host::interfaceInfo();
  if (!service) return 1;
  // The interfaces the typelibs describe; nsISupports is the host's own.
  std::vector<const xpt::InterfaceInfo*> interfaces;
  // The pointers are borrowed from the service and used only during this call.
  for (const xpt::InterfaceInfo* info : service->Interfaces())
    if (!info->builtIn()) interfaces.push_back(info);
  if (Cli().options.json)
    PrintJson(*service, interfaces);
  else
    PrintText(*service, interfaces);
  // Checked after printing, so that the refused typelibs, a likely reason for an empty list, have
  // already been shown on stdout.
  if (!interfaces.empty()) return 0;
  std::fprintf(stderr, "tavlora: no typelib of the components folder describes an interface\n");
  return 1;
}
