/*
 * Merges the typelibs of several files by interface name, then checks that no IID serves two
 * names. CompileIdlFiles builds each file on its own and passes the parts on in the order given.
 * An interface that one file only mentions is thus completed from the file that defines it,
 * whichever comes first.
 */
#include "TypelibLinker.h"

#include <map>

#include "IdlParser.h"
#include "TypelibBuilder.h"

namespace xpidl {

Typelib LinkTypelibs(const std::vector<Typelib>& aParts) {
  Typelib linked;
  // Holds positions and not pointers, since push_back may move the entries.
  std::map<std::string, size_t> byName;
  for (const Typelib& part : aParts) {
    for (const DirectoryEntry& entry : part.entries) {
      auto found = byName.find(entry.name);
      if (found == byName.end()) {
        byName[entry.name] = linked.entries.size();
        linked.entries.push_back(entry);
        continue;
      }
      DirectoryEntry& kept = linked.entries[found->second];
      if (kept.resolved && entry.resolved)
        throw IdlError(entry.pos, "interface '" + entry.name + "' is defined twice (first at " +
                                      kept.pos.Text() + ")");
      if (!IsZeroIid(kept.iid) && !IsZeroIid(entry.iid) && kept.iid != entry.iid)
        throw IdlError(entry.pos, "interface '" + entry.name + "' has another uuid at " +
                                      kept.pos.Text());
      // Past the check above, at most one known IID is left, so a zero on either side gives way to
      // it.
      if (IsZeroIid(kept.iid)) kept.iid = entry.iid;
      if (entry.resolved) {
        kept.resolved = true;
        kept.descriptor = entry.descriptor;
        kept.pos = entry.pos;
      }
    }
  }
  std::map<Iid, const DirectoryEntry*> byIid;
  for (const DirectoryEntry& entry : linked.entries) {
    // Zero means the IID is unknown, so several entries may share it.
    if (IsZeroIid(entry.iid)) continue;
    auto [other, added] = byIid.emplace(entry.iid, &entry);
    if (!added)
      throw IdlError(entry.pos, "interface '" + entry.name + "' has the uuid of '" +
                                    other->second->name + "' (" + other->second->pos.Text() + ")");
  }
  return linked;
}

Typelib CompileIdlFiles(const std::vector<std::string>& aFiles,
                        const std::vector<std::string>& aIncludeDirs) {
  std::vector<Typelib> parts;
  for (const std::string& file : aFiles)
    parts.push_back(BuildTypelib(ParseIdlFile(file, aIncludeDirs)));
  return LinkTypelibs(parts);
}

}  // namespace xpidl
