// The component manager's persistent registry: the profile's compreg.dat,
// one line per registered module ("module<TAB>path") and per component
// ("component<TAB>cid<TAB>name<TAB>contract<TAB>path").
#include "host/runtime/ComponentManager.h"

#include <sstream>

#include "host/runtime/ComponentKey.h"
#include "host/runtime/TextFile.h"
#include "host/runtime/Utf8.h"
#include "platform/nsIFactory.h"

// Appends what the file lists to mModules and mRegistrations and loads no module code. Without a
// readable file both lists stay as they were, and a line of neither known shape is passed over.
void ComponentManager::LoadRegistry() {
  if (mProfileDir.empty()) return;
  std::string text;
  if (!TextFile::Read(mProfileDir + L"\\compreg.dat", text)) return;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, '\t')) fields.push_back(field);
    // The count is tested before fields[0] is read, because an empty line yields no fields at all.
    if (fields.size() == 2 && fields[0] == "module") {
      mModules.push_back(Utf8ToWide(fields[1]));
    } else if (fields.size() == 5 && fields[0] == "component") {
      Registration registration;
      // One line with an unreadable class ID is dropped on its own; the lines after it still
      // count.
      if (!registration.component.cid.Parse(fields[1].c_str())) continue;
      registration.component.name = fields[2];
      registration.component.contractID = fields[3];
      // Only the location is restored. The factory pointer stays null, which marks a component
      // that must come from its module file.
      registration.component.location = Utf8ToWide(fields[4]);
      mRegistrations.push_back(std::move(registration));
    }
  }
}

// Builds the whole text from both lists and writes it in one call, so entries no longer in memory
// vanish from the file.
void ComponentManager::SaveRegistry() const {
  if (mProfileDir.empty()) return;
  std::string text;
  for (const std::wstring& module : mModules) text += "module\t" + WideToUtf8(module) + "\n";
  for (const Registration& registration : mRegistrations) {
    const Component& c = registration.component;
    if (c.location.empty()) continue;  // factory objects live only in this process
    // A component without a contract ID leaves an empty field between two tabs, so LoadRegistry
    // still counts five fields.
    text += "component\t" + CidKey(c.cid) + "\t" + c.name + "\t" + c.contractID + "\t" +
            WideToUtf8(c.location) + "\n";
  }
  TextFile::Write(mProfileDir + L"\\compreg.dat", text);
}
