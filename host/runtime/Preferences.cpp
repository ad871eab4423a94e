/*
 * Stores typed preferences in a map by full name and mirrors them to a text file with one
 * user_pref line for each. PrefBranch puts its root before each name, checks types and passes the
 * work to the PrefStore inside PrefService. Set and Clear rewrite the whole file when something
 * changed. ReadFile and WriteFile rely on ParseLine and FormatLine being inverses, so a change to
 * the line format must be made in both.
 */
#include "host/runtime/Preferences.h"

#include <cstdlib>
#include <sstream>

#include "host/runtime/TextFile.h"
#include "platform/nsIFile.h"
#include "platform/nsMemory.h"

// ---- PrefStore --------------------------------------------------------------

const PrefValue* PrefStore::Find(const std::string& aName) const {
  auto it = mValues.find(aName);
  return it == mValues.end() ? nullptr : &it->second;
}

void PrefStore::Set(const std::string& aName, const PrefValue& aValue) {
  // A new name gets an entry of type PREF_INVALID, so a first value of a real type always differs
  // and is written.
  PrefValue& stored = mValues[aName];
  // The file already says so when the value is the same.
  const bool same = stored.type == aValue.type && stored.number == aValue.number &&
                    stored.text == aValue.text;
  if (same) return;
  stored = aValue;
  // A store without a file name lives in memory only.
  if (!mFile.empty()) WriteFile(mFile);
}

bool PrefStore::Clear(const std::string& aName) {
  bool erased = mValues.erase(aName) != 0;
  if (erased && !mFile.empty()) WriteFile(mFile);
  return erased;
}

// The file keeps its lines here; the next Set or Clear that changes something rewrites it from
// what the map then holds.
void PrefStore::ClearAll() { mValues.clear(); }

namespace {

// Line breaks must be escaped because ReadFile splits the text at newlines before it parses.
std::string Escape(const std::string& aText) {
  std::string out;
  for (char c : aText) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

// Reads a quoted string at aText[aPos]; advances aPos past the closing quote.
bool ReadQuoted(const std::string& aText, size_t& aPos, std::string& aOut) {
  // Fails without an opening quote or when the text ends before the closing one; aOut may then
  // hold a partial string.
  if (aPos >= aText.size() || aText[aPos] != '"') return false;
  aOut.clear();
  for (++aPos; aPos < aText.size(); ++aPos) {
    char c = aText[aPos];
    if (c == '"') {
      ++aPos;
      return true;
    }
    if (c == '\\' && aPos + 1 < aText.size()) {
      char n = aText[++aPos];
      // Any other escaped character stands for itself, which covers the quote and the backslash.
      // Two backslashes followed by n thus give one backslash and a plain n, not a newline.
      aOut += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
    } else {
      aOut += c;
    }
  }
  return false;
}

void SkipSpaces(const std::string& aText, size_t& aPos) {
  while (aPos < aText.size() && (aText[aPos] == ' ' || aText[aPos] == '\t')) ++aPos;
}

}  // namespace

// For user_pref("ui.size", 12); the name becomes ui.size and the value a PREF_INT of 12; what
// follows the value is ignored. On failure aValue is untouched, but aName may have changed.
bool PrefStore::ParseLine(const std::string& aLine, std::string& aName, PrefValue& aValue) {
  const std::string prefix = "user_pref(";
  // The opening parenthesis is part of the prefix, so the heading that WriteFile puts in the file
  // does not match.
  size_t pos = aLine.find(prefix);
  if (pos == std::string::npos) return false;
  pos += prefix.size();
  SkipSpaces(aLine, pos);
  if (!ReadQuoted(aLine, pos, aName)) return false;
  SkipSpaces(aLine, pos);
  if (pos >= aLine.size() || aLine[pos] != ',') return false;
  ++pos;
  SkipSpaces(aLine, pos);
  PrefValue value;
  if (pos < aLine.size() && aLine[pos] == '"') {
    value.type = nsIPrefBranch::PREF_STRING;
    if (!ReadQuoted(aLine, pos, value.text)) return false;
  } else if (aLine.compare(pos, 4, "true") == 0 || aLine.compare(pos, 5, "false") == 0) {
    value.type = nsIPrefBranch::PREF_BOOL;
    value.number = aLine.compare(pos, 4, "true") == 0;
  } else {
    char* end = nullptr;
    long number = std::strtol(aLine.c_str() + pos, &end, 10);
    // No digits were consumed, so the value is of no known kind.
    if (end == aLine.c_str() + pos) return false;
    value.type = nsIPrefBranch::PREF_INT;
    value.number = static_cast<PRInt32>(number);
  }
  aValue = value;
  return true;
}

std::string PrefStore::FormatLine(const std::string& aName, const PrefValue& aValue) {
  std::string value;
  if (aValue.type == nsIPrefBranch::PREF_STRING) {
    value = "\"" + Escape(aValue.text) + "\"";
  } else if (aValue.type == nsIPrefBranch::PREF_BOOL) {
    value = aValue.number ? "true" : "false";
  } else {
    value = std::to_string(aValue.number);
  }
  return "user_pref(\"" + Escape(aName) + "\", " + value + ");";
}

bool PrefStore::ReadFile(const std::wstring& aFile) {
  std::string text;
  // A failed read returns before any value is touched.
  if (!TextFile::Read(aFile.empty() ? mFile : aFile, text)) return false;
  std::istringstream lines(text);
  std::string line, name;
  PrefValue value;
  // Lines that don't parse are skipped, and the last line for a name wins.
  while (std::getline(lines, line))
    if (ParseLine(line, name, value)) mValues[name] = value;
  return true;
}

bool PrefStore::WriteFile(const std::wstring& aFile) const {
  std::string text = "# Preferences of this profile, one user_pref line each.\n";
  // The map is sorted by name, so equal contents give an equal file.
  for (const auto& entry : mValues) text += FormatLine(entry.first, entry.second) + "\n";
  return TextFile::Write(aFile, text);
}

// ---- PrefBranch -------------------------------------------------------------

NS_IMETHODIMP PrefBranch::GetRoot(char** aRoot) {
  if (!aRoot) return NS_ERROR_NULL_POINTER;
  *aRoot = nsMemory::CloneString(mRoot.c_str());
  return *aRoot ? NS_OK : NS_ERROR_OUT_OF_MEMORY;
}

const PrefValue* PrefBranch::Lookup(const char* aPrefName, PRInt32 aType) const {
  if (!aPrefName) return nullptr;
  // Root and name are joined as they are: root "ui." and name "size" give "ui.size", while root
  // "ui" would give "uisize".
  const PrefValue* value = mStore.Find(mRoot + aPrefName);
  // Missing and wrongly typed look the same to the getters, which answer NS_ERROR_UNEXPECTED for
  // both.
  return value && value->type == aType ? value : nullptr;
}

nsresult PrefBranch::Store(const char* aPrefName, const PrefValue& aValue) {
  if (!aPrefName) return NS_ERROR_NULL_POINTER;
  const PrefValue* existing = mStore.Find(mRoot + aPrefName);
  // A preference keeps its type while it is set; to change it, call ClearUserPref first.
  if (existing && existing->type != aValue.type) return NS_ERROR_UNEXPECTED;
  mStore.Set(mRoot + aPrefName, aValue);
  return NS_OK;
}

// An unset name is no error: it answers PREF_INVALID with NS_OK.
NS_IMETHODIMP PrefBranch::GetPrefType(const char* aPrefName, PRInt32* aResult) {
  if (!aPrefName || !aResult) return NS_ERROR_NULL_POINTER;
  const PrefValue* value = mStore.Find(mRoot + aPrefName);
  *aResult = value ? value->type : PREF_INVALID;
  return NS_OK;
}

NS_IMETHODIMP PrefBranch::GetBoolPref(const char* aPrefName, PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  const PrefValue* value = Lookup(aPrefName, PREF_BOOL);
  if (!value) return NS_ERROR_UNEXPECTED;
  *aResult = value->number;
  return NS_OK;
}

NS_IMETHODIMP PrefBranch::SetBoolPref(const char* aPrefName, PRInt32 aValue) {
  PrefValue value;
  value.type = PREF_BOOL;
  // Reduced to 0 or 1 so that 5 and 1 count as the same value in PrefStore::Set.
  value.number = aValue != 0;
  return Store(aPrefName, value);
}

NS_IMETHODIMP PrefBranch::GetCharPref(const char* aPrefName, char** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  const PrefValue* value = Lookup(aPrefName, PREF_STRING);
  if (!value) return NS_ERROR_UNEXPECTED;
  *aResult = nsMemory::CloneString(value->text.c_str());
  return *aResult ? NS_OK : NS_ERROR_OUT_OF_MEMORY;
}

NS_IMETHODIMP PrefBranch::SetCharPref(const char* aPrefName, const char* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  PrefValue value;
  value.type = PREF_STRING;
  value.text = aValue;
  return Store(aPrefName, value);
}

NS_IMETHODIMP PrefBranch::GetIntPref(const char* aPrefName, PRInt32* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  const PrefValue* value = Lookup(aPrefName, PREF_INT);
  if (!value) return NS_ERROR_UNEXPECTED;
  *aResult = value->number;
  return NS_OK;
}

NS_IMETHODIMP PrefBranch::SetIntPref(const char* aPrefName, PRInt32 aValue) {
  PrefValue value;
  value.type = PREF_INT;
  value.number = aValue;
  return Store(aPrefName, value);
}

NS_IMETHODIMP PrefBranch::ClearUserPref(const char* aPrefName) {
  if (!aPrefName) return NS_ERROR_NULL_POINTER;
  // Clearing a name that isn't set also succeeds.
  mStore.Clear(mRoot + aPrefName);
  return NS_OK;
}

NS_IMETHODIMP PrefBranch::PrefHasUserValue(const char* aPrefName, PRBool* aResult) {
  if (!aPrefName || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = mStore.Find(mRoot + aPrefName) != nullptr;
  return NS_OK;
}

// ---- PrefService ------------------------------------------------------------

PrefService::PrefService(std::wstring aFile) : mStore(std::move(aFile)) {}

namespace {

// A null file gives an empty path, which the callers take to mean the profile's own file.
std::wstring PathOf(nsIFile* aFile) {
  if (!aFile) return std::wstring();
  nsStringContainer path;
  aFile->GetPath(path);
  return path.Str();
}

}  // namespace

NS_IMETHODIMP PrefService::ReadUserPrefs(nsIFile* aFile) {
  std::wstring file = PathOf(aFile);
  if (file.empty()) {
    // Cleared first, so names no longer in the file disappear. If the file can't be read, the
    // store stays empty and the call still succeeds.
    mStore.ClearAll();
    mStore.ReadFile(std::wstring());
    return NS_OK;
  }
  // An explicit file is merged over the current values in memory.
  return mStore.ReadFile(file) ? NS_OK : NS_ERROR_FILE_NOT_FOUND;
}

NS_IMETHODIMP PrefService::ResetUserPrefs() {
  mStore.ClearAll();
  return NS_OK;
}

NS_IMETHODIMP PrefService::SavePrefFile(nsIFile* aFile) {
  std::wstring file = PathOf(aFile);
  if (file.empty()) file = mStore.file();
  // With no file named in either place there is nothing to save, which counts as success.
  if (file.empty()) return NS_OK;
  return mStore.WriteFile(file) ? NS_OK : NS_ERROR_FAILURE;
}

NS_IMETHODIMP PrefService::GetBranch(const char* aPrefRoot, nsIPrefBranch** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  // A null root gives a branch over all names. The branch gets this service as its owner, since it
  // refers to mStore inside it.
  ComPtr<nsIPrefBranch> branch(
      new PrefBranch(mStore, aPrefRoot ? aPrefRoot : "", static_cast<nsIPrefService*>(this)));
  *aResult = branch.Take();
  return NS_OK;
}
